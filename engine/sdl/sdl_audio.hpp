#pragma once
// The sound device through SDL's own audio: one-shot sounds from the SoundLibrary at a volume, and
// looping sounds (music), each on a channel of its own with its own volume, mixed by the device's
// callback. Every sound of the game is synthesised in code as plain samples, so no decoder (and no
// mixing library with its dozen codec libraries) is needed: this mixer adds the channels, each at
// its volume, and clips. Sounds are converted to the device's rate and channels on first use and
// kept.

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_out.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

class SdlAudio : public AudioOut {
public:
    // The device, or nullptr (with one "audio: ..." log line) when the machine has none. It plays
    // the sounds of `sounds`, which outlives it.
    static std::unique_ptr<SdlAudio> open(SoundLibrary& sounds);
    ~SdlAudio() override;

    void play_once(const std::string& clip, float volume) override;
    void start_loop(int id, const std::string& clip, float volume) override;
    void set_loop_volume(int id, float volume) override;
    void stop_loop(int id) override;
    // Starts the loops whose sounds were still to be made when they were asked for. A loop's
    // sound (the music) takes a while to make: the window calls this once a frame is shown, so
    // the first picture does not wait for it.
    void start_deferred_loops();

    // Channels 0..kLoopChannels-1 are kept for loops; one-shots take the others.
    static constexpr int kLoopChannels = 4;
    static constexpr int kChannels = 24;
    // Volumes are kept as 0..kFullVolume.
    static constexpr int kFullVolume = 128;
    struct Channel {
        const std::vector<std::int16_t>* samples = nullptr;  // nullptr: the channel is free
        std::size_t at = 0;                                  // the next sample
        int volume = kFullVolume;
        bool loop = false;
    };
    // Adds `out_samples` samples of every playing channel into `out` (which it first clears),
    // each at its volume, clipped; channels of one-shots that end are freed. The callback's work,
    // public for tests.
    static void mix(std::array<Channel, kChannels>& channels, std::int16_t* out, std::size_t out_samples);

private:
    // Made by open(), which holds the audio subsystem for it.
    explicit SdlAudio(SoundLibrary& sounds) : m_library(sounds) {}
    static void callback(void* self, Uint8* stream, int len);
    const std::vector<std::int16_t>* samples(const std::string& clip);
    int free_channel(int from, int to) const;

    SoundLibrary& m_library;
    SDL_AudioDeviceID m_device = 0;
    int m_rate = 44100, m_channels = 1;
    std::map<std::string, std::vector<std::int16_t>> m_sounds;  // never erased while the device runs
    std::array<Channel, kChannels> m_mix{};                     // under the device's lock
    std::map<int, int> m_loops;  // loop id -> channel
    struct Deferred {
        int id;
        std::string clip;
        float volume;
    };
    std::vector<Deferred> m_deferred;  // loops asked for whose sound is not made yet
    std::set<std::string> m_missing;
};

}  // namespace engine
