#include "engine/gfx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

void ParticleSystem::play() {
    m_playing = true;
    ++m_play_count;
    m_emit_time = 0;
    emit(effect == Effect::Explosion ? 40 : 24);
}

void ParticleSystem::stop() {
    m_playing = false;
    m_particles.clear();
}

void ParticleSystem::emit(int count) {
    Random& rnd = engine().effects_random();
    for (int i = 0; i < count; ++i) {
        float angle = rnd.range_float(0, 6.2831853f);
        float speed = rnd.range_float(0.5f, effect == Effect::Explosion ? 4.0f : 2.0f);
        m_particles.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0,
                               rnd.range_float(0.4f, 1.0f), rnd.range_float(0.05f, 0.15f)});
    }
}

void ParticleSystem::update() {
    if (!m_playing) return;
    float dt = static_cast<float>(engine().clock().real_delta());
    for (auto& p : m_particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity = p.velocity * (1 - 1.5f * dt);
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                      m_particles.end());
    // Sparkles keep coming while playing; bursts and explosions are one-shot.
    m_emit_time += dt;
    if (effect == Effect::Sparkle && m_emit_time > 0.1) {
        m_emit_time = 0;
        emit(4);
    }
}

}  // namespace engine
