#pragma once
// An audio source on a scene object: one-shot sounds at a volume, and a clip that it plays on a
// loop (music) at its own volume.

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClip clip, bool loop = false) : clip(std::move(clip)), loop(loop) {}

    AudioClip clip;
    bool loop = false;
    bool play_on_awake = false;

    void play_one_shot(const AudioClip& c, float volume);
    void play();
    void stop();
    float volume() const { return m_volume; }
    void set_volume(float v);
    bool is_playing() const { return m_playing; }

    void awake() override;
    void on_disable() override;
    void on_destroy() override;
    void inspect(Inspector& in) override {
        in.read_only("volume", [this] { return Value(static_cast<double>(m_volume)); });
        in.read_only("playing", [this] { return Value(m_playing); });
    }

private:
    float m_volume = 1;
    bool m_playing = false;
    int m_loop_id = 0;
};

}  // namespace engine
