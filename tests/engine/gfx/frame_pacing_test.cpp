#include "engine/gfx/frame_pacing.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using engine::FramePacing;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Frames a sixtieth apart; `painted` says which frames changed the screen. Returns how long after
// each frame's start the loop may sleep at most.
std::vector<double> sleeps(const std::vector<bool>& painted, double due,
                           FramePacing::Steps steps = FramePacing::Steps::EachFrame) {
    FramePacing pacing;
    std::vector<double> out;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        double start = 10 + static_cast<double>(i) * FramePacing::kFrame;
        FramePacing::Next next = pacing.after_frame(start, painted[i], due, steps);
        EXPECT_NEAR(next.earliest, start + FramePacing::kFrame, 1e-12) << "frame " << i;
        out.push_back(next.latest - start);
    }
    return out;
}

}  // namespace

TEST(FramePacing, AStillScreenSleepsUntilTheNextScheduledChangeAndForEverWhenNothingSteps) {
    struct Case {
        const char* what;
        double due;
        double sleep;
        FramePacing::Steps steps;
    };
    using Steps = FramePacing::Steps;
    const Case cases[] = {
        {"nothing scheduled: the longest sleep", kNever, FramePacing::kLongestSleep, Steps::EachFrame},
        {"a wait ending in 40 ms", 0.04, 0.04, Steps::EachFrame},
        {"a routine waiting for the next frame: the usual sixtieth", 0, FramePacing::kFrame, Steps::EachFrame},
        {"a wait ending far off", 5, FramePacing::kLongestSleep, Steps::EachFrame},
        {"nothing steps each frame, nothing scheduled: until an event", kNever, kNever, Steps::None},
        {"nothing steps each frame: until the wait far off ends", 5, 5, Steps::None},
        {"nothing steps each frame, a wait in 40 ms", 0.04, 0.04, Steps::None},
        {"nothing steps each frame, the next frame awaited: a sixtieth", 0, FramePacing::kFrame, Steps::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One painted frame, then still ones: the first still ones keep the full rate for a tenth.
        std::vector<bool> painted(12, false);
        painted[0] = true;
        std::vector<double> s = sleeps(painted, c.due, c.steps);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(s[i], FramePacing::kFrame, 1e-12) << "frame " << i;
        for (int i = 6; i < 12; ++i) {
            if (c.sleep == kNever)
                EXPECT_EQ(s[i], kNever) << "frame " << i;
            else
                EXPECT_NEAR(s[i], c.sleep, 1e-12) << "frame " << i;
        }
    }
}

TEST(FramePacing, AScreenThatKeepsChangingNeverSleeps) {
    // A ring drawn every third frame (20 a second) and a change every frame.
    for (int every : {1, 3, 6}) {
        SCOPED_TRACE(every);
        std::vector<bool> painted(120);
        for (std::size_t i = 0; i < painted.size(); ++i) painted[i] = i % every == 0;
        for (double s : sleeps(painted, kNever)) EXPECT_NEAR(s, FramePacing::kFrame, 1e-12);
    }
    // A painted frame after a sleep brings back the full rate at once.
    std::vector<bool> painted(20, false);
    painted[15] = true;
    std::vector<double> s = sleeps(painted, kNever);
    EXPECT_NEAR(s[14], FramePacing::kLongestSleep, 1e-12);
    EXPECT_NEAR(s[15], FramePacing::kFrame, 1e-12);
    EXPECT_NEAR(s[16], FramePacing::kFrame, 1e-12);
}
