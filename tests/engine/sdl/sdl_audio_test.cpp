// The sound device: silent but working on SDL's dummy driver, and a clean "no sound" when the
// machine has no device at all.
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
    SoundLibrary::instance().add("test/tone", tone);
    std::unique_ptr<SdlAudio> audio = SdlAudio::open();
    ASSERT_NE(audio, nullptr);
    Log::instance().clear_history();
    for (int i = 0; i < 40; ++i) audio->play_once("test/tone", 0.5f);  // more than there are channels
    audio->start_loop(1, "test/tone", 0.3f);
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
    EXPECT_EQ(SdlAudio::open(), nullptr);
    EXPECT_EQ(lines_with("audio: "), 1);
}

}  // namespace
