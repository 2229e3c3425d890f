// The computer's turn controller in the real "ComputerPlay": the computer's reaction on both sides
// of its threshold, its random choice, the person's timeout, the die in the computer's turn, three
// sixes, the input blocker and the pass's real-time wait.
#include "game/computer/dice_computer.hpp"

#include <gtest/gtest.h>

#include "../match/match_fixture.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/rect_transform.hpp"

using match_testing::ComputerFixture;
using game::DiceComputer;

namespace {

// YELLOW rolls a value nobody can play; the turn passes to RED. Returns when RED's turn began,
// with `threshold` queued for the computer's reaction.
void pass_to_red(ComputerFixture& f, float threshold) {
    f.roll(2);
    f.engine.random().queue_float(threshold);
    for (int i = 0; i < 600 && f.current() != "RED"; ++i) f.frames(1);
    ASSERT_EQ(f.current(), "RED");
}

// How long after RED's turn began the computer's roll starts.
TEST(DiceComputerPlay, TheComputerActsOneToOneAndAHalfSecondsAfterItsTimerRestarts) {
    const struct {
        float threshold;
        double acts_after;
    } cases[] = {{9.0f, 1.0}, {8.5f, 1.5}, {8.75f, 1.25}};
    for (const auto& c : cases) {
        ComputerFixture f;
        f.start_match();
        pass_to_red(f, c.threshold);
        f.run(c.acts_after - 0.03);
        EXPECT_TRUE(DiceComputer::DiceClick) << c.threshold << ": no roll yet";
        EXPECT_FLOAT_EQ(f.dice().temp_red_timer_for_run, c.threshold);
        f.run(0.06);
        EXPECT_FALSE(DiceComputer::DiceClick) << c.threshold << ": the computer rolls";
    }
}

TEST(DiceComputerPlay, TheComputerChoosesAmongItsHighlightedTokensByTheQueuedDraw) {
    const struct {
        int draw;
        const char* moved;
        const char* stays;
    } cases[] = {{0, "RedPin1", "RedPin2"}, {1, "RedPin2", "RedPin1"}};
    for (const auto& c : cases) {
        ComputerFixture f;
        f.start_match();
        f.put("RedPin1", 10);
        f.put("RedPin2", 20);
        pass_to_red(f, 9.0f);
        f.engine.random().queue_int(3);       // the computer's roll
        f.engine.random().queue_float(9.0f);  // its next reaction
        f.engine.random().queue_int(c.draw);  // its choice
        f.run(2.7);
        EXPECT_EQ(f.pin(c.moved).PinFinalvalue, std::string(c.moved) == "RedPin1" ? 13 : 23) << c.draw;
        EXPECT_EQ(f.pin(c.stays).PinFinalvalue, std::string(c.stays) == "RedPin1" ? 10 : 20) << c.draw;
        EXPECT_EQ(f.engine.random().queued(), 0u);
    }
}

TEST(DiceComputerPlay, AfterItsCaptureTheComputerRollsOnceTheCapturedTokenIsHome) {
    ComputerFixture f;
    f.start_match();
    pass_to_red(f, 9.0f);
    f.put("YellowPin1", 40);  // RED's 14: 2.4 s of walk home
    f.put("RedPin1", 11);
    f.engine.random().queue_int(3);       // the computer's roll
    f.engine.random().queue_float(9.0f);  // its next reaction
    f.engine.random().queue_int(0);       // its choice: the one highlighted token
    auto& victim = f.pin("YellowPin1");
    for (int i = 0; i < 300 && !victim.walking_home(); ++i) f.frames(1);
    ASSERT_TRUE(victim.walking_home());
    auto* tumble = f.obj("Dice").get<engine::Animator>();
    f.engine.random().queue_int(5);
    f.engine.random().queue_float(9.0f);
    while (victim.walking_home()) {
        ASSERT_FALSE(tumble->enabled()) << "the computer rolled while the captured token walked home";
        f.frames(1);
    }
    f.frames(2);
    EXPECT_TRUE(tumble->enabled()) << "then it rolls at once";
}

TEST(DiceComputerPlay, TheDieAndTheTokensTakeNoTapOfThePersonInTheComputersTurn) {
    ComputerFixture f;
    f.start_match();
    EXPECT_FALSE(f.active("DontClickPanel")) << "YELLOW begins";
    f.put("RedPin1", 10);
    pass_to_red(f, 8.5f);
    EXPECT_TRUE(f.active("DontClickPanel"));
    f.tap("Dice");
    f.dice().OnMouseDown();  // even a tap that got through
    EXPECT_TRUE(DiceComputer::DiceClick) << "no roll for the person in RED's turn";

    f.engine.random().queue_int(3);
    f.engine.random().queue_float(8.5f);
    f.run(2.1);  // the computer's roll, its tokens lit
    ASSERT_TRUE(f.pin("RedPin1").marker_shown());
    f.tap("RedPin1");
    EXPECT_EQ(f.pin("RedPin1").PinFinalvalue, 10) << "the blocker took the tap";
    f.run(3);
    EXPECT_EQ(f.pin("RedPin1").PinCurrentNumber, 13) << "the computer moved it itself";
    EXPECT_EQ(f.current(), "YELLOW");
    EXPECT_FALSE(f.active("DontClickPanel"));
}

TEST(DiceComputerPlay, ThreeSixesOfTheComputerMissItsTurn) {
    ComputerFixture f;
    f.start_match();
    pass_to_red(f, 9.0f);
    for (int i = 0; i < 3; ++i) {
        f.engine.random().queue_int(6);
        f.engine.random().queue_float(9.0f);
    }
    for (int i = 0; i < 300 && !f.active("QuickPanel"); ++i) f.frames(1);
    ASSERT_TRUE(f.active("QuickPanel"));
    EXPECT_EQ(f.obj("QuickPanel").child(std::size_t{0})->get<engine::Text>()->text, "6-6-6 Turn Missed");
    EXPECT_EQ(f.record(), "000");
    f.run(0.75);
    EXPECT_EQ(f.current(), "RED");
    f.run(0.1);  // the pass's 0.8 s
    EXPECT_EQ(f.current(), "YELLOW");
    EXPECT_TRUE(f.active("QuickPanel")) << "the message stays 1.5 s";
    f.run(0.7);
    EXPECT_FALSE(f.active("QuickPanel"));
    for (const char* token : {"RedPin1", "RedPin2", "RedPin3", "RedPin4"}) EXPECT_TRUE(f.pin(token).pinAtHome);
}

TEST(DiceComputerPass, ThePassWaitsZeroPointEightSecondsOfRealTimeEvenWithGameTimeStopped) {
    ComputerFixture f;
    f.start_match();
    f.roll(2);
    f.run(1.0);  // the check a second after the roll starts the pass
    f.engine.clock().set_time_scale(0);
    f.run(0.75);
    EXPECT_EQ(f.current(), "YELLOW");
    f.run(0.1);
    EXPECT_EQ(f.current(), "RED");
    EXPECT_TRUE(f.active("Redhead"));
    EXPECT_FALSE(f.active("Yellowhead"));
    EXPECT_EQ(f.obj("Dice").transform().position(), (engine::Vec3{1.4f, 5.5f, 0}));
    EXPECT_FLOAT_EQ(DiceComputer::timeLeft, 10) << "frozen at its restart";
    f.run(5);
    EXPECT_TRUE(DiceComputer::DiceClick) << "the computer waits while game time stands still";
}

}  // namespace
