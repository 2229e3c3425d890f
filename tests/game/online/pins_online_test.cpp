// The online token in the real "OnlinePlayer": a six out of the base, the finish and what is still
// movable near it, the win that pays at the tap and the loss, both freezing the match 3 s later,
// and a capture that leaves the timer running while the victim walks home.
#include "game/online/pins_online.hpp"

#include <gtest/gtest.h>

#include "online_fixture.hpp"

namespace {

using game::DiceOnline;
using online_testing::OnlineFixture;

class OnlinePins : public ::testing::Test, public OnlineFixture {};

TEST_F(OnlinePins, FromSquare50ASixFinishesFrom51ItDoesNotAndAFinishingTokenIsNeverOfferedAgain) {
    start_match();
    put("YellowPin1", 50);
    put("YellowPin2", 51);
    roll(6);
    EXPECT_TRUE(pin("YellowPin1").marker_shown());
    EXPECT_FALSE(pin("YellowPin2").marker_shown());
    tap("YellowPin1");
    EXPECT_EQ(DiceOnline::Yellowpincounter, 1) << "counted at the tap";
    EXPECT_TRUE(DiceOnline::DiceClick);

    // A roll during the finishing walk: the walking token already counts as finished.
    roll(1);
    EXPECT_FALSE(pin("YellowPin1").marker_shown());
    EXPECT_TRUE(pin("YellowPin2").marker_shown());
    run(1);
    EXPECT_EQ(pin("YellowPin1").PinCurrentNumber, 56);
    EXPECT_EQ(pin("YellowPin1").PinFinalvalue, 56);
}

TEST_F(OnlinePins, ThePersonsFourthFinishPaysAtTheTapAndTheWinningPanelFreezesTheMatchThreeSecondsLater) {
    start_match();
    DiceOnline::Yellowpincounter = 3;
    put("YellowPin1", 52);
    roll(4);
    tap("YellowPin1");
    EXPECT_EQ(coins(), 1234 + 500);
    const double tapped = engine.clock().real_time();
    const double shown_at = run_until([this] { return shown("WinningPanel"); }, 4);
    EXPECT_NEAR(shown_at - tapped, 3, 0.03);
    EXPECT_EQ(timescale(), 0);
    EXPECT_EQ(text("WinningPanel/WinnerText"), "YOU WIN");
    EXPECT_FALSE(shown("LosePanel"));
}

TEST_F(OnlinePins, TheOpponentsFourthFinishShowsTheLosePanelAndPaysNothing) {
    start_match();
    DiceOnline::Redpincounter = 3;
    put("RedPin2", 55);
    pass_to_red(9.0f);
    engine.random().queue_int(1);       // RED rolls 1 s after the pass
    engine.random().queue_float(9.0f);  // and taps 1 s after the roll
    const double tapped = run_until([this] { return DiceOnline::Redpincounter == 4; }, 5);
    const double shown_at = run_until([this] { return shown("LosePanel"); }, 4);
    EXPECT_NEAR(shown_at - tapped, 3, 0.03);
    EXPECT_EQ(timescale(), 0);
    EXPECT_EQ(coins(), 1234);
    EXPECT_FALSE(shown("WinningPanel"));
}

TEST_F(OnlinePins, OnceTheMatchIsDecidedALaterFourthFinishChangesNothing) {
    start_match();
    DiceOnline::Yellowpincounter = 4;  // the person has won
    DiceOnline::Redpincounter = 3;
    put("RedPin1", 55);
    pass_to_red(9.0f);
    engine.random().queue_int(1);
    engine.random().queue_float(9.0f);
    run_until([this] { return DiceOnline::Redpincounter == 4; }, 5);
    run(4);
    EXPECT_FALSE(shown("LosePanel"));
    EXPECT_EQ(coins(), 1234);
}

TEST_F(OnlinePins, TheVictimsReturnGivesTheCapturingSeatNoSecondRoll) {
    start_match();
    put("YellowPin1", 10);
    put("YellowPin2", 20);
    put("RedPin1", same_spot("RedPin1", "YellowPin1", 14));  // a long walk home
    frames(2);
    roll(4);
    tap("YellowPin1");
    run_until([this] { return pin("RedPin1").walking_home(); }, 1);
    roll(3);  // the roll the capture gave: YellowPin2 may move
    ASSERT_TRUE(pin("YellowPin2").marker_shown());
    run_until([this] { return !pin("RedPin1").walking_home(); }, 5);
    EXPECT_FALSE(DiceOnline::DiceClick) << "the seat must move the token it rolled for";
    tap("Dice");
    EXPECT_FALSE(rolling());
    EXPECT_TRUE(pin("YellowPin2").marker_shown());
}

}  // namespace
