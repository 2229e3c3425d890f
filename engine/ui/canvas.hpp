#pragma once
// A canvas: the root of a tree of screen elements, covering the whole logical screen. Canvases
// with a higher sort order are drawn over, and take taps before, those with a lower one.

#include "engine/core/behaviour.hpp"
#include <utility>
#include <vector>

#include "engine/core/input.hpp"

namespace engine {

class World;
class GameObject;

class Canvas : public Behaviour {
public:
    explicit Canvas(int sort_order = 0) : m_sort_order(sort_order) {}
    int sort_order() const { return m_sort_order; }
    // Whether its elements are mirrored for a right-to-left language (engine/ui/rect_transform.hpp).
    bool mirrors = true;
    void set_sort_order(int order) { m_sort_order = order; }
    // The canvas's rectangle in canvas coordinates: the logical screen.
    Rect rect() const;

private:
    int m_sort_order;
};

// A tap lands on the topmost element that takes taps (hierarchy order within a canvas, the last
// drawn on top); from there it goes to the nearest object up the tree that handles taps. An element
// that takes taps but has no handler above it blocks the tap (a full-screen panel).
class UiTapLayer : public TapLayer {
public:
    explicit UiTapLayer(World& world) : m_world(world) {}
    bool tap(Vec2 screen) override;
    bool screen_point_of(const GameObject& object, Vec2* out) const override;
    // The element a tap at this point would land on, or nullptr.
    GameObject* hit(Vec2 screen) const;
    // Every element that takes taps with its screen rectangle, in the order a tap meets them: the
    // first that holds a point is the one hit() finds there.
    void tap_order(std::vector<std::pair<GameObject*, Rect>>& out) const;
    // The object whose components a tap on `element` reaches (it or the nearest one above it that
    // handles taps), or nullptr for an element that only blocks.
    static GameObject* tap_handler(GameObject& element);

private:
    std::vector<Canvas*> canvases_top_first() const;
    template <class Fn>
    void visit_takers(Canvas& canvas, Fn&& fn) const;
    World& m_world;
};

}  // namespace engine
