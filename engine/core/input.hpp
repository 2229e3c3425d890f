#pragma once
// Input of one frame: the pointer's presses, moves and releases, the back key (Escape on desktop),
// and text and editing keys for the focused input field. Backends and the script runner push
// events; the engine turns the pointer's into taps and drags in the frame's input phase, the way a
// touch screen does (see engine/ui/pointer_router.hpp).
// Screen points are in the game's logical screen: origin top left, y down, in canvas units.

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

enum class PointerPhase { Press, Move, Release };

struct PointerEvent {
    PointerPhase phase;
    Vec2 at;
};

class Input {
public:
    struct TextEvent {
        bool is_key;
        EditKey key;
        std::string text;
    };

    // The first pointer button (a finger) went down, moved while down, came up.
    void push_press(Vec2 screen) { push_pointer({PointerPhase::Press, screen}); }
    void push_move(Vec2 screen) { push_pointer({PointerPhase::Move, screen}); }
    void push_release(Vec2 screen) { push_pointer({PointerPhase::Release, screen}); }
    // A tap: a press and a release in place.
    void push_tap(Vec2 screen) {
        push_press(screen);
        push_release(screen);
    }
    void push_back_key() { m_pending_back = true; }
    void push_text(std::string utf8) { m_pending_text.push_back({false, EditKey::Enter, std::move(utf8)}); }
    void push_key(EditKey key) { m_pending_text.push_back({true, key, {}}); }

    // How far a press may wander and still be a tap, in logical units. The window sets it from its
    // scale, so that it is the same few millimetres on the glass whatever the window's size.
    float tap_slop() const { return m_slop; }
    void set_tap_slop(float logical) { m_slop = logical; }

    // The pointer as the events pushed so far leave it.
    bool pointer_held() const { return m_held; }
    Vec2 pointer_position() const { return m_pointer; }

    // Valid during the frame: what arrived since the previous frame, in order.
    bool back_pressed() const { return m_back; }
    const std::vector<PointerEvent>& pointer_events() const { return m_events; }
    const std::vector<TextEvent>& text_events() const { return m_text; }
    // The taps made of this frame's events, where they were pressed (the engine adds them as it
    // routes the pointer).
    const std::vector<Vec2>& taps() const { return m_taps; }
    void add_tap(Vec2 screen) { m_taps.push_back(screen); }

    // Called by the engine at the start of a frame's input phase.
    void begin_frame() {
        m_events.swap(m_pending_events);
        m_pending_events.clear();
        m_taps.clear();
        m_back = m_pending_back;
        m_pending_back = false;
        m_text.swap(m_pending_text);
        m_pending_text.clear();
    }

private:
    void push_pointer(PointerEvent e) {
        m_pending_events.push_back(e);
        m_pointer = e.at;
        if (e.phase != PointerPhase::Move) m_held = e.phase == PointerPhase::Press;
    }

    std::vector<PointerEvent> m_pending_events, m_events;
    std::vector<Vec2> m_taps;
    std::vector<TextEvent> m_pending_text, m_text;
    bool m_pending_back = false, m_back = false;
    bool m_held = false;
    Vec2 m_pointer{};
    float m_slop = 20;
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

// A component that a drag moves (a slider, a scrollbar, a carousel). It is given the drag that
// starts on its object or on an element under it, from the moment the press moves past the tap
// slop until the release; `press` is where the press began.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_drag_begin(Vec2 press, Vec2 now) = 0;
    virtual void on_drag(Vec2 now) = 0;
    virtual void on_drag_end(Vec2) {}
};

}  // namespace engine
