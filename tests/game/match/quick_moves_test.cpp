// Quick moves: with the switch on, the only token that can move with the pending value moves by
// itself 0.4 s after it lights up, in a person's turn only; with the switch off, or with a choice
// to make, nothing moves by itself.
#include <gtest/gtest.h>

#include "../online/online_fixture.hpp"
#include "match_fixture.hpp"

namespace {

constexpr double kJustBefore = 0.4 - 0.03, kJustAfter = 0.06;

TEST(QuickMoves, TheOnlyMovableTokenMovesAfterFourTenthsOfASecondWithTheSwitchOn) {
    const struct {
        const char* name;
        int quick_moves;  // the stored switch; -1 leaves it unset
        int second_token_square;  // another YELLOW token's square; -1 leaves it in its base
        bool moves;
    } cases[] = {
        {"switch on, one movable token", 1, -1, true},
        {"switch off", 0, -1, false},
        {"switch never set", -1, -1, false},
        {"switch on, two movable tokens", 1, 20, false},
        {"switch on, the other token cannot move by 3", 1, 55, true},
    };
    for (const auto& c : cases) {
        match_testing::MatchFixture f;
        if (c.quick_moves >= 0) f.store.set_int("QuickMoves", c.quick_moves);
        f.start_match();
        f.put("YellowPin1", 10);
        if (c.second_token_square >= 0) f.put("YellowPin2", c.second_token_square);
        f.roll(3);
        ASSERT_TRUE(f.pin("YellowPin1").marker_shown()) << c.name;
        f.run(kJustBefore);
        EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, 10) << c.name << ": not before 0.4 s";
        f.run(kJustAfter);
        EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, c.moves ? 13 : 10) << c.name;
        f.run(1);
        EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, c.moves ? 13 : 10) << c.name << ": one move only";
        if (c.second_token_square >= 0) { EXPECT_EQ(f.pin("YellowPin2").PinFinalvalue, c.second_token_square) << c.name; }
    }
}

// A tap before the 0.4 s plays the value; the quick move scheduled for it does not play the next
// value early: that one gets its own full 0.4 s.
TEST(QuickMoves, ATapFirstLeavesTheNextValueItsOwnWait) {
    match_testing::MatchFixture f;
    f.store.set_int("QuickMoves", 1);
    f.start_match();
    f.put("YellowPin1", 10);
    f.roll(6);
    f.roll(3);  // record "630": the six is in play first
    ASSERT_TRUE(f.pin("YellowPin1").marker_shown());
    f.run(0.2);
    f.tap("YellowPin1");  // the six: 10 to 16 (the base tokens could leave too, so no quick move)
    f.run(0.2 + kJustAfter);
    EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, 16);
}

// The device's turn (RED in the match against the computer and in the online match) is played by
// the device alone, at its own pace; the person's turn in those matches gets quick moves.
template <class Fixture>
void only_the_persons_turn_gets_quick_moves(Fixture& f) {
    f.store.set_int("QuickMoves", 1);
    f.start_match();
    f.put("YellowPin1", 10);
    f.put("RedPin1", 10);
    f.roll(3);
    f.run(0.4 + kJustAfter);
    EXPECT_EQ(f.pin("YellowPin1").PinFinalvalue, 13) << "the person's turn";

    for (int i = 0; i < 600 && f.current() != "RED"; ++i) f.frames(1);
    ASSERT_EQ(f.current(), "RED");
    f.engine.random().clear_queue();
    f.engine.random().queue_float(1.0f);  // RED's next reaction, 9 s after its roll
    f.engine.random().queue_int(3);
    f.dice().OnMouseDownRed();
    f.run(0.5);
    ASSERT_TRUE(f.pin("RedPin1").marker_shown());
    f.run(1);
    EXPECT_EQ(f.pin("RedPin1").PinFinalvalue, 10) << "no quick move for the device";
}

TEST(QuickMoves, TheComputersTurnGetsNone) {
    match_testing::ComputerFixture f;
    only_the_persons_turn_gets_quick_moves(f);
}

TEST(QuickMoves, TheOnlineDevicesTurnGetsNone) {
    online_testing::OnlineFixture f;
    only_the_persons_turn_gets_quick_moves(f);
}

}  // namespace
