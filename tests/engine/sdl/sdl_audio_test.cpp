// The sound device: silent but working on SDL's dummy driver, and a clean "no sound" when the
// machine has no device at all; its mixer adds the channels at their volumes, clips, ends
// one-shots and wraps loops.
#include "engine/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "engine/gfx/resources.hpp"

using namespace engine;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (m_old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

int lines_with(const std::string& text) {
    int n = 0;
    for (const std::string& l : Log::instance().lines()) n += l.find(text) != std::string::npos;
    return n;
}

TEST(SdlAudio, PlaysOneShotsAndLoopsOnTheDummyDevice) {
    AudioDriver driver("dummy");
    SoundBuffer tone{22050, std::vector<float>(2205, 0.25f)};
    SoundLibrary sounds;
    sounds.add("test/tone", tone);
    std::unique_ptr<SdlAudio> audio = SdlAudio::open(sounds);
    ASSERT_NE(audio, nullptr);
    Log::instance().clear_history();
    for (int i = 0; i < 40; ++i) audio->play_once("test/tone", 0.5f);  // more than there are channels
    audio->start_loop(1, "test/tone", 0.3f);
    audio->start_deferred_loops();  // the loop's sound is made once a frame is shown
    audio->set_loop_volume(1, 0.8f);
    audio->start_loop(1, "test/tone", 0.3f);  // the same id again: replaces, never doubles
    audio->stop_loop(1);
    audio->stop_loop(7);  // never started
    audio->play_once("test/missing", 1);
    audio->play_once("test/missing", 1);
    EXPECT_EQ(lines_with("test/missing"), 1);
    EXPECT_EQ(lines_with("error"), 0);
}

TEST(SdlAudio, NoDeviceMeansSilenceAndOneLogLine) {
    AudioDriver driver("no-such-driver");
    Log::instance().clear_history();
    SoundLibrary sounds;
    EXPECT_EQ(SdlAudio::open(sounds), nullptr);
    EXPECT_EQ(lines_with("audio: "), 1);
}

TEST(SdlAudio, TheMixerAddsChannelsAtTheirVolumesClipsEndsOneShotsAndWrapsLoops) {
    using Channel = SdlAudio::Channel;
    const std::vector<std::int16_t> ramp{1000, 2000, 3000}, loud{30000, 30000, 30000, 30000, 30000}, low{-100, -200};
    struct Case {
        const char* what;
        std::vector<Channel> playing;  // on channels 0, 1...
        std::vector<std::int16_t> out;
        std::vector<bool> still_playing;
    };
    const int full = SdlAudio::kFullVolume;
    const Case cases[] = {
        {"nothing playing: silence", {}, {0, 0, 0, 0}, {}},
        {"a one-shot at full volume ends and leaves silence", {{&ramp, 0, full, false}}, {1000, 2000, 3000, 0}, {false}},
        {"at half volume", {{&ramp, 1, full / 2, false}}, {1000, 1500, 0, 0}, {false}},
        {"a loop wraps", {{&low, 1, full, true}}, {-200, -100, -200, -100}, {true}},
        {"two add up", {{&ramp, 0, full, false}, {&low, 0, full, true}}, {900, 1800, 2900, -200}, {false, true}},
        {"and clip", {{&loud, 0, full, false}, {&loud, 0, full, false}}, {32767, 32767, 32767, 32767}, {true, true}},
        {"silent channels count nothing", {{&loud, 0, 0, true}}, {0, 0, 0, 0}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<Channel, SdlAudio::kChannels> channels{};
        for (std::size_t i = 0; i < c.playing.size(); ++i) channels[i] = c.playing[i];
        std::vector<std::int16_t> out(4, 12345);  // what the buffer held before is not kept
        SdlAudio::mix(channels, out.data(), out.size());
        EXPECT_EQ(out, c.out);
        for (std::size_t i = 0; i < c.still_playing.size(); ++i) EXPECT_EQ(channels[i].samples != nullptr, c.still_playing[i]) << i;
    }
}

}  // namespace
