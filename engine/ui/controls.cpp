/*
 * Turns taps, drags, wheel turns and key events into numbers and text for the on-screen controls.
 * Sliders and scrollbars map a pointer position to a number in set_from_pointer() and hand it to
 * set_value(), which clamps it and reports a change. Text fields keep caret and anchor as byte
 * offsets into UTF-8 text; edit() changes the text through helpers and reports through
 * finish_edit().
 */
#include "engine/ui/controls.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/ui/clipboard.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"

namespace engine {

void Button::click() {
    if (!interactable || !active_and_enabled()) return;
    pressed_until = world().clock().real_time() + 0.12;
    on_click();
}

// Compares after clamping, so pushing past an end that is already reached reports nothing. The new
// value is stored before the callback, which can therefore read it.
void DragControl::set_value(float v) {
    float clamped = clamp_value(v);
    if (clamped == m_value) return;
    m_value = clamped;
    on_value_changed(m_value);
}

void DragControl::on_tap() {
    // The check is needed here because Scrollbar::set_from_pointer() makes none of its own.
    if (interactable) set_from_pointer(tap_point_on(*this));
}

void DragControl::on_drag_begin(Vec2, Vec2 now) { on_drag(now); }

void DragControl::on_drag(Vec2 now) {
    if (interactable) set_from_pointer(now);
}

// Needs min_value <= max_value; std::clamp is undefined otherwise.
float Slider::clamp_value(float v) const { return std::clamp(v, min_value, max_value); }

// Overwrites sprites set earlier when DefaultArt is there, so a control's own art has to be set
// after attaching.
void Slider::on_attach() {
    if (!world().has_service<DefaultArt>()) return;
    const DefaultArt& art = world().service<DefaultArt>();
    track_sprite = {art.slider_track};
    fill_sprite = {art.slider_fill};
    handle_sprite = {art.slider_handle};
}

// Picks the newest of the frame's taps that lies on the control, since the pointer may already be
// elsewhere; the pointer position is only the fallback.
Vec2 tap_point_on(const Behaviour& control) {
    const Input& input = control.world().input();
    if (auto* rect = control.object().get<RectTransform>()) {
        Rect r = rect->screen_rect();
        const auto& taps = input.taps();
        for (auto it = taps.rbegin(); it != taps.rend(); ++it)
            if (r.contains(*it)) return *it;
    }
    return input.pointer_position();
}

void Slider::set_from_pointer(Vec2 screen) {
    auto* rect = object().get<RectTransform>();
    if (!rect || !interactable) return;
    Track track = Slider::track(rect->screen_rect());
    // With a track from 100, 200 long, x = 150 gives 0.25, which is 2.5 in a range of 0 to 10, or
    // 7.5 when mirrored. A track without length counts as 0 instead of dividing by zero.
    float t = track.length > 0 ? std::clamp((screen.x - track.start) / track.length, 0.0f, 1.0f) : 0.0f;
    if (right_to_left()) t = 1 - t;
    set_value(min_value + t * (max_value - min_value));
}

bool Slider::right_to_left() const {
    const auto* rect = object().get<RectTransform>();
    return rect && rect->mirrored();
}

// Cuts `text` at a code point boundary so that it holds at most `room` code points; true when
// something was cut.
bool InputField::cut_to(std::string& text, std::size_t room) {
    // `at` is a byte offset moved one code point at a time: "héllo" with room 2 goes 0, 1, 3 and
    // keeps 3 bytes. A text that fits exactly is not cut.
    std::size_t at = 0;
    for (std::size_t n = 0; n < room && at < text.size(); ++n) at = next_code_point(text, at);
    if (at >= text.size()) return false;
    text.resize(at);
    return true;
}

void InputField::tell_cut() {
    if (!cut_message.empty()) world().service<ToastQueue>().show(cut_message.str());
}

// Reports even when the text is the same as before, so a handler must not call this again
// unconditionally.
void InputField::set_text(const std::string& text) {
    m_text = text;
    if (character_limit > 0 && cut_to(m_text, static_cast<std::size_t>(character_limit))) tell_cut();
    m_caret = m_text.size();
    m_anchor = kNoSelection;
    m_composition.clear();
    on_value_changed(m_text);
}

void InputField::focus() {
    // The others are blurred first, so their on_end_edit() runs before this field counts as
    // focused.
    for (InputField* other : world().scenes().active()->find_components<InputField>())
        if (other != this) other->blur();
    m_focused = true;
    m_caret = m_text.size();
    m_anchor = kNoSelection;
}

void InputField::blur() {
    // Makes on_end_edit() run once per focus, even if its handler calls blur() again.
    if (!m_focused) return;
    m_focused = false;
    m_anchor = kNoSelection;
    m_composition.clear();
    on_end_edit(m_text);
}

void InputField::update() {
    if (!m_focused) return;
    if (auto* rect = object().get<RectTransform>()) {
        Rect r = rect->screen_rect();
        for (Vec2 tap : world().input().taps())
            if (!r.contains(tap)) {
                blur();
                return;
            }
    }
}

// The composition is only shown, not yet part of m_text: "abcd" with the caret at 2 and "X" being
// composed shows "abXcd". The reference can point to a shared buffer that the next call rewrites.
const std::string& InputField::shown_text() const {
    if (m_composition.empty()) return m_text;
    m_shown = m_text;
    m_shown.insert(m_caret, m_composition);
    return m_shown;
}

// The anchor is the fixed end and the caret the moving one, so either may come first; the pair is
// ordered, with its end exclusive.
std::pair<std::size_t, std::size_t> InputField::selection() const {
    if (m_anchor == kNoSelection) return {m_caret, m_caret};
    return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)};
}

