#pragma once
// A particle effect with play and stop. The look is chosen by `effect`; particles draw their
// randomness from the engine's effects source, never from the game's draws.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class Effect { SixBurst, Explosion, Sparkle };

class ParticleSystem : public Behaviour {
public:
    explicit ParticleSystem(Effect effect = Effect::SixBurst, Color tint = {}) : effect(effect), tint(tint) {}

    Effect effect;
    Color tint;
    int sorting_order = 50;

    void play();
    void stop();
    bool is_playing() const { return m_playing; }
    int play_count() const { return m_play_count; }

    struct Particle {
        Vec2 position, velocity;
        float age, life, size;
    };
    const std::vector<Particle>& particles() const { return m_particles; }

    void update() override;
    void inspect(Inspector& in) override {
        in.read_only("playing", [this] { return Value(m_playing); });
        in.read_only("play_count", [this] { return Value(m_play_count); });
    }

private:
    void emit(int count);
    bool m_playing = false;
    int m_play_count = 0;
    double m_emit_time = 0;
    std::vector<Particle> m_particles;
};

}  // namespace engine
