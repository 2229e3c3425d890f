#pragma once
// Input of one frame: the pointer's presses, moves and releases, the mouse wheel, the back key
// (Escape on desktop, a gamepad's B), the keys that move the focus and press (engine/ui/focus.hpp),
// and text, the input method's text being composed and editing keys for the focused input field.
// Backends and the script runner push events; the engine turns the pointer's into taps and drags
// in the frame's input phase, the way a touch screen does (see engine/ui/pointer_router.hpp), and
// gives the keys to the focus, which hands text and editing keys to the field being edited.
// Screen points are in the game's logical screen: origin top left, y down, in canvas units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class GameObject;

// The keys the game reads. Back is the back key (back_pressed()); Menu is a gamepad's Start;
// Number is a number key 1 to 9; SelectAll, Copy, Cut and Paste are Ctrl+A, C, X and V.
enum class Key : std::uint8_t {
    Back, Tab, Up, Down, Left, Right, Home, End, Enter, Space, Backspace, Delete, Menu, Number,
    SelectAll, Copy, Cut, Paste,
};

// A gamepad's buttons as the game uses them (a stick moves as the d-pad does).
enum class PadButton : std::uint8_t { A, B, Start, Up, Down, Left, Right };

// A key with what goes with it: Shift (Shift+Tab goes back), the number of a number key.
struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
    int number = 0;
};

// The keys and buttons by the names scripts give them ("tab", "shift+tab", "ctrl+v", "3"; "a",
// "start"), or nothing for a name that is none.
std::optional<KeyPress> key_named(std::string_view name);
std::optional<PadButton> pad_button_named(std::string_view name);
// The names a script may use, for messages.
const char* key_names();
const char* pad_button_names();

enum class PointerPhase { Press, Move, Release };

struct PointerEvent {
    PointerPhase phase;
    Vec2 at;
};

// One notch or more of the mouse wheel over a point: `steps` up (away from the person) is
// positive, `sideways` right is positive.
struct WheelEvent {
    Vec2 at;
    float steps = 0;
    float sideways = 0;
};

class Input {
public:
    // What reaches the keyboard's focus, in the order it came: typed text, the input method's
    // text being composed (empty when the composing ends), or a key.
    struct KeyEvent {
        enum class Kind : std::uint8_t { Text, Composition, Key };
        Kind kind = Kind::Key;
        KeyPress press{};
        std::string text{};
        bool is_key(Key k) const { return kind == Kind::Key && press.key == k; }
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
    void push_text(std::string utf8) { m_pending_keys.push_back({KeyEvent::Kind::Text, {}, std::move(utf8)}); }
    void push_composition(std::string utf8) {
        m_pending_keys.push_back({KeyEvent::Kind::Composition, {}, std::move(utf8)});
    }
    // A key went down (Back is the back key).
    void push_key(KeyPress press) {
        if (press.key == Key::Back) push_back_key();
        else m_pending_keys.push_back({KeyEvent::Kind::Key, press, {}});
    }
    void push_key(Key key) { push_key(KeyPress{key}); }
    // A gamepad's button went down: A presses as Enter does, B is the back key, Start is Menu, the
    // d-pad moves as the arrows do.
    void push_pad(PadButton button);
    void push_wheel(WheelEvent e) { m_pending_wheel.push_back(e); }

    // How far a press may wander and still be a tap, in logical units. The window sets it from its
    // scale, so that it is the same few millimetres on the glass whatever the window's size.
    float tap_slop() const { return m_slop; }
    void set_tap_slop(float logical) { m_slop = logical; }

    // The pointer as the events pushed so far leave it.
    bool pointer_held() const { return m_held; }
    Vec2 pointer_position() const { return m_pointer; }

    // Valid during the frame: what arrived since the previous frame, in order.
    bool back_pressed() const { return m_back; }
    // The back key went to a panel that closed on it: the components after it in the frame no
    // longer see it (one press closes one panel).
    void take_back() { m_back = false; }
    const std::vector<PointerEvent>& pointer_events() const { return m_events; }
    const std::vector<KeyEvent>& key_events() const { return m_keys; }
    const std::vector<WheelEvent>& wheel_events() const { return m_wheel; }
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
        m_keys.swap(m_pending_keys);
        m_pending_keys.clear();
        m_wheel.swap(m_pending_wheel);
        m_pending_wheel.clear();
    }

private:
    void push_pointer(PointerEvent e) {
        m_pending_events.push_back(e);
        m_pointer = e.at;
        if (e.phase != PointerPhase::Move) m_held = e.phase == PointerPhase::Press;
    }

    std::vector<PointerEvent> m_pending_events, m_events;
    std::vector<Vec2> m_taps;
    std::vector<KeyEvent> m_pending_keys, m_keys;
    std::vector<WheelEvent> m_pending_wheel, m_wheel;
    bool m_pending_back = false, m_back = false;
    bool m_held = false;
    Vec2 m_pointer{};
    float m_slop = 20;
};

// A tap delivered to an object: every enabled component of it hears on_tap. The screen controls'
// and the world colliders' taps end here, and so do the focus's presses.
void deliver_tap(GameObject& object);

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

// A component that the mouse wheel moves (a scrollbar, a carousel): it is given the wheel's notches
// over its object or over an element under it, the nearest one up the tree first.
class WheelHandler {
public:
    virtual ~WheelHandler() = default;
    virtual void on_wheel(const WheelEvent& e) = 0;
};

}  // namespace engine
