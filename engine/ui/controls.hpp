#pragma once
// Screen controls that take taps and call handlers: button, slider, input field and scrollbar.
// The script runner drives them through their inspected operations: "click" on a button,
// "slide" (value) on a slider, "type" (text) on an input field; their handlers run as for a person.
// With a real pointer: a button shows pressed for a moment after its tap; a tap on a slider or a
// scrollbar sets it from the tap's point, and a drag that starts on it moves it with the pointer
// until the release (engine/ui/pointer_router.hpp tells a tap from a drag); an input
// field takes the focus on a tap, reads typed text and editing keys, and ends its edit on Enter or
// on a tap anywhere outside it. With the keyboard's focus (engine/ui/focus.hpp) Left and Right
// move a slider by a tenth of its range and a scrollbar by its handle's share. Their looks are drawn by the scene
// drawer (engine/gfx).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/ui/focus.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    void add(std::function<void(Args...)> fn) { m_handlers.push_back(std::move(fn)); }
    void clear() { m_handlers.clear(); }
    void operator()(Args... args) const {
        auto copy = m_handlers;  // a handler may add handlers
        for (auto& fn : copy) fn(args...);
    }
    std::size_t size() const { return m_handlers.size(); }

private:
    std::vector<std::function<void(Args...)>> m_handlers;
};

class Button : public Behaviour {
public:
    Event<> on_click;
    bool interactable = true;

    // Shown pressed for a moment after a tap (the drawing reads it).
    double pressed_until = -1;

    bool takes_taps() const override { return true; }
    bool handles_taps() const override { return true; }
    void on_tap() override { click(); }
    void click();
    void inspect(Inspector& in) override {
        in.field("interactable", interactable);
        in.op("click", [this] { click(); });
    }
};

// A control whose value a tap sets and a drag moves: the slider and the scrollbar.
class DragControl : public Behaviour, public DragHandler, public FocusKeys {
public:
    Event<float> on_value_changed;
    bool interactable = true;

    float value() const { return m_value; }
    // Sets the value (clamped to the control's range) and runs the change handlers when it changed.
    void set_value(float v);

    bool takes_taps() const override { return true; }
    bool handles_taps() const override { return true; }
    // A tap sets the value from its point; a drag from wherever the pointer is.
    void on_tap() override;
    void on_drag_begin(Vec2 press, Vec2 now) override;
    void on_drag(Vec2 now) override;
    // Left and Right move it by a step (towards its start and its end).
    bool on_focus_key(const KeyPress& key, GameObject& focused) override;
    void inspect(Inspector& in) override {
        in.read_only("value", [this] { return Value(static_cast<double>(m_value)); });
        in.op("slide", [this](const Value& v) { set_value(static_cast<float>(as_double(v))); });
    }

protected:
    virtual float clamp_value(float v) const = 0;
    // How far Left and Right move it.
    virtual float key_step() const = 0;
    // The value at a point of the screen.
    virtual void set_from_pointer(Vec2 screen) = 0;
    float m_value = 0;
};

class Slider : public DragControl {
public:
    float min_value = 0, max_value = 1;
    // Its look: a bar across the middle, the filled part left of the handle, a round handle as
    // tall as the slider. The engine's default art until a scene names others.
    Sprite track_sprite, fill_sprite, handle_sprite;
    Color track_color{}, fill_color{}, handle_color{};

    // Where the handle's centre can go along a slider of rectangle r: it stays inside the ends.
    struct Track {
        float start, length;
    };
    static Track track(Rect r) {
        float inset = r.w > r.h ? r.h / 2 : 0;
        return {r.x + inset, r.w - 2 * inset};
    }
    // The value as a share of the range, 0 to 1.
    float normalized_value() const { return max_value > min_value ? (m_value - min_value) / (max_value - min_value) : 0; }
    // Laid out mirrored (a right-to-left language, engine/ui/rect_transform.hpp): its least value
    // is at its right end, and it fills from there.
    bool right_to_left() const;

    void set_value_without_notify(float v) { m_value = clamp_value(v); }
    void on_attach() override;

protected:
    float clamp_value(float v) const override;
    float key_step() const override { return (max_value - min_value) / 10; }
    // The pointer's place along the slider.
    void set_from_pointer(Vec2 screen) override;
};

