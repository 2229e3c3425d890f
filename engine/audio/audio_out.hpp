#pragma once
// Where sounds go: the audio device (engine/sdl) or, without one, a recorder that keeps what was
// asked for, so tests can check which sound played at which volume.

#include <string>
#include <vector>

namespace engine {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A one-shot sound at a volume from 0 to 1.
    virtual void play_once(const std::string& clip, float volume) = 0;
    // A looping sound on a channel of its own (music); one loop per id.
    virtual void start_loop(int id, const std::string& clip, float volume) = 0;
    virtual void set_loop_volume(int id, float volume) = 0;
    virtual void stop_loop(int id) = 0;
};

class RecordingAudio : public AudioOut {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void play_once(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
    void start_loop(int id, const std::string& clip, float volume) override { loops.push_back({clip, volume}); }
    void set_loop_volume(int, float volume) override {
        if (!loops.empty()) loops.back().volume = volume;
    }
    void stop_loop(int) override {}
    std::vector<Played> played;
    std::vector<Played> loops;
};

}  // namespace engine
