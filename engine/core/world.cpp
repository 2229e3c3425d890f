#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"

namespace engine {

namespace {
// Calls posted at the end may post again (a reward asks for the next video); a few rounds carry
// those through without letting a call that always posts again hold the game open.
constexpr int kPostedRoundsAtTheEnd = 4;
}  // namespace

World::World(Engine& whole) : m_whole(whole) {}

World::~World() = default;

void World::make_scenes() { m_scenes = std::make_unique<SceneManager>(*this); }

void World::remove_tap_layer(TapLayer* layer) {
    m_tap_layers.erase(std::remove(m_tap_layers.begin(), m_tap_layers.end(), layer), m_tap_layers.end());
}

bool World::screen_point_of(const GameObject& object, Vec2* out) const {
    for (TapLayer* layer : m_tap_layers)
        if (layer->screen_point_of(object, out)) return true;
    return m_last_tap_layer && m_last_tap_layer->screen_point_of(object, out);
}

void World::set_paused(bool paused) {
    for (Behaviour* b : active_behaviours()) b->on_pause(paused);
}

std::vector<Behaviour*> World::active_behaviours() const {
    std::vector<Behaviour*> out;
    collect_behaviours(out);
    return out;
}

void World::collect_behaviours(std::vector<Behaviour*>& out) const {
    out.clear();
    m_scenes->visit_active([&](GameObject& o) {
        for (const auto& c : o.components())
            if (c->enabled()) out.push_back(c.get());
    });
}

bool World::has_posted() const {
    std::lock_guard lock(m_posted_mutex);
    return !m_posted.empty();
}

void World::post(std::function<void()> fn) {
    std::lock_guard lock(m_posted_mutex);
    m_posted.push_back(std::move(fn));
    if (m_wake) m_wake();
}

void World::set_wake(std::function<void()> wake) {
    std::lock_guard lock(m_posted_mutex);
    m_wake = std::move(wake);
}

void World::deliver_posted() {
    for (int round = 0; round < kPostedRoundsAtTheEnd; ++round) {
        if (!has_posted()) return;
        run_posted();
    }
}

void World::run_posted() {
    {
        std::lock_guard lock(m_posted_mutex);
        m_running_posted.swap(m_posted);
    }
    // A posted call may post again: that one runs in the next frame.
    for (auto& fn : m_running_posted) fn();
    m_running_posted.clear();
}

}  // namespace engine
