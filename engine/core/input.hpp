#pragma once
// Input of one frame: taps at screen points, the back key (Escape on desktop), the first pointer
// button held, and text and editing keys for the focused input field. Backends and the script
// runner push events; the engine routes taps in the frame's input phase.
// Screen points are in the game's logical screen: origin top left, y down, in canvas units.

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

class Input {
public:
    struct TextEvent {
        bool is_key;
        EditKey key;
        std::string text;
    };

    void push_tap(Vec2 screen) { m_pending_taps.push_back(screen); }
    void push_back_key() { m_pending_back = true; }
    void push_text(std::string utf8) { m_pending_text.push_back({false, EditKey::Enter, std::move(utf8)}); }
    void push_key(EditKey key) { m_pending_text.push_back({true, key, {}}); }
    void set_pointer(Vec2 screen, bool held) {
        m_pointer = screen;
        m_held = held;
    }

    // Valid during the frame: what arrived since the previous frame.
    bool back_pressed() const { return m_back; }
    bool pointer_held() const { return m_held; }
    Vec2 pointer_position() const { return m_pointer; }
    const std::vector<Vec2>& taps() const { return m_taps; }
    const std::vector<TextEvent>& text_events() const { return m_text; }

    // Called by the engine at the start of a frame's input phase.
    void begin_frame() {
        m_taps.swap(m_pending_taps);
        m_pending_taps.clear();
        m_back = m_pending_back;
        m_pending_back = false;
        m_text.swap(m_pending_text);
        m_pending_text.clear();
    }

private:
    std::vector<Vec2> m_pending_taps, m_taps;
    std::vector<TextEvent> m_pending_text, m_text;
    bool m_pending_back = false, m_back = false;
    bool m_held = false;
    Vec2 m_pointer{};
};

// Something that can take a tap: the screen controls, then the world colliders.
class TapLayer {
public:
    virtual ~TapLayer() = default;
    // True when the tap was taken (and delivered).
    virtual bool tap(Vec2 screen) = 0;
    // Where the object is drawn on the screen, when this layer draws it.
    virtual bool screen_point_of(const class GameObject& object, Vec2* out) const = 0;
};

}  // namespace engine
