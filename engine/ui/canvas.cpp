/*
 * Finds which screen element a tap belongs to and passes the tap on. Canvases are taken front to
 * back while each one's tree is walked back to front, so hit() keeps the last element holding the
 * point and tap_order() reverses each canvas's stretch. tap() then climbs from the element hit to
 * the nearest object that handles taps.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Rect Canvas::rect() const {
    Vec2 s = world().screen_size();
    return {0, 0, s.x, s.y};
}

namespace {
bool takes_taps(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && c->takes_taps()) return true;
    return false;
}
bool handles_taps(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && c->handles_taps()) return true;
    return false;
}
}  // namespace

std::vector<Canvas*> UiTapLayer::canvases_top_first() const {
    std::vector<Canvas*> canvases;
    m_world.scenes().visit_active([&](GameObject& o) {
        if (Canvas* c = o.get<Canvas>(); c && c->enabled()) canvases.push_back(c);
    });
    // Highest sort order first; among equals the later one is drawn on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order() > b->sort_order(); });
    // The stable sort keeps equal orders in visiting order, so each run of equals is copied
    // backwards: A5, B3, C3 come out as A, C, B.
    std::vector<Canvas*> ordered;
    for (std::size_t i = 0; i < canvases.size();) {
        std::size_t j = i;
        while (j < canvases.size() && canvases[j]->sort_order() == canvases[i]->sort_order()) ++j;
        for (std::size_t k = j; k > i; --k) ordered.push_back(canvases[k - 1]);
        i = j;
    }
    return ordered;
}

// The elements of a canvas that take taps, in hierarchy order (the last drawn on top).
template <class Fn>
void UiTapLayer::visit_takers(Canvas& canvas, Fn&& fn) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.active_self()) return;
        // A disabled nested canvas is cut off here too, and canvases_top_first() leaves it out, so
        // its elements get no taps.
        if (&o != &canvas.object() && o.get<Canvas>()) return;  // nested canvases are their own
        if (takes_taps(o))
            if (auto* r = o.get<RectTransform>()) fn(o, *r);
        for (std::size_t i = 0; i < o.child_count(); ++i) visit(*o.child(i));
    };
    visit(canvas.object());
}

GameObject* UiTapLayer::hit(Vec2 screen) const {
    for (Canvas* canvas : canvases_top_first()) {
        GameObject* top = nullptr;
        visit_takers(*canvas, [&](GameObject& o, RectTransform& r) {
            if (r.screen_rect().contains(screen)) top = &o;
        });
        if (top) return top;
    }
    return nullptr;
}

void UiTapLayer::tap_order(std::vector<std::pair<GameObject*, Rect>>& out) const {
    out.clear();
    for (Canvas* canvas : canvases_top_first()) {
        std::size_t from = out.size();
        visit_takers(*canvas, [&](GameObject& o, RectTransform& r) { out.emplace_back(&o, r.screen_rect()); });
        // Only the part this canvas added is turned round; the canvases in front of it keep their
        // place.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    }
}

GameObject* UiTapLayer::tap_handler(GameObject& element) {
    for (GameObject* o = &element; o; o = o->parent())
        if (handles_taps(*o)) return o;
    return nullptr;
}

bool UiTapLayer::tap(Vec2 screen) {
    GameObject* top = hit(screen);
    if (!top) return false;
    // Without a handler the result is still true, so a blocking element uses up the tap.
    if (GameObject* handler = tap_handler(*top)) deliver_tap(*handler);
    return true;
}


bool UiTapLayer::screen_point_of(const GameObject& object, Vec2* out) const {
    auto* r = object.get<RectTransform>();
    // On failure `out` is left untouched.
    if (!r || !r->canvas()) return false;
    *out = r->screen_rect().center();
    return true;
}

}  // namespace engine
