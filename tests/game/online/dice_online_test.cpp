// The online turn controller in the real "OnlinePlayer": each roll used at once with no three-sixes
// rule, the extra rolls (a six, a capture, a token out of the base or into the finish) against the
// pass 1.5 s after any other move, the device's reaction and choice, the person's timeout, the
// input blocker over RED's turn, and the match standing still while the connection is gone.
#include "game/online/dice_online.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "online_fixture.hpp"

namespace {

using game::DiceOnline;
using online_testing::OnlineFixture;

class OnlineDice : public ::testing::Test, public OnlineFixture {};

// The reset every mode makes is tested over all three (SceneStart); here the two seats' board.
TEST_F(OnlineDice, TheMatchStartsWithBothSeatsTokensAndTheBlockerOff) {
    start_match();
    EXPECT_FALSE(shown("DontClickPanel"));
    for (const char* token : {"YellowPin1", "YellowPin4", "RedPin1", "RedPin4"}) EXPECT_TRUE(shown(token)) << token;
}

TEST_F(OnlineDice, FourSixesWithNothingToMoveForfeitNothingAndTheRecordKeepsTheFirstThree) {
    start_match();
    for (auto [token, square] : {std::pair{"YellowPin1", 51}, {"YellowPin2", 52}, {"YellowPin3", 53}, {"YellowPin4", 54}})
        put(token, square);  // a six moves none of them
    for (int i = 0; i < 4; ++i) engine.random().queue_int(6);
    tap("Dice");
    for (int six = 2; six <= 4; ++six) {
        SCOPED_TRACE(six);
        // The seat rolls again 1.5 s later; its timer was set to 0, so the die rolls by itself.
        const double rolled = run_until([this] { return !rolling(); });
        const double again = run_until([this] { return rolling(); });
        EXPECT_NEAR(again - rolled, 1.5, 0.02);
    }
    run_until([this] { return !rolling(); });
    EXPECT_EQ(current(), "YELLOW");
    EXPECT_EQ(record(), "666");
    for (const char* slot : {"DiceImage1", "DiceImage2", "DiceImage3"}) {
        EXPECT_TRUE(shown(slot)) << slot;
        EXPECT_EQ(picture(slot), "dice/6") << slot;
    }
    EXPECT_FALSE(shown("QuickPanel")) << "no \"6-6-6 Turn Missed\" here";
    EXPECT_EQ(engine.random().queued(), 0u);
}

TEST_F(OnlineDice, ASixACaptureAndATokenOutOrHomeRollAgainAndAnyOtherMovePassesOneAndAHalfSecondsAfterTheTap) {
    struct Case {
        const char* name;
        std::function<void(OnlineFixture&)> setup;  // YellowPin1 is the token tapped
        int value;
        bool rolls_at_once;  // the die is given back by the tap or the end of its walk
        bool passes;         // the turn is RED's 1.5 s after the tap
    };
    const Case cases[] = {
        {"a move of 3", [](OnlineFixture& f) { f.put("YellowPin1", 5); }, 3, false, true},
        {"a move of 6", [](OnlineFixture& f) { f.put("YellowPin1", 5); }, 6, false, false},
        {"out of the base", [](OnlineFixture&) {}, 6, true, false},
        {"into the finish", [](OnlineFixture& f) { f.put("YellowPin1", 51); }, 5, true, false},
        {"a capture", [](OnlineFixture& f) {
             f.put("YellowPin1", 10);
             f.put("RedPin1", f.same_spot("RedPin1", "YellowPin1", 14));
         }, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_match();
        c.setup(*this);
        frames(2);  // overlaps settle
        roll(c.value);
        ASSERT_TRUE(pin("YellowPin1").marker_shown());
        tap("YellowPin1");
        const double tapped = engine.clock().real_time();
        run(1.0);  // the longest walk (6 squares) is over
        EXPECT_EQ(DiceOnline::DiceClick, c.rolls_at_once);
        run(tapped + 1.48 - engine.clock().real_time());
        EXPECT_EQ(current(), "YELLOW");
        run(0.04);
        EXPECT_EQ(current(), c.passes ? "RED" : "YELLOW");
        EXPECT_TRUE(DiceOnline::DiceClick) << "the seat in turn may roll";
        EXPECT_EQ(shown("DontClickPanel"), c.passes);
    }
}

TEST_F(OnlineDice, TheDeviceActsBetweenOneAndSixSecondsAfterItsTimerRestarts) {
    for (float threshold : {9.0f, 4.0f}) {
        SCOPED_TRACE(threshold);
        start_match();
        const double passed = pass_to_red(threshold);
        engine.random().queue_int(2);  // RED's roll: nothing to move
        const double acts = run_until([this] { return rolling(); }, 8);
        EXPECT_NEAR(acts - passed, 10 - threshold, 0.04);
    }
}

TEST_F(OnlineDice, TheDeviceTapsTheHighlightedTokenItsDrawPicks) {
    struct Case {
        int index;
        const char* moved;
    };
    for (Case c : {Case{0, "RedPin1"}, Case{1, "RedPin2"}, Case{2, "RedPin4"}}) {
        SCOPED_TRACE(c.index);
        start_match();
        put("RedPin1", 4);
        put("RedPin2", 20);
        put("RedPin4", 30);  // RedPin3 stays in its base: a 3 moves three tokens
        pass_to_red(9.0f);
        engine.random().queue_int(3);       // the roll, 1 s after the pass
        engine.random().queue_float(8.0f);  // the threshold drawn when the roll restarts the timer
        engine.random().queue_int(c.index);
        run_until([this] { return rolling(); });
        run_until([this] { return !rolling(); });
        ASSERT_EQ(dice().countertotalvaluesblink, 3);
        const double lit = engine.clock().real_time();
        run_until([this] { return !pin("RedPin1").marker_shown(); });
        EXPECT_NEAR(engine.clock().real_time() - lit, 2.0, 0.04);
        for (const char* token : {"RedPin1", "RedPin2", "RedPin4"})
            EXPECT_EQ(pin(token).PinFinalvalue != 4 && pin(token).PinFinalvalue != 20 && pin(token).PinFinalvalue != 30,
                      std::string(token) == c.moved)
                << token;
    }
}

// Unlike the computer, which waits for its captured token to come home, the device rolls again
// at once: the online capture itself gives the roll back.
TEST_F(OnlineDice, AfterItsCaptureTheDeviceRollsWhileTheCapturedTokenWalksHome) {
    start_match();
    pass_to_red(9.0f);
    put("YellowPin1", 40);  // a long walk home
    put("RedPin1", same_spot("RedPin1", "YellowPin1", 40) - 3);
    engine.random().queue_int(3);       // the device's roll
    engine.random().queue_float(9.0f);  // its reaction to the roll
    engine.random().queue_int(0);       // its choice: its only token out
    run_until([this] { return pin("YellowPin1").walking_home(); }, 5);
    engine.random().queue_int(2);
    run_until([this] { return rolling(); }, 0.1);
    EXPECT_TRUE(pin("YellowPin1").walking_home());
}

TEST_F(OnlineDice, DuringRedsTurnThePersonsTapsReachNothingOfTheBoard) {
    start_match();
    pass_to_red(1.0f);  // RED waits 9 s before it rolls
    EXPECT_TRUE(shown("DontClickPanel"));
    tap("Dice");
    dice().OnMouseDown();  // the die's own tap, in RED's turn
    EXPECT_FALSE(rolling());
    EXPECT_FALSE(dice().autodice);
    // The furniture over the board stays usable.
    tap("PauseButton");
    EXPECT_TRUE(shown("QuitPanel"));
    tap("QuitPanel/Frame/Resume");

    // OnMouseDownRed does nothing while the die is rolling.
    engine.random().queue_int(2);
    dice().OnMouseDownRed();
    EXPECT_TRUE(rolling());
    EXPECT_FALSE(DiceOnline::DiceClick);
    dice().OnMouseDownRed();
    run(0.5);
    EXPECT_EQ(engine.random().queued(), 0u) << "one roll, one draw";
}

TEST_F(OnlineDice, TheDieTakesNoSecondRollWhileItRolls) {
    start_match();
    engine.random().queue_int(2);
    engine.random().queue_int(5);
    tap("Dice");
    DiceOnline::DiceClick = true;  // as something giving the die back mid-roll would
    tap("Dice");
    dice().OnMouseDownRed();
    run(0.5);
    EXPECT_EQ(engine.random().queued(), 1u) << "one roll, one draw";
    EXPECT_EQ(record(), "200");
}

TEST_F(OnlineDice, ACaptureMadeWithTheRollAnEarlierCaptureGaveKeepsTheSeatAgain) {
    // The second capture comes before the first one's pass: that pass, which finds the seat has
    // rolled since, leaves the flag to the pass of the second move.
    start_match();
    put("YellowPin1", 11);
    put("RedPin1", same_spot("RedPin1", "YellowPin1", 14));
    put("YellowPin2", 30);
    put("RedPin2", same_spot("RedPin1", "YellowPin1", 31));
    frames(2);
    roll(3);
    tap("YellowPin1");
    run_until([this] { return pin("RedPin1").walking_home(); }, 1);
    ASSERT_TRUE(dice().takes_roll());
    roll(1);
    tap("YellowPin2");
    run_until([this] { return pin("RedPin2").walking_home(); }, 1);
    run(2);  // both passes are over
    EXPECT_EQ(current(), "YELLOW");
    EXPECT_TRUE(dice().takes_roll()) << "the second capture's roll";
    roll(2);
    ASSERT_TRUE(pin("YellowPin2").marker_shown());
    tap("YellowPin2");
    EXPECT_FALSE(dice().takes_roll());
    run(1.6);
    EXPECT_EQ(current(), "RED") << "then the turn moves on";
}

TEST_F(OnlineDice, WithoutTheConnectionTheWalkTheTimerAndTheDeviceStandStillAndGoOnWhereTheyStood) {
    start_match();
    put("YellowPin1", 5);
    roll(5);
    tap("YellowPin1");
    run(0.3);  // two squares walked
    platform.online = false;
    frames(1);
    const int square = pin("YellowPin1").PinCurrentNumber;
    const float timer = DiceOnline::timeLeft;
    run(20);
    EXPECT_EQ(pin("YellowPin1").PinCurrentNumber, square);
    EXPECT_EQ(DiceOnline::timeLeft, timer);
    EXPECT_EQ(current(), "YELLOW");
    platform.online = true;
    engine.random().queue_float(9.0f);
    frames(1);
    // 1.5 s of game time after the tap, of which 0.3 s had passed.
    run(1.2 - 0.05);
    EXPECT_EQ(pin("YellowPin1").PinCurrentNumber, 10);
    EXPECT_EQ(current(), "YELLOW");
    const double passed = run_until([this] { return current() == "RED"; }, 1);

    // RED's reaction, 1 s of game time after the pass, waits out a drop as well.
    run(0.5);
    platform.online = false;
    run(5);
    EXPECT_FALSE(rolling());
    platform.online = true;
    engine.random().queue_int(2);
    const double rolled = run_until([this] { return rolling(); }, 2);
    EXPECT_NEAR(rolled - passed, 6.0, 0.05);
}

}  // namespace
