// The recording audio of runs without a sound device keeps a bounded recent history.
#include "engine/audio/audio_out.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecordingAudio, KeepsOnlyTheMostRecentSoundsAndLoops) {
    engine::RecordingAudio audio;
    // Ten times the bound plus three, so the history overflows many times and does not stop on a
    // multiple of the bound.
    const std::size_t n = engine::RecordingAudio::kKept * 10 + 3;
    for (std::size_t i = 0; i < n; ++i) {
        audio.play_once("sfx/" + std::to_string(i), 0.5f);
        audio.start_loop(1, "music/" + std::to_string(i), 1.0f);
    }
    EXPECT_EQ(audio.played.size(), engine::RecordingAudio::kKept);
    EXPECT_EQ(audio.loops.size(), engine::RecordingAudio::kKept);
    EXPECT_EQ(audio.played_total, n);
    EXPECT_EQ(audio.played.back().clip, "sfx/" + std::to_string(n - 1));
    // With a bound of 4, n would be 43 and the kept sounds 39 to 42: the oldest go first.
    EXPECT_EQ(audio.played.front().clip, "sfx/" + std::to_string(n - engine::RecordingAudio::kKept));
    // The new volume must show in the newest entry of loop 1, with its clip unchanged.
    audio.set_loop_volume(1, 0.25f);
    EXPECT_EQ(audio.loops.back().clip, "music/" + std::to_string(n - 1));
    EXPECT_EQ(audio.loops.back().volume, 0.25f);
}

}  // namespace
