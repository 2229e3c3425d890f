#include "engine/gfx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

namespace {
// How each effect looks: how many particles a play sends out, how fast (world units per second),
// how large and for how long; sparkles keep coming while playing.
struct Look {
    int burst;
    float speed_min, speed_max, size_min, size_max, life_min, life_max, drag, gravity;
};
const Look& look_of(Effect e) {
    static const Look kSixBurst{28, 1.2f, 3.2f, 0.14f, 0.3f, 0.45f, 0.9f, 2.2f, 0};
    static const Look kExplosion{40, 1.5f, 4.5f, 0.18f, 0.4f, 0.35f, 0.8f, 2.5f, -3};
    static const Look kSparkle{6, 0.2f, 0.9f, 0.1f, 0.24f, 0.5f, 1.1f, 1.0f, 0.4f};
    switch (e) {
        case Effect::Explosion: return kExplosion;
        case Effect::Sparkle: return kSparkle;
        case Effect::SixBurst: break;
    }
    return kSixBurst;
}
}  // namespace

void ParticleSystem::play() {
    m_playing = true;
    ++m_play_count;
    m_emit_time = 0;
    emit(look_of(effect).burst);
}

void ParticleSystem::stop() {
    m_playing = false;
    m_particles.clear();
}

void ParticleSystem::emit(int count) {
    const Look& look = look_of(effect);
    Random& rnd = engine().effects_random();
    for (int i = 0; i < count; ++i) {
        float angle = rnd.range_float(0, 6.2831853f);
        float speed = rnd.range_float(look.speed_min, look.speed_max);
        m_particles.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0,
                               rnd.range_float(look.life_min, look.life_max), rnd.range_float(look.size_min, look.size_max)});
    }
}

void ParticleSystem::update() {
    if (!m_playing) return;
    const Look& look = look_of(effect);
    float dt = static_cast<float>(engine().clock().real_delta());
    for (auto& p : m_particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity = p.velocity * std::max(0.0f, 1 - look.drag * dt);
        p.velocity.y += look.gravity * dt;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                      m_particles.end());
    // Sparkles keep coming while playing; bursts and explosions are one-shot.
    m_emit_time += dt;
    if (effect == Effect::Sparkle && m_emit_time > 0.1) {
        m_emit_time = 0;
        emit(look.burst / 2);
    }
}

}  // namespace engine
