// Keyframed curves: Hermite segments between keys, clamping outside them, steps and helpers.
#include "engine/gfx/curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

struct Sample {
    float time, expected;
};

TEST(AnimationCurve, ZeroTangentEaseIsSmoothstepAndClampsOutsideItsKeys) {
    AnimationCurve ease{{0, 0, 0, 0}, {1, 1, 0, 0}};
    const Sample samples[] = {
        {-1, 0}, {0, 0}, {0.1f, 0.028f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {0.9f, 0.972f}, {1, 1}, {3, 1},
    };
    for (const Sample& s : samples) EXPECT_NEAR(ease(s.time), s.expected, 1e-5f) << "t=" << s.time;
    // The example ease of the helpers is the same curve.
    AnimationCurve helper = AnimationCurve::ease_in_out(0, 0, 1, 1);
    for (const Sample& s : samples) EXPECT_NEAR(helper(s.time), s.expected, 1e-5f) << "t=" << s.time;
}

TEST(AnimationCurve, TangentsScaleWithTheSegmentLength) {
    // Keys (0, 0, out 2) and (2, 1, in 0): at t = 1, s = 1/2 and dt = 2, so
    // h00*0 + h10*dt*2 + h01*1 + h11*dt*0 = 0.125*4 + 0.5 = 1.0; at t = 0.5 (s = 1/4):
    // h10 = 0.140625, h01 = 0.15625 -> 0.140625*4 + 0.15625 = 0.71875.
    AnimationCurve c{{0, 0, 0, 2}, {2, 1, 0, 0}};
    EXPECT_NEAR(c(1), 1.0f, 1e-5f);
    EXPECT_NEAR(c(0.5f), 0.71875f, 1e-5f);
    // The in tangent of the right key bends the end: in tangent 3 on the same keys at t = 1:
    // 0.125*4 + 0.5 + (-0.125)*2*3 = 0.25.
    AnimationCurve d{{0, 0, 0, 2}, {2, 1, 3, 0}};
    EXPECT_NEAR(d(1), 0.25f, 1e-5f);
}

TEST(AnimationCurve, EachStretchUsesItsOwnKeys) {
    // Keys given out of order; straight lines through (0, 0), (1, 10), (3, 4).
    AnimationCurve c;
    c.add_key({3, 4, -3, -3});
    c.add_key({0, 0, 10, 10});
    c.add_key({1, 10, 10, -3});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys().front().time, 0);
    EXPECT_EQ(c.keys().back().time, 3);
    const Sample samples[] = {{0.5f, 5}, {1, 10}, {2, 7}, {2.5f, 5.5f}, {3, 4}};
    for (const Sample& s : samples) EXPECT_NEAR(c(s.time), s.expected, 1e-4f) << "t=" << s.time;
    EXPECT_FLOAT_EQ(c.duration(), 3);
}

TEST(AnimationCurve, KeyAtAnExistingTimeReplacesIt) {
    AnimationCurve c = AnimationCurve::linear(0, 0, 1, 1);
    c.add_key({1, 5, 0, 0});
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c(1), 5);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve out_step{{0, 2, 0, inf}, {1, 8, 0, 0}};
    AnimationCurve in_step{{0, 2, 0, 0}, {1, 8, inf, 0}};
    for (const AnimationCurve* c : {&out_step, &in_step}) {
        EXPECT_FLOAT_EQ((*c)(0.99f), 2);
        EXPECT_FLOAT_EQ((*c)(1), 8);
    }
}

TEST(AnimationCurve, FewKeys) {
    EXPECT_EQ(AnimationCurve{}(0.5f), 0);
    AnimationCurve one{{0.3f, 7, 1, 1}};
    EXPECT_EQ(one(-5), 7);
    EXPECT_EQ(one(5), 7);
    EXPECT_EQ(one.duration(), 0);
}

TEST(AnimationCurve, PulseRisesToItsPeakAtTheHalfAndComesBack) {
    AnimationCurve p = AnimationCurve::pulse(0.16f, 1, 0.9f);
    EXPECT_FLOAT_EQ(p(0), 1);
    EXPECT_FLOAT_EQ(p(0.08f), 0.9f);
    EXPECT_FLOAT_EQ(p(0.16f), 1);
    EXPECT_NEAR(p(0.04f), 0.95f, 1e-5f);  // halfway in time is halfway in value on a zero-tangent ease
    EXPECT_GT(p(0.12f), 0.9f);
    EXPECT_LT(p(0.12f), 1);
}

}  // namespace
