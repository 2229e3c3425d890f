#pragma once
// The screen placement of a canvas element, as in an editor's layout: anchors in the parent's
// rectangle (0..1), a pivot (0..1 of its own size), an anchored position (pivot from the anchors'
// reference point, in canvas units) and a size delta (its size beyond the anchors' span). The
// object's transform scale scales it about its pivot, and its children with it.
// Canvas coordinates: origin at the canvas's lower-left corner, y up, in canvas units.
//
// Right-to-left languages: while the language is one (engine/core/i18n.hpp), the elements of a
// canvas that mirrors are laid out mirrored, left for right, each in its parent (anchors, pivot and
// position taken from the other side), and a text aligned left is aligned right. The values set
// stay as they were set; only where they place the element changes. An element that keeps its
// direction (a board's furniture, a carousel that moves with the finger) keeps it for its whole
// subtree.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Canvas;

class RectTransform : public Behaviour {
public:
    RectTransform() = default;
    // A fixed-size element anchored at one point of its parent (0.5, 0.5 is the centre).
    RectTransform(Vec2 anchor, Vec2 anchored_position, Vec2 size)
        : m_anchor_min(anchor), m_anchor_max(anchor), m_anchored(anchored_position), m_size_delta(size) {}
    // Stretches over the whole parent: add<RectTransform>(RectTransform::Stretch{}).
    struct Stretch {};
    explicit RectTransform(Stretch) : m_anchor_min{0, 0}, m_anchor_max{1, 1}, m_size_delta{0, 0} {}

    Vec2 anchor_min() const { return m_anchor_min; }
    Vec2 anchor_max() const { return m_anchor_max; }
    void set_anchors(Vec2 min, Vec2 max) { m_anchor_min = min; m_anchor_max = max; }
    Vec2 pivot() const { return m_pivot; }
    void set_pivot(Vec2 p) { m_pivot = p; }
    Vec2 anchored_position() const { return m_anchored; }
    void set_anchored_position(Vec2 p) { m_anchored = p; }
    Vec2 size_delta() const { return m_size_delta; }
    void set_size_delta(Vec2 s) { m_size_delta = s; }

    // Laid out the same in both directions, with everything under it.
    bool keep_direction = false;
    // Whether it is laid out mirrored now.
    bool mirrored() const;

    // Its size in its own (unscaled) units.
    Vec2 size() const;
    // Its rectangle in canvas coordinates, with every scale on the way applied.
    Rect canvas_rect() const;
    // Its rectangle on the logical screen (origin top left, y down).
    Rect screen_rect() const;
    // The scale from its own units to canvas units.
    float canvas_scale() const;
    Canvas* canvas() const;

private:
    // The anchors, pivot and position it is laid out with: the ones set, or their mirror image.
    struct Layout {
        Vec2 anchor_min, anchor_max, pivot, anchored;
    };
    Layout layout() const;
    struct Frame {
        Vec2 origin;  // canvas position of the frame's local (0, 0): the element's pivot
        float scale;
    };
    // The parent's rectangle in its own units, with its pivot at (0, 0).
    Rect parent_rect() const;
    Frame parent_frame() const;
    Frame frame() const;
    Rect local_rect() const;  // in the parent's frame

    Vec2 m_anchor_min{0.5f, 0.5f};
    Vec2 m_anchor_max{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchored{};
    Vec2 m_size_delta{100, 100};
};

}  // namespace engine
