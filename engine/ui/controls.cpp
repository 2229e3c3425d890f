#include "engine/ui/controls.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"

namespace engine {

void Button::click() {
    if (!interactable || !active_and_enabled()) return;
    pressed_until = engine().clock().real_time() + 0.12;
    on_click();
}

void DragControl::set_value(float v) {
    float clamped = clamp_value(v);
    if (clamped == m_value) return;
    m_value = clamped;
    on_value_changed(m_value);
}

void DragControl::on_tap() {
    if (interactable) set_from_pointer(tap_point_on(*this));
}

void DragControl::on_drag_begin(Vec2, Vec2 now) { on_drag(now); }

void DragControl::on_drag(Vec2 now) {
    if (interactable) set_from_pointer(now);
}

float Slider::clamp_value(float v) const { return std::clamp(v, min_value, max_value); }

Vec2 tap_point_on(const Behaviour& control) {
    const Input& input = control.engine().input();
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
    std::size_t at = 0;
    for (std::size_t n = 0; n < room && at < text.size(); ++n) at = next_code_point(text, at);
    if (at >= text.size()) return false;
    text.resize(at);
    return true;
}

void InputField::tell_cut() {
    if (!cut_message.empty()) engine().toasts().show(cut_message.str());
}

void InputField::set_text(const std::string& text) {
    m_text = text;
    if (character_limit > 0 && cut_to(m_text, static_cast<std::size_t>(character_limit))) tell_cut();
    m_caret = m_text.size();
    on_value_changed(m_text);
}

void InputField::focus() {
    for (InputField* other : engine().scenes().active()->find_components<InputField>())
        if (other != this) other->blur();
    m_focused = true;
    m_caret = m_text.size();
}

void InputField::blur() {
    if (!m_focused) return;
    m_focused = false;
    on_end_edit(m_text);
}

void InputField::update() {
    if (!m_focused) return;
    if (auto* rect = object().get<RectTransform>()) {
        Rect r = rect->screen_rect();
        for (Vec2 tap : engine().input().taps())
            if (!r.contains(tap)) {
                blur();
                return;
            }
    }
    bool changed = false;
    for (const auto& ev : engine().input().text_events()) {
        if (!ev.is_key) {
            // A paste longer than the room left goes in as far as it fits.
            std::string typed = ev.text;
            if (character_limit > 0) {
                std::size_t used = code_point_count(m_text), limit = static_cast<std::size_t>(character_limit);
                if (cut_to(typed, used < limit ? limit - used : 0)) tell_cut();
            }
            if (typed.empty()) continue;
            m_text.insert(m_caret, typed);
            m_caret += typed.size();
            changed = true;
            continue;
        }
        switch (ev.key) {
            case EditKey::Backspace:
                if (m_caret > 0) {
                    std::size_t from = prev_code_point(m_text, m_caret);
                    m_text.erase(from, m_caret - from);
                    m_caret = from;
                    changed = true;
                }
                break;
            case EditKey::Delete:
                if (m_caret < m_text.size()) {
                    m_text.erase(m_caret, next_code_point(m_text, m_caret) - m_caret);
                    changed = true;
                }
                break;
            case EditKey::Left: m_caret = prev_code_point(m_text, m_caret); break;
            case EditKey::Right: m_caret = next_code_point(m_text, m_caret); break;
            case EditKey::Home: m_caret = 0; break;
            case EditKey::End: m_caret = m_text.size(); break;
            case EditKey::Enter:
                if (changed) on_value_changed(m_text);
                blur();
                return;
        }
    }
    if (changed) on_value_changed(m_text);
}

float Scrollbar::clamp_value(float v) const { return std::clamp(v, 0.0f, 1.0f); }

Rect Scrollbar::handle_rect(Rect r) const {
    float share = std::clamp(size, 0.0f, 1.0f);
    if (r.w >= r.h) {
        float len = r.w * share;
        return {r.x + (r.w - len) * m_value, r.y, len, r.h};
    }
    float len = r.h * share;
    return {r.x, r.y + (r.h - len) * (1 - m_value), r.w, len};
}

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