bool InputField::erase_selection() {
    auto [from, to] = selection();
    m_anchor = kNoSelection;
    if (from == to) return false;
    m_text.erase(from, to - from);
    m_caret = from;
    return true;
}

// The selection goes first, so the room it frees counts: with a limit of 5, "ipsum" over the "ell"
// of "hello" leaves 2 used and 3 free, giving "hipso".
bool InputField::insert(std::string typed) {
    bool changed = erase_selection();
    // A paste longer than the room left goes in as far as it fits.
    if (character_limit > 0) {
        // Both counts are unsigned: a text already over the limit must give room 0, not a wrapped
        // huge number.
        std::size_t used = code_point_count(m_text), limit = static_cast<std::size_t>(character_limit);
        if (cut_to(typed, used < limit ? limit - used : 0)) tell_cut();
    }
    // Removing the selection is a change by itself, even when nothing could be inserted.
    if (typed.empty()) return changed;
    m_text.insert(m_caret, typed);
    m_caret += typed.size();
    return true;
}

// The result says whether the event was used, not whether the text changed; changes are reported
// through on_value_changed().
bool InputField::edit(const Input::KeyEvent& e) {
    if (!m_focused) return false;
    using Kind = Input::KeyEvent::Kind;
    bool changed = false;
    if (e.kind == Kind::Composition) {
        m_composition = e.text;
        return true;
    }
    if (e.kind == Kind::Text) {
        m_composition.clear();
        changed = insert(e.text);
    } else {
        const bool selected = selection().first != selection().second;
        switch (e.press.key) {
            case Key::Backspace:
                if (erase_selection()) changed = true;
                else if (m_caret > 0) {
                    std::size_t from = prev_code_point(m_text, m_caret);
                    m_text.erase(from, m_caret - from);
                    m_caret = from;
                    changed = true;
                }
                break;
            case Key::Delete:
                if (erase_selection()) changed = true;
                else if (m_caret < m_text.size()) {
                    m_text.erase(m_caret, next_code_point(m_text, m_caret) - m_caret);
                    changed = true;
                }
                break;
            // With a selection, Left and Right go to its start or end instead of moving by one
            // code point.
            case Key::Left: m_caret = selected ? selection().first : prev_code_point(m_text, m_caret); break;
            case Key::Right: m_caret = selected ? selection().second : next_code_point(m_text, m_caret); break;
            case Key::Home: m_caret = 0; break;
            case Key::End: m_caret = m_text.size(); break;
            case Key::SelectAll:
                m_anchor = 0;
                m_caret = m_text.size();
                // Returns before the anchor reset below, which would drop the selection just made.
                return true;
            case Key::Copy:
            case Key::Cut:
                if (selected) {
                    auto [from, to] = selection();
                    world().service<Clipboard>().set_text(m_text.substr(from, to - from));
                    if (e.press.key == Key::Cut) changed = erase_selection();
                }
                // Skips the anchor reset as well, so a copy keeps its selection. With nothing
                // selected, the clipboard is left alone.
                return finish_edit(changed);
            case Key::Paste: {
                // One line: line breaks and tabs become spaces.
                std::string line = world().service<Clipboard>().text();
                for (char& c : line)
                    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
                changed = insert(std::move(line));
                break;
            }
            case Key::Enter:
                blur();
                return true;
            // The anchor stays, so the text that follows can still replace the selection.
            case Key::Space:
            case Key::Number: return true;  // their characters come as typed text
            default: return false;
        }
        // A leftover anchor would turn the next caret move into a selection.
        m_anchor = kNoSelection;
    }
    return finish_edit(changed);
}

