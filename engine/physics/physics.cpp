#include "engine/physics/physics.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

namespace {
bool boxes_overlap(const Rect& a, const Rect& b) {
    // Touching edges do not count: tokens side by side on neighbouring squares must not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

template <class Fn>
void tell(Collider& self, Collider& other, Fn fn) {
    // The components it has now: a report may add more (at the end; none goes before the frame's end).
    const auto& components = self.object().components();
    std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = components[i].get(); b->enabled()) fn(*b, other);
}
}  // namespace

void Physics::add(Collider* c) {
    if (std::find(m_colliders.begin(), m_colliders.end(), c) != m_colliders.end()) return;
    m_colliders.push_back(c);
    m_serials.push_back(m_next_serial++);
    m_detected = false;
}

void Physics::remove(Collider* c) {
    std::vector<Pair> ended;
    for (const Pair& p : m_pairs)
        if (p.first == c || p.second == c) ended.push_back(p);
    std::erase_if(m_pairs, [c](const Pair& p) { return p.first == c || p.second == c; });
    // The going collider's own object is being destroyed: only the other side hears.
    if (!m_silent)
        for (const Pair& p : ended) {
            Collider* other = p.first == c ? p.second : p.first;
            tell(*other, *c, [](Behaviour& b, Collider& o) { b.on_overlap_end(o); });
        }
    m_detected = false;
    auto it = std::find(m_colliders.begin(), m_colliders.end(), c);
    if (it == m_colliders.end()) return;
    m_serials.erase(m_serials.begin() + (it - m_colliders.begin()));
    m_colliders.erase(it);
}

void Physics::report_end(const Pair& p) {
    tell(*p.first, *p.second, [](Behaviour& b, Collider& o) { b.on_overlap_end(o); });
    tell(*p.second, *p.first, [](Behaviour& b, Collider& o) { b.on_overlap_end(o); });
}

void Physics::flush_ended() {
    bool any_dead = m_dirty;
    m_dirty = false;
    if (!any_dead) {
        for (const Pair& p : m_pairs)
            if (!p.first->live() || !p.second->live()) any_dead = true;
    }
    if (!any_dead) return;
    std::vector<Pair> ended;
    for (const Pair& p : m_pairs)
        if (!p.first->live() || !p.second->live()) ended.push_back(p);
    std::erase_if(m_pairs, [](const Pair& p) { return !p.first->live() || !p.second->live(); });
    m_detected = false;
    for (const Pair& p : ended) report_end(p);
}

bool Physics::unchanged_since_detection() const {
    return m_detected && m_detected_structure == m_world.structure_version() &&
           m_detected_transforms == m_world.transform_version();
}

void Physics::step() {
    m_dirty = false;
    // Nothing moved, came or went since the last detection: the same pairs overlap, and stay.
    if (unchanged_since_detection()) {
        m_stayed = m_pairs;
        report_stays();
        return;
    }
    // Detection first, reports after, so a report that moves an object does not change this step.
    // m_colliders is in registration order, so live[i] with i < j was registered first and the
    // pairs come out sorted. A pair whose collider is no longer live is not found: it ends.
    m_live.clear();
    m_boxes.clear();
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        Collider* c = m_colliders[i];
        if (!c->live()) continue;
        m_live.push_back({m_serials[i], c});
        m_boxes.push_back(c->world_box());
    }
    m_now.clear();
    for (std::size_t i = 0; i < m_live.size(); ++i)
        for (std::size_t j = i + 1; j < m_live.size(); ++j)
            if (boxes_overlap(m_boxes[i], m_boxes[j]))
                m_now.push_back({m_live[i].first, m_live[j].first, m_live[i].second, m_live[j].second});

    // Both lists are sorted: one walk splits them into ended, begun and stayed.
    m_begun.clear();
    m_stayed.clear();
    m_ended.clear();
    std::size_t a = 0, b = 0;
    while (a < m_pairs.size() || b < m_now.size()) {
        if (b == m_now.size() || (a < m_pairs.size() && m_pairs[a] < m_now[b])) m_ended.push_back(m_pairs[a++]);
        else if (a == m_pairs.size() || m_now[b] < m_pairs[a]) m_begun.push_back(m_now[b++]);
        else {
            m_stayed.push_back(m_now[b++]);
            ++a;
        }
    }
    m_pairs.swap(m_now);
    m_detected = true;
    m_detected_structure = m_world.structure_version();
    m_detected_transforms = m_world.transform_version();

    for (const Pair& p : m_ended) report_end(p);
    for (const Pair& p : m_begun) {
        tell(*p.first, *p.second, [](Behaviour& b, Collider& o) { b.on_overlap_begin(o); });
        tell(*p.second, *p.first, [](Behaviour& b, Collider& o) { b.on_overlap_begin(o); });
    }
    report_stays();
}

void Physics::report_stays() {
    for (const Pair& p : m_stayed) {
        tell(*p.first, *p.second, [](Behaviour& b, Collider& o) { b.on_overlap_stay(o); });
        tell(*p.second, *p.first, [](Behaviour& b, Collider& o) { b.on_overlap_stay(o); });
    }
}

Collider* Physics::hit(Vec2 world) const {
    std::vector<Collider*> hits;
    for (Collider* c : m_colliders)
        if (c->live() && c->receives_taps() && c->world_box().contains(world)) hits.push_back(c);
    if (hits.empty()) return nullptr;
    if (hits.size() == 1) return hits.front();
    // Nearest to the camera (smallest z) first; among equals the one drawn last, in hierarchy order.
    float best_z = hits.front()->transform().position().z;
    for (Collider* c : hits) best_z = std::min(best_z, c->transform().position().z);
    Collider* best = nullptr;
    m_world.scenes().visit_active([&](GameObject& o) {
        for (Collider* c : hits)
            if (&c->object() == &o && c->transform().position().z == best_z) best = c;
    });
    return best ? best : hits.back();
}

bool WorldTapLayer::tap(Vec2 screen) {
    Camera* camera = main_camera_of(m_world);
    if (!camera) return false;
    Vec3 w = camera->screen_to_world(screen, m_world.screen_size());
    Collider* c = m_world.service<Physics>().hit({w.x, w.y});
    if (!c) return false;
    deliver_tap(c->object());
    return true;
}

bool WorldTapLayer::screen_point_of(const GameObject& object, Vec2* out) const {
    Camera* camera = main_camera_of(m_world);
    if (!camera) return false;
    Vec3 p = object.transform().position();
    if (auto* c = object.get<Collider>()) {
        Rect box = c->world_box();
        p = {box.center().x, box.center().y, p.z};
    }
    *out = camera->world_to_screen(p, m_world.screen_size());
    return true;
}

}  // namespace engine
