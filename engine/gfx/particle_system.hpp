#pragma once
// A particle effect with play and stop. The look is chosen by `effect`; particles draw their
// randomness from the engine's effects source, never from the game's draws, so an effect changes
// nothing of a seeded run.
//
// On a world object, positions and sizes are world units from the object's position, in the
// object's turn: an effect turned as the camera is falls down the screen. On a canvas
// element (an object with a RectTransform) they are the element's own units from its centre, y up,
// and the particles are drawn in the canvas's turn, over the elements before it: confetti falls
// over a panel. Confetti are rectangles that turn and flutter as they fall, each of one colour of
// `colours`; they are born anywhere along `spread` (a half-width and half-height from the centre)
// and stop coming a moment after `play`.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class Effect { SixBurst, Explosion, Sparkle, Confetti };

class ParticleSystem : public Behaviour {
public:
    explicit ParticleSystem(Effect effect = Effect::SixBurst, Color tint = {}) : effect(effect), tint(tint) {}

    Effect effect;
    Color tint;
    int sorting_order = 50;
    Vec2 spread{};                // where particles are born: a box of this half-size about the centre
    std::vector<Color> colours;  // when set, each particle takes one of them instead of `tint`

    void play();
    void stop();
    bool is_playing() const { return m_playing; }
    int play_count() const { return m_play_count; }

    struct Particle {
        Vec2 position, velocity;
        float age, life, size;
        float spin = 0;  // degrees per second
        Color color{};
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
    double m_play_time = 0;
    std::vector<Particle> m_particles;
};

}  // namespace engine
