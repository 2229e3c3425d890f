#include "engine/gfx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

namespace {
// How each effect looks: how many particles a play sends out, how fast (world units per second),
// how large and for how long, in which directions (radians, 0 to the right, counter-clockwise)
// and how fast they turn; sparkles keep coming while playing, confetti for `rain` seconds.
struct Look {
    int burst;
    float speed_min, speed_max, size_min, size_max, life_min, life_max, drag, gravity;
    float angle_min = 0, angle_max = 6.2831853f, spin = 0, rain = 0;
};
constexpr float kDown = -1.5707963f;
const Look& look_of(Effect e) {
    static const Look kSixBurst{28, 1.2f, 3.2f, 0.14f, 0.3f, 0.45f, 0.9f, 2.2f, 0};
    static const Look kExplosion{40, 1.5f, 4.5f, 0.18f, 0.4f, 0.35f, 0.8f, 2.5f, -3};
    static const Look kSparkle{6, 0.2f, 0.9f, 0.1f, 0.24f, 0.5f, 1.1f, 1.0f, 0.4f, 0, 6.2831853f, 0, 1e30f};
    static const Look kConfetti{40, 60, 320, 16, 30, 2.4f, 3.6f, 0.6f, -380, kDown - 0.9f, kDown + 0.9f, 420, 1.0f};
    switch (e) {
        case Effect::Explosion: return kExplosion;
        case Effect::Sparkle: return kSparkle;
        case Effect::Confetti: return kConfetti;
        case Effect::SixBurst: break;
    }
    return kSixBurst;
}
}  // namespace

void ParticleSystem::play() {
    m_playing = true;
    ++m_play_count;
    m_emit_time = 0;
    m_play_time = 0;
    emit(look_of(effect).burst);
}

void ParticleSystem::stop() {
    m_playing = false;
    m_particles.clear();
}

void ParticleSystem::emit(int count) {
    const Look& look = look_of(effect);
    Random& rnd = world().effects_random();
    for (int i = 0; i < count; ++i) {
        Particle p;
        if (spread.x > 0) p.position.x = rnd.range_float(-spread.x, spread.x);
        if (spread.y > 0) p.position.y = rnd.range_float(-spread.y, spread.y);
        float angle = rnd.range_float(look.angle_min, look.angle_max);
        float speed = rnd.range_float(look.speed_min, look.speed_max);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        p.life = rnd.range_float(look.life_min, look.life_max);
        p.size = rnd.range_float(look.size_min, look.size_max);
        if (look.spin > 0) p.spin = rnd.range_float(-look.spin, look.spin);
        p.color = colours.empty() ? tint : colours[static_cast<std::size_t>(rnd.range_int(0, static_cast<int>(colours.size())))];
        m_particles.push_back(p);
    }
}

void ParticleSystem::update() {
    if (!m_playing) return;
    const Look& look = look_of(effect);
    float dt = static_cast<float>(world().clock().real_delta());
    for (auto& p : m_particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity = p.velocity * std::max(0.0f, 1 - look.drag * dt);
        p.velocity.y += look.gravity * dt;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                      m_particles.end());
    // Sparkles keep coming while playing, confetti for a moment; bursts and explosions are one-shot.
    m_emit_time += dt;
    m_play_time += dt;
    if (m_play_time < look.rain && m_emit_time > 0.1) {
        m_emit_time = 0;
        emit(look.burst / 2);
    }
}

}  // namespace engine
