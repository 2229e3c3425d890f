#pragma once
// The pointer as a touch screen reads it:
//   - a press and a release within the tap slop of each other is a tap, delivered at the press
//     point through the tap layers (screen controls, then world colliders);
//   - a press that moves past the slop is a drag and fires no tap. It belongs to the element under
//     the press (the topmost screen element that takes input there, so a panel blocks what is
//     behind it) and goes to the nearest drag handler at or above that element, until the release;
//   - while the button is held, the press has that owner: a component can tell a finger held on
//     it from a finger held elsewhere.
// A press whose element is destroyed (or whose scene goes) ends with no tap and no drag.

#include <functional>

#include "engine/core/input.hpp"

namespace engine {

class Behaviour;
class GameObject;
class UiTapLayer;

class PointerRouter {
public:
    using TapRoute = std::function<void(Vec2)>;
    PointerRouter(const UiTapLayer& ui, const Input& input, TapRoute tap)
        : m_ui(ui), m_input(input), m_tap(std::move(tap)) {}

    void handle(const PointerEvent& e);
    // The pointer is held and its press began on `object` or on an element under it.
    bool held_on(const GameObject& object) const;
    bool dragging() const { return m_dragging; }
    // Before the frame's structural changes: a press on something about to go is forgotten.
    void forget_doomed(bool scene_swap);

private:
    void press(Vec2 at);
    void move(Vec2 at);
    void release(Vec2 at);
    void end_drag(Vec2 at);
    void find_handler();

    const UiTapLayer& m_ui;
    const Input& m_input;
    TapRoute m_tap;
    bool m_pressed = false;
    bool m_dead = false;      // the press lost its element: its release does nothing
    bool m_dragging = false;
    Vec2 m_press_at{};
    GameObject* m_owner = nullptr;
    Behaviour* m_handler_component = nullptr;
    DragHandler* m_handler = nullptr;
};

}  // namespace engine
