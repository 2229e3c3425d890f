#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Rect Canvas::rect() const {
    Vec2 s = engine().screen_size();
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

GameObject* UiTapLayer::hit(Vec2 screen) const {
    std::vector<Canvas*> canvases;
    m_engine.scenes().visit_active([&](GameObject& o) {
        if (Canvas* c = o.get<Canvas>(); c && c->enabled()) canvases.push_back(c);
    });
    // Highest sort order first; among equals the later one is drawn on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order() > b->sort_order(); });
    std::vector<Canvas*> ordered;
    for (std::size_t i = 0; i < canvases.size();) {
        std::size_t j = i;
        while (j < canvases.size() && canvases[j]->sort_order() == canvases[i]->sort_order()) ++j;
        for (std::size_t k = j; k > i; --k) ordered.push_back(canvases[k - 1]);
        i = j;
    }
    for (Canvas* canvas : ordered) {
        GameObject* top = nullptr;
        std::function<void(GameObject&)> visit = [&](GameObject& o) {
            if (!o.active_self()) return;
            if (&o != &canvas->object() && o.get<Canvas>()) return;  // nested canvases are their own
            if (takes_taps(o))
                if (auto* r = o.get<RectTransform>(); r && r->screen_rect().contains(screen)) top = &o;
            for (std::size_t i = 0; i < o.child_count(); ++i) visit(*o.child(i));
        };
        visit(canvas->object());
        if (top) return top;
    }
    return nullptr;
}

bool UiTapLayer::tap(Vec2 screen) {
    GameObject* top = hit(screen);
    if (!top) return false;
    for (GameObject* o = top; o; o = o->parent()) {
        if (!handles_taps(*o)) continue;
        std::vector<Behaviour*> targets;
        for (const auto& c : o->components()) targets.push_back(c.get());
        for (Behaviour* b : targets)
            if (b->enabled()) b->on_tap();
        break;
    }
    return true;
}

bool UiTapLayer::screen_point_of(const GameObject& object, Vec2* out) const {
    auto* r = object.get<RectTransform>();
    if (!r || !r->canvas()) return false;
    *out = r->screen_rect().center();
    return true;
}

}  // namespace engine