bool InputField::finish_edit(bool changed) {
    if (changed) on_value_changed(m_text);
    return true;
}

bool DragControl::on_focus_key(const KeyPress& key, GameObject&) {
    if (key.key == Key::Left || key.key == Key::Right) {
        // A control that is not interactable still uses up the arrow key, without moving.
        if (interactable) set_value(m_value + (key.key == Key::Right ? 1 : -1) * key_step());
        return true;
    }
    return false;
}

float Scrollbar::clamp_value(float v) const { return std::clamp(v, 0.0f, 1.0f); }

void Scrollbar::on_attach() {
    if (!world().has_service<DefaultArt>()) return;
    const DefaultArt& art = world().service<DefaultArt>();
    track_sprite = {art.scrollbar_track};
    handle_sprite = {art.scrollbar_handle};
}

void Scrollbar::on_wheel(const WheelEvent& e) {
    if (!interactable) return;
    auto* rect = object().get<RectTransform>();
    if (!rect) return;
    Rect r = rect->screen_rect();
    // A wide bar also follows the ordinary wheel with its sign turned: steps of -1 moves it one
    // key_step() towards its right end.
    float notches = r.w >= r.h ? e.sideways - e.steps : e.steps;
    set_value(m_value + notches * key_step());
}

// One step is the handle's share of the bar; the floor of 0.05 keeps a bar of size 0 movable.
float Scrollbar::key_step() const { return std::clamp(size, 0.05f, 1.0f); }

Rect Scrollbar::handle_rect(Rect r) const {
    float share = std::clamp(size, 0.0f, 1.0f);
    if (r.w >= r.h) {
        float len = r.w * share;
        return {r.x + (r.w - len) * m_value, r.y, len, r.h};
    }
    // On a tall bar value 1 lies at r.y: with height 200 and size 0.25 the handle is 50 long,
    // starting at offset 0 for value 1 and at 150 for value 0.
    float len = r.h * share;
    return {r.x, r.y + (r.h - len) * (1 - m_value), r.w, len};
}

// The inverse of handle_rect(), taking off half a handle so that the handle centres on the
// pointer. On that tall bar, offset 75 gives 1 - 50 / 150, about 0.67. A handle that fills the bar
// has no free way, so the value stays.
void Scrollbar::set_from_pointer(Vec2 screen) {
    auto* rect = object().get<RectTransform>();
    if (!rect) return;
    Rect r = rect->screen_rect();
    float share = std::clamp(size, 0.0f, 1.0f);
    if (r.w >= r.h) {
        float free = r.w * (1 - share);
        if (free > 0) set_value((screen.x - r.x - r.w * share / 2) / free);
    } else {
        float free = r.h * (1 - share);
        if (free > 0) set_value(1 - (screen.y - r.y - r.h * share / 2) / free);
    }
}

}  // namespace engine
