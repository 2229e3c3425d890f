#pragma once
// Where sounds go: the audio device (engine/sdl) or, without one, a recorder that keeps what was
// asked for lately, so tests can check which sound played at which volume.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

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

// The recorder is also the audio of every run without a sound device (headless runs, scripts), so
// it keeps only the most recent kKept sounds and loops: a long run must not grow with every sound.
class RecordingAudio : public AudioOut {
public:
    static constexpr std::size_t kKept = 1024;
    struct Played {
        std::string clip;
        float volume;
    };
    void play_once(const std::string& clip, float volume) override {
        keep(played, {clip, volume});
        ++played_total;
    }
    void start_loop(int id, const std::string& clip, float volume) override { keep(loops, {clip, volume}); }
    void set_loop_volume(int, float volume) override {
        if (!loops.empty()) loops.back().volume = volume;
    }
    void stop_loop(int) override {}
    std::deque<Played> played;  // oldest first
    std::deque<Played> loops;
    std::uint64_t played_total = 0;  // every one-shot sound since the start, also those let go

private:
    static void keep(std::deque<Played>& list, Played p) {
        list.push_back(std::move(p));
        if (list.size() > kKept) list.pop_front();
    }
};

}  // namespace engine
