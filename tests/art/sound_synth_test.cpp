#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art.hpp"
#include "engine/gfx/resources.hpp"
#include "tests/art/picture_probe.hpp"

namespace {

const engine::SoundBuffer& sound(const std::string& name) {
    const engine::SoundBuffer* buffer = art_test::game_sounds().find(name);
    EXPECT_NE(buffer, nullptr) << name;
    static const engine::SoundBuffer none;
    return buffer ? *buffer : none;
}

float peak(const engine::SoundBuffer& b) {
    float p = 0;
    for (float v : b.samples) p = std::max(p, std::abs(v));
    return p;
}

// Each effect: a short sound, loud enough to hear, never near clipping, starting and ending at
// silence so it does not click.
TEST(SoundSynth, EffectsAreShortUnclippedAndStartAndEndSilent) {
    struct Effect {
        const char* name;
        double max_seconds;
    };
    const Effect effects[] = {{"sfx/roll", 1.0},   {"sfx/step", 0.3}, {"sfx/capture", 1.0},
                              {"sfx/finish", 2.0}, {"sfx/turn", 1.5}, {"sfx/click", 0.1}};
    for (const Effect& e : effects) {
        const engine::SoundBuffer& b = sound(e.name);
        ASSERT_FALSE(b.samples.empty()) << e.name;
        EXPECT_EQ(b.sample_rate, 44100) << e.name;
        EXPECT_LE(b.samples.size(), e.max_seconds * 44100) << e.name;
        EXPECT_GT(peak(b), 0.2f) << e.name;
        EXPECT_LT(peak(b), 0.9f) << e.name;
        EXPECT_NEAR(b.samples.front(), 0.0f, 1e-3) << e.name;
        EXPECT_NEAR(b.samples.back(), 0.0f, 1e-3) << e.name;
    }
}

TEST(SoundSynth, MusicLoopLastsEightToSixteenSecondsAndJoinsWithoutASeam) {
    const engine::SoundBuffer& music = sound("music/loop");
    ASSERT_FALSE(music.samples.empty());
    double seconds = double(music.samples.size()) / music.sample_rate;
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 16.0);
    EXPECT_LT(peak(music), 0.9f);
    EXPECT_GT(peak(music), 0.2f);
    // Both ends near silence, and the step from the last sample back to the first no larger than
    // the largest step inside the loop: played round and round, the join is not heard.
    const auto& s = music.samples;
    EXPECT_NEAR(s.front(), 0.0f, 0.02f);
    EXPECT_NEAR(s.back(), 0.0f, 0.05f);
    float largest_step = 0;
    for (size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
    // The waveform before the join continues into the one after it: the slope across the join
    // matches the slope just inside each end.
    float before = s[s.size() - 1] - s[s.size() - 2], across = s[0] - s[s.size() - 1], after = s[1] - s[0];
    EXPECT_NEAR(across, (before + after) / 2, largest_step * 0.25f);
}

}  // namespace
