// What the turn does the same way in the match modes that share its rule, run over each mode's
// real scene: a die value waiting for a lit token is played before the die rolls again.
#include <gtest/gtest.h>

#include <string>

#include "match_fixture.hpp"

namespace {

using match_testing::ComputerFixture;
using match_testing::MatchFixture;
using match_testing::Seating;

// The pass-and-play match of YELLOW and RED, so that the turn goes from YELLOW to RED as in the
// matches against the device.
class TwoSeatMatchFixture : public MatchFixture {
public:
    TwoSeatMatchFixture() : MatchFixture(Seating{true, true, false, false}) {}
};

// The square of `token`'s path that lies where square `index` of `other`'s path does.
template <class F>
int same_spot(F& f, const std::string& token, const std::string& other, int index) {
    const engine::Vec3 at = f.pin(other).Path->child(static_cast<std::size_t>(index))->transform().position();
    engine::GameObject* path = f.pin(token).Path;
    for (std::size_t i = 0; i < path->child_count(); ++i)
        if (path->child(i)->transform().position() == at) return static_cast<int>(i);
    ADD_FAILURE() << "no square of " << token << "'s path at square " << index << " of " << other << "'s";
    return -1;
}

// [SECTION] A value waiting for a lit token

template <class F>
class WaitingValue : public ::testing::Test {
protected:
    F f;
};
using RecordModes = ::testing::Types<TwoSeatMatchFixture, ComputerFixture>;
TYPED_TEST_SUITE(WaitingValue, RecordModes);

// A six takes a token out and a three waits: the die refuses until the three is played, and only
// the seat's own timeout plays it for the seat.
TYPED_TEST(WaitingValue, TheDieTakesNoTapAndOnlyTheTimeoutPlaysTheValue) {
    auto& f = this->f;
    f.start_match();
    f.roll(6);
    f.roll(3);
    f.tap("YellowPin1");  // out of the base with the six
    ASSERT_FALSE(f.pin("YellowPin1").pinAtHome);
    ASSERT_EQ(f.record(), "030");
    ASSERT_TRUE(f.pin("YellowPin1").marker_shown());
    EXPECT_FALSE(f.active("Yellowhead")) << "no arrow invites a roll";
    EXPECT_FALSE(f.dice().takes_roll());

    f.engine.random().queue_int(5);
    f.tap("Dice");
    f.run(0.6);
    EXPECT_EQ(f.engine.random().queued(), 1u) << "no roll was made";
    EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, 0) << "no token moved without a tap";
    EXPECT_EQ(f.record(), "030");

    // The tap out of the base restarted the countdown: ten seconds later the timeout plays the three.
    f.run(9.2);
    EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, 0);
    f.run(0.3);
    EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, 3);
    EXPECT_EQ(f.engine.random().queued(), 1u) << "and rolled nothing";
}

// A captured token back in its base while the seat still has a value to play: the capture's roll
// waits for the turn's end, and nothing invites it before.
TYPED_TEST(WaitingValue, ACapturedTokenHomeBeforeTheLastValueIsPlayedInvitesNoRoll) {
    auto& f = this->f;
    f.start_match();
    const int victim = 3;  // three hops home
    const int spot = same_spot(f, "YellowPin1", "RedPin1", victim);
    f.put("RedPin1", victim);
    f.put("YellowPin1", spot - 6);
    f.put("YellowPin2", 40);
    f.roll(6);
    f.roll(3);
    f.tap("YellowPin1");  // the six lands on RED's token
    f.run(1.5);
    ASSERT_TRUE(f.pin("RedPin1").pinAtHome);
    ASSERT_FALSE(f.pin("RedPin1").walking_home());
    ASSERT_EQ(f.record(), "030");
    EXPECT_FALSE(f.active("Yellowhead"));
    f.engine.random().queue_int(5);
    f.tap("Dice");
    f.run(0.6);
    EXPECT_EQ(f.engine.random().queued(), 1u) << "no roll was made";
    EXPECT_EQ(f.record(), "030");
    EXPECT_EQ(f.pin("YellowPin2").PinFinalvalue, 40);
}

}  // namespace
