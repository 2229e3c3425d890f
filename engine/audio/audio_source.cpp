/*
 * Sends a source's sounds to the world's AudioOut: one-shots are fired and forgotten, while a
 * looping clip is tracked by m_playing and its loop id, so that it starts once, follows volume
 * changes and stops on disable or destroy.
 */
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_out.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

namespace {
int g_next_loop_id = 1;
}

void AudioSource::awake() {
    if (play_on_awake) play();
}

void AudioSource::play_one_shot(const AudioClip& c, float volume) {
    if (c.empty()) return;
    world().service<AudioOut>().play_once(c.name, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::play() {
    if (clip.empty()) return;
    if (!loop) {
        world().service<AudioOut>().play_once(clip.name, m_volume);
        return;
    }
    if (m_playing) return;
    // Id 0 means none taken yet; the first loop takes the next number from a counter all sources
    // share, and later plays reuse it.
    if (m_loop_id == 0) m_loop_id = g_next_loop_id++;
    m_playing = true;
    world().service<AudioOut>().start_loop(m_loop_id, clip.name, m_volume);
}

void AudioSource::stop() {
    if (!m_playing) return;
    m_playing = false;
    world().service<AudioOut>().stop_loop(m_loop_id);
}

void AudioSource::set_volume(float v) {
    m_volume = std::clamp(v, 0.0f, 1.0f);
    if (m_playing) world().service<AudioOut>().set_loop_volume(m_loop_id, m_volume);
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

}  // namespace engine
