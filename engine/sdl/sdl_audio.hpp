#pragma once
// The sound device through SDL2_mixer: one-shot sounds from the SoundLibrary at a volume, and
// looping sounds (music), each on a channel of its own with its own volume. Sounds are converted
// to the device's rate and channels on first use and kept.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_out.hpp"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioOut {
public:
    // The device, or nullptr (with one "audio: ..." log line) when the machine has none.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;

    void play_once(const std::string& clip, float volume) override;
    void start_loop(int id, const std::string& clip, float volume) override;
    void set_loop_volume(int id, float volume) override;
    void stop_loop(int id) override;

private:
    SdlAudio(int rate, int channels);
    struct Sound {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunk(const std::string& clip);
    int free_channel(int from, int to) const;

    int m_rate, m_channels;
    std::map<std::string, Sound> m_sounds;
    std::map<int, int> m_loops;  // loop id -> channel
    std::set<std::string> m_missing;
};

}  // namespace engine
