#pragma once
// Screen controls that take taps and call handlers: button, slider, input field and scrollbar.
// The script runner drives them through their inspected operations: "click" on a button,
// "slide" (value) on a slider, "type" (text) on an input field; their handlers run as for a person.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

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

class Slider : public Behaviour {
public:
    Event<float> on_value_changed;
    float min_value = 0, max_value = 1;
    bool interactable = true;

    float value() const { return m_value; }
    // Sets the value (clamped) and runs the change handlers when it changed.
    void set_value(float v);
    void set_value_without_notify(float v);

    bool takes_taps() const override { return true; }
    bool handles_taps() const override { return true; }
    // A tap or a drag sets the value from the pointer's place along the slider.
    void on_tap() override;
    void update() override;
    void inspect(Inspector& in) override {
        in.read_only("value", [this] { return Value(static_cast<double>(m_value)); });
        in.op("slide", [this](const Value& v) { set_value(static_cast<float>(as_double(v))); });
    }

private:
    void set_from_pointer(Vec2 screen);
    float m_value = 0;
    bool m_dragging = false;
};

class InputField : public Behaviour {
public:
    Event<const std::string&> on_value_changed;
    Event<const std::string&> on_end_edit;
    std::string placeholder;
    int character_limit = 0;  // 0: no limit (in characters, not bytes)

    const std::string& text() const { return m_text; }
    // Replaces the text and runs the change handlers.
    void set_text(const std::string& text);
    void set_text_without_notify(const std::string& text) { m_text = text; }
    bool focused() const { return m_focused; }
    void focus();
    void blur();
    std::size_t caret() const { return m_caret; }  // byte offset

    bool takes_taps() const override { return true; }
    bool handles_taps() const override { return true; }
    void on_tap() override { focus(); }
    // Reads the frame's typed text and editing keys while focused.
    void update() override;
    void inspect(Inspector& in) override {
        in.read_only("text", [this] { return Value(m_text); });
        in.op("type", [this](const Value& v) { set_text(as_string(v)); });
    }

private:
    std::string m_text;
    std::size_t m_caret = 0;
    bool m_focused = false;
};

class Scrollbar : public Behaviour {
public:
    Event<float> on_value_changed;
    float size = 0.2f;  // the handle's share of the track

    float value() const { return m_value; }
    void set_value(float v);

    bool takes_taps() const override { return true; }
    bool handles_taps() const override { return true; }
    void inspect(Inspector& in) override {
        in.read_only("value", [this] { return Value(static_cast<double>(m_value)); });
        in.op("slide", [this](const Value& v) { set_value(static_cast<float>(as_double(v))); });
    }

private:
    float m_value = 0;
};

}  // namespace engine
