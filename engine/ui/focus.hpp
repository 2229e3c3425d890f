#pragma once
// One focus for the keyboard and the gamepad, over what a tap could reach now:
//   - the screen controls of the top panel: interactable buttons, sliders and scrollbars, and input
//     fields, each where a tap at its centre would land on it (a panel over it hides it, as it
//     takes its taps);
//   - world objects that carry a Focusable and say they take the focus now (a match's lit tokens,
//     its die when the player may roll), where no screen element lies over them.
// The keys (a gamepad's d-pad moves as the arrows, A presses as Enter, Start is Menu; see
// engine/core/input.hpp):
//   Tab, Shift+Tab   the next or previous one in drawing order (the world's first, then the
//                    canvases'), round the end
//   arrows           the nearest one in that direction on the screen, in line with it first (in its
//                    row for Left and Right, its column for Up and Down), else within a cone that way
//   Enter, Space     presses it: what a tap on it does (a button clicks, a world object gets its tap)
//   1 to 9           focuses the world object of that number
//   a shortcut       a Focusable's shortcut key presses it wherever the focus is, when it takes
//                    the focus and a tap could reach it; for every key but Enter a shortcut comes
//                    before the focus
// The focused control, or a component above it that handles focus keys (FocusKeys), may take a key
// first: a slider moves with Left and Right, a carousel turns. An input field being edited takes
// typed text and its editing keys first; the focus on an input field edits it, and a focus that
// moves away ends the edit.
//
// The focus shows (the drawing puts a ring round it) from the first key or button until a pointer
// press; the key that shows it only shows it, but for a number key or a shortcut. While it shows:
//   - a focus that can no longer be reached moves to the last control focused before that can be
//     (back to the button that opened a closed panel), else to the first one there is; a focused
//     world object that goes leaves the focus to the next world object that takes it;
//   - when world objects start to take the focus while it is on a screen control or on nothing,
//     the first of them takes it (a match's die that becomes the player's, its tokens as they light).
// A scene swap forgets the focus; an object destroyed loses it. Nothing here runs before the first
// key, so a game played by taps pays nothing for it.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Engine;
class World;
class GameObject;
class InputField;
class UiTapLayer;

// A world object the keyboard and the gamepad can focus and press as a tap presses it; on a screen
// control, a shortcut key for it.
class Focusable : public Behaviour {
public:
    // Whether it takes the focus and its shortcut now (unset: always).
    std::function<bool()> available;
    // The number key, 1 to 9, that focuses it (0: none).
    int number = 0;
    // A key that presses it wherever the focus is.
    std::optional<Key> shortcut;

    bool takes_focus() const { return !available || available(); }
    void inspect(Inspector& in) override;
};

// A component that handles some keys itself while the focus is on its object or on an element
// under it (a slider's Left and Right, a carousel's turn). True when it took the key.
class FocusKeys {
public:
    virtual ~FocusKeys() = default;
    virtual bool on_focus_key(const KeyPress& key, GameObject& focused) = 0;
};

class Focus {
public:
    Focus(World& world, const UiTapLayer& ui) : m_scene_world(world), m_ui(ui) {}

    // The frame's input phase, after the pointer's events: keys and buttons in their order.
    void handle(const Input& input);
    // Before the frame's structural changes: a focus on something about to go is forgotten.
    void forget_doomed(bool scene_swap);

    GameObject* focused() const { return stale() ? nullptr : m_focus; }
    bool visible() const { return m_visible; }
    // Puts the focus on an object (a control's own key handling moves it this way) and shows it.
    void set(GameObject* object);
    // Where the ring goes round the focus on the logical screen, while the focus shows.
    bool ring(Rect* logical) const;

    // What the focus can go to now, in Tab's order.
    struct Target {
        GameObject* object;
        Vec2 at;  // its centre on the logical screen
        bool world;
        Rect box;  // where it is drawn on the logical screen
    };
    std::vector<Target> targets() const;
    // Where an arrow (Up, Down, Left, Right) takes the focus from `from` among `all`, by place;
    // nullptr when nothing lies that way.
    static const Target* neighbour(const std::vector<Target>& all, const Target& from, Key arrow);

private:
    enum class Lost { Nothing, Control, World };
    // A scene was loaded since the focus was last looked after (also by a load at once, outside
    // a frame): what it points to is gone.
    bool stale() const;
    void forget_all();
    void key(const KeyPress& k);
    bool press_shortcut(Key key);
    void press(GameObject& object);
    void move_by_place(const std::vector<Target>& all, Key key);
    void step(const std::vector<Target>& all, bool back);
    // The focus, when it shows, still reachable; follows the rules at the top when it is not.
    void keep_valid();
    // The target to show first: a world object (the last one focused first), else the last control
    // focused that is still there, else the first.
    const Target* preferred(const std::vector<Target>& all, bool world_only) const;
    void focus_on(GameObject* object, bool world);
    InputField* editing_field() const;
    // Where an object is drawn on the logical screen: a control's rectangle, a world object's
    // picture (or its collider) through the camera.
    bool box_of(const GameObject& object, Rect* logical) const;
    // What a tap at a point would reach: the handling element, and whether any element is there.
    GameObject* tap_handler_at(Vec2 at, bool* any) const;
    void refresh_lists() const;

    World& m_scene_world;
    const UiTapLayer& m_ui;
    GameObject* m_focus = nullptr;
    bool m_focus_world = false;
    bool m_visible = false;
    bool m_world_before = false;  // world objects took the focus in the last frame
    Lost m_lost = Lost::Nothing;
    std::uint64_t m_swaps_seen = 0;
    // The objects focused before, the latest first. Never followed, only compared with live ones.
    std::vector<const GameObject*> m_history;
    // What may take the focus, as of a structure version: screen controls and Focusable objects.
    mutable std::vector<GameObject*> m_controls, m_world;
    mutable std::uint64_t m_lists_version = ~std::uint64_t{0};
    // The elements that take taps in the order a tap meets them, with their screen rectangles,
    // made once per look at the targets.
    mutable std::vector<std::pair<GameObject*, Rect>> m_tap_order;
};

}  // namespace engine
