/*
 * Works out where an element lies by recursion up its parents, from the values set at the time of
 * the call, with no cached result. local_rect places the element in its parent's units, frame
 * carries the pivot's canvas position and the accumulated scale down from the root, and
 * canvas_rect joins that frame with the size. Anchors, pivot and position are read through
 * layout(), so mirroring enters in one place.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {
RectTransform* rect_of(GameObject* o) { return o ? o->get<RectTransform>() : nullptr; }
}  // namespace

Canvas* RectTransform::canvas() const {
    for (GameObject* o = &object(); o; o = o->parent())
        if (Canvas* c = o->get<Canvas>()) return c;
    return nullptr;
}

// The nearest answer going up wins, and on one object keep_direction is asked before the canvas.
// With no canvas above, nothing is mirrored.
bool RectTransform::mirrored() const {
    if (!i18n::right_to_left()) return false;
    for (GameObject* o = &object(); o; o = o->parent()) {
        if (RectTransform* rt = rect_of(o); rt && rt->keep_direction) return false;
        if (Canvas* c = o->get<Canvas>()) return c->mirrors;
    }
    return false;
}

RectTransform::Layout RectTransform::layout() const {
    if (!mirrored()) return {m_anchor_min, m_anchor_max, m_pivot, m_anchored};
    // Minimum and maximum trade places so that they stay in order: anchors 0.1 to 0.3 across
    // become 0.7 to 0.9, and a position of 20 becomes -20.
    return {{1 - m_anchor_max.x, m_anchor_min.y}, {1 - m_anchor_min.x, m_anchor_max.y}, {1 - m_pivot.x, m_pivot.y},
            {-m_anchored.x, m_anchored.y}};
}

// Each of these asks its parent once, so a deep element costs a walk up its parents, not one
// per path through them.
Rect RectTransform::parent_rect() const {
    if (RectTransform* parent = rect_of(object().parent())) {
        Vec2 s = parent->size();
        Vec2 pv = parent->layout().pivot;
        return {-s.x * pv.x, -s.y * pv.y, s.x, s.y};
    }
    // A root element (or the canvas itself) spans the logical screen.
    Vec2 screen = world().screen_size();
    return {0, 0, screen.x, screen.y};
}

RectTransform::Frame RectTransform::parent_frame() const {
    if (RectTransform* parent = rect_of(object().parent())) return parent->frame();
    return {{0, 0}, 1};
}

Rect RectTransform::local_rect() const {
    Rect pr = parent_rect();
    const Layout l = layout();
    float ax0 = pr.x + l.anchor_min.x * pr.w, ax1 = pr.x + l.anchor_max.x * pr.w;
    float ay0 = pr.y + l.anchor_min.y * pr.h, ay1 = pr.y + l.anchor_max.y * pr.h;
    Vec2 sz{ax1 - ax0 + m_size_delta.x, ay1 - ay0 + m_size_delta.y};
    // Across a parent spanning -100 to 100, anchors at 0.5, position 20, size 50 and pivot 0.5 put
    // the pivot at 20 and the rectangle from -5 to 45.
    Vec2 pivot_pos{ax0 + (ax1 - ax0) * l.pivot.x + l.anchored.x, ay0 + (ay1 - ay0) * l.pivot.y + l.anchored.y};
    return {pivot_pos.x - sz.x * l.pivot.x, pivot_pos.y - sz.y * l.pivot.y, sz.x, sz.y};
}

Vec2 RectTransform::size() const {
    // A canvas with no RectTransform parent takes the screen's size, whatever its own anchors and
    // size delta say.
    if (object().get<Canvas>() && !rect_of(object().parent())) return world().screen_size();
    Rect r = local_rect();
    return {r.w, r.h};
}

RectTransform::Frame RectTransform::frame() const {
    const Vec2 pivot = layout().pivot;
    if (object().get<Canvas>() && !rect_of(object().parent())) {
        Vec2 screen = world().screen_size();
        return {{screen.x * pivot.x, screen.y * pivot.y}, 1};
    }
    Frame pf = parent_frame();
    Rect lr = local_rect();
    Vec2 pivot_local{lr.x + lr.w * pivot.x, lr.y + lr.h * pivot.y};
    float own = transform().local_scale().x;
    // The pivot moves by the parent's scale alone; the element's own scale applies only from there
    // on, which keeps the pivot fixed while it scales. Only the x scale is read, for both axes.
    return {pf.origin + pivot_local * pf.scale, pf.scale * own};
}

float RectTransform::canvas_scale() const { return frame().scale; }

Rect RectTransform::canvas_rect() const {
    if (object().get<Canvas>() && !rect_of(object().parent())) {
        Vec2 screen = world().screen_size();
        return {0, 0, screen.x, screen.y};
    }
    Frame f = frame();
    Vec2 s = size();
    const Vec2 pivot = layout().pivot;
    return {f.origin.x - s.x * pivot.x * f.scale, f.origin.y - s.y * pivot.y * f.scale, s.x * f.scale, s.y * f.scale};
}

Rect RectTransform::screen_rect() const {
    Rect c = canvas_rect();
    float h = world().screen_size().y;
    // Turns y over: on a screen 1000 high, a rectangle at y 100 and 50 high has its top at 850.
    return {c.x, h - (c.y + c.h), c.w, c.h};
}

}  // namespace engine
