// The online token in the real "OnlinePlayer": a six out of the base, the finish and what is still
// movable near it, the win that pays at the tap and the loss, both freezing the match 3 s later,
// and a capture that leaves the timer running while the victim walks home.
#include "game/online/PinsOnline.hpp"

#include <gtest/gtest.h>

#include "online_fixture.hpp"

namespace {

using game::DiceOnline;
using online_testing::OnlineFixture;

class OnlinePins : public ::testing::Test, public OnlineFixture {};

TEST_F(OnlinePins, ASixTakesATokenOutOfTheBaseAndTheSeatRollsAgainAtOnce) {
    start_match();
    roll(6);
    for (const char* token : {"YellowPin1", "YellowPin2", "YellowPin3", "YellowPin4"})
        EXPECT_TRUE(pin(token).marker_shown()) << token;
    tap("YellowPin3");
    game::PinsOnline& p = pin("YellowPin3");
    EXPECT_FALSE(p.pinAtHome);
    EXPECT_EQ(p.PinCurrentNumber, 0);
    EXPECT_EQ(p.transform().position(), p.Path->child(0)->transform().position());
    EXPECT_FALSE(pin("YellowPin1").marker_shown());
    EXPECT_TRUE(DiceOnline::DiceClick);
    run(3);
    EXPECT_EQ(current(), "YELLOW") << "leaving the base starts no pass";

    roll(4);
    EXPECT_TRUE(p.marker_shown());
    tap("YellowPin3");
    run(0.7);
    EXPECT_EQ(p.PinCurrentNumber, 4) << "the walk starts from square 0";
}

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

TEST_F(OnlinePins, ACaptureLeavesTheTimerRunningAndTheVictimWalksHomeSquareBySquare) {
    start_match();
    put("YellowPin1", 10);
    const int spot = same_spot("RedPath", "YellowPath", 14);
    put("RedPin1", spot);
    frames(2);
    roll(4);
    tap("YellowPin1");
    run_until([this] { return pin("RedPin1").walking_home(); }, 1);
    const float timer = DiceOnline::timeLeft;
    EXPECT_LT(timer, 10 - 0.5f) << "the capture does not restart the timer";
    EXPECT_TRUE(DiceOnline::DiceClick) << "the capturing seat may roll at once";
    EXPECT_TRUE(game::PinsOnline::pinkilledExtraturn);

    // Hop by hop, one every 0.06 s, down to square 1, then into the base (the first hop, onto
    // its own square, came with the capture).
    EXPECT_EQ(pin("RedPin1").PinCurrentNumber, spot - 1);
    int last = pin("RedPin1").PinCurrentNumber, hops = 0;
    while (pin("RedPin1").walking_home()) {
        frames(1);
        if (pin("RedPin1").PinCurrentNumber != last) {
            EXPECT_EQ(pin("RedPin1").PinCurrentNumber, last - 1);
            last = pin("RedPin1").PinCurrentNumber;
            ++hops;
        }
    }
    EXPECT_EQ(hops, spot - 1);
    EXPECT_TRUE(pin("RedPin1").pinAtHome);
    EXPECT_EQ(pin("RedPin1").transform().position(), pin("RedPin1").homePositionsaver);
    run(1);
    EXPECT_EQ(current(), "YELLOW") << "the capturing seat keeps the turn";
    EXPECT_FALSE(game::PinsOnline::pinkilledExtraturn);
}

TEST_F(OnlinePins, TheVictimsReturnGivesTheCapturingSeatNoSecondRoll) {
    start_match();
    put("YellowPin1", 10);
    put("YellowPin2", 20);
    put("RedPin1", same_spot("RedPath", "YellowPath", 14));  // a long walk home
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