// An input field of one line. Being edited (focused), it takes typed text, the text an input method
// is composing (shown at the caret, not yet part of the text), and its editing keys: Left, Right,
// Home, End, Backspace and Delete by code point, Ctrl+A to select all, Ctrl+C, Ctrl+X and Ctrl+V
// through the clipboard (a paste's line breaks become spaces), Enter to end the edit. Typing over
// a selection replaces it.
class InputField : public Behaviour {
public:
    Event<const std::string&> on_value_changed;
    Event<const std::string&> on_end_edit;
    std::string placeholder;
    // The placeholder's message: `placeholder` is its translation (engine/ui/translate.hpp).
    Message placeholder_message;
    int character_limit = 0;  // 0: no limit (in characters, not bytes)
    // Shown as a toast when a typed, pasted or set text was cut to the limit ("" shows none).
    Message cut_message;
    // Its look: its own Image as the box (else the engine's default input box), its text or the
    // placeholder inside.
    float font_size = 0;  // canvas units; 0: half its height
    // A text too wide for the box is drawn smaller, down to this size (canvas units; 0: never
    // smaller); past that the line scrolls to keep the caret in view.
    float min_font_size = 0;
    Color text_color{0.12f, 0.12f, 0.14f, 1};
    Color placeholder_color{0.45f, 0.45f, 0.5f, 1};

    const std::string& text() const { return m_text; }
    // Replaces the text and runs the change handlers.
    void set_text(const std::string& text);
    void set_text_without_notify(const std::string& text) {
        m_text = text;
        m_caret = m_text.size();  // a caret past the end would insert out of range
        m_anchor = kNoSelection;
        m_composition.clear();
    }
    bool focused() const { return m_focused; }
    void focus();
    void blur();
    std::size_t caret() const { return m_caret; }  // byte offset
    // The selected bytes [from, to), or from == to when nothing is selected.
    std::pair<std::size_t, std::size_t> selection() const;
    const std::string& composition() const { return m_composition; }
    // The text as it shows: with the composition at the caret.
    const std::string& shown_text() const;

    // One typed text, composition or key for the field being edited; false for what is not its
    // own (Tab, Up, Down, Menu), which then moves the focus.
    bool edit(const Input::KeyEvent& e);

    bool takes_taps() const override { return true; }
    bool handles_taps() const override { return true; }
    void on_tap() override { focus(); }
    // While focused, a tap of this frame outside the field ends the edit.
    void update() override;
    void inspect(Inspector& in) override {
        in.read_only("text", [this] { return Value(m_text); });
        in.read_only("focused", [this] { return Value(m_focused); });
        in.op("type", [this](const Value& v) { set_text(as_string(v)); });
    }

private:
    static constexpr std::size_t kNoSelection = static_cast<std::size_t>(-1);
    static bool cut_to(std::string& text, std::size_t room);
    void tell_cut();
    // Puts `typed` at the caret in place of the selection, as far as the limit lets it.
    bool insert(std::string typed);
    // Removes the selection; false when there was none.
    bool erase_selection();
    // Runs the change handlers when the edit changed the text; the event was the field's.
    bool finish_edit(bool changed);
    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = kNoSelection;  // the selection's other end
    std::string m_composition;
    mutable std::string m_shown;
    bool m_focused = false;
};

// Horizontal when wider than tall (value 0 at the left), else vertical (value 0 at the bottom).
// A notch of the mouse wheel moves its handle by the handle's share of the track: up moves it up or
// left, down moves it down or right (a sideways wheel moves a horizontal one its way).
class Scrollbar : public DragControl, public WheelHandler {
public:
    float size = 0.2f;  // the handle's share of the track
    Sprite track_sprite, handle_sprite;  // the engine's default art until a scene names others
    Color track_color{}, handle_color{};

    // The handle's rectangle on a scrollbar of screen rectangle r (y down).
    Rect handle_rect(Rect r) const;
    void on_wheel(const WheelEvent& e) override;
    void on_attach() override;

protected:
    float clamp_value(float v) const override;
    // A key moves it as a notch of the wheel does.
    float key_step() const override;
    // Puts the handle's centre under the point.
    void set_from_pointer(Vec2 screen) override;
};

// The tap of this frame that landed inside the object's rectangle (the last one), else the pointer.
Vec2 tap_point_on(const Behaviour& control);

}  // namespace engine
