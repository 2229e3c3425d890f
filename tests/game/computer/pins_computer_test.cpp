// The computer match's tokens in the real "ComputerPlay": the person's win and the computer's, both
// freezing the match, and captures by either seat, which leave the turn timer running.
#include "game/computer/pins_computer.hpp"

#include <gtest/gtest.h>

#include "../match/match_fixture.hpp"

using game::DiceComputer;
using match_testing::ComputerFixture;

namespace {

TEST(PinsComputerEnd, TheFourthFinishEndsTheMatchThreeSecondsLaterWithTimeStopped) {
    const struct {
        const char* token;
        int* counter;
        const char* panel;
        const char* other_panel;
        int coins;
    } cases[] = {
        {"YellowPin1", &DiceComputer::Yellowpincounter, "WinningPanel", "LosePanel", 1300},
        {"RedPin1", &DiceComputer::Redpincounter, "LosePanel", "WinningPanel", 1000},
    };
    for (const auto& c : cases) {
        ComputerFixture f;
        f.store.set_int("Coins", 1000);
        f.start_match();
        *c.counter = 3;
        f.put(c.token, 50);
        DiceComputer::DiceCurrentValue = 6;
        f.pin(c.token).show_marker(true);
        f.pin(c.token).PinClick();
        EXPECT_EQ(*c.counter, 4) << c.token;
        EXPECT_EQ(f.store.get_int("Coins"), c.coins) << c.token << ": paid at the tap, or nothing";
        f.run(2.95);
        EXPECT_FALSE(f.active(c.panel)) << c.token;
        EXPECT_EQ(f.engine.clock().time_scale(), 1.0);
        f.run(0.1);
        EXPECT_TRUE(f.active(c.panel)) << c.token;
        EXPECT_FALSE(f.active(c.other_panel)) << c.token;
        EXPECT_EQ(f.engine.clock().time_scale(), 0.0) << "the board, the timer and the computer stop";
        EXPECT_EQ(f.store.get_int("Coins"), c.coins);
        f.engine.clock().set_time_scale(1);
    }
}

TEST(PinsComputerCapture, TheComputersCaptureKeepsItsTurn) {
    ComputerFixture f;
    f.start_match();
    f.roll(2);                            // nobody out: the turn passes to RED
    f.engine.random().queue_float(9.0f);  // the computer's reaction to its turn
    for (int i = 0; i < 600 && f.current() != "RED"; ++i) f.frames(1);
    f.put("YellowPin1", 30);  // RED's 4
    f.put("RedPin1", 1);
    f.engine.random().queue_int(3);       // its roll
    f.engine.random().queue_float(9.0f);  // its reaction to the roll
    f.engine.random().queue_int(0);       // its choice: its only token out
    f.engine.random().queue_float(9.0f);  // its reaction after the tap
    for (int i = 0; i < 900 && !f.pin("YellowPin1").pinAtHome; ++i) f.frames(1);
    ASSERT_TRUE(f.pin("YellowPin1").pinAtHome) << "captured";
    EXPECT_EQ(f.pin("RedPin1").PinCurrentNumber, 4);
    f.engine.random().queue_int(5);  // the roll of its kept turn, once the captured token is home
    f.run(3);
    EXPECT_FALSE(f.pin("YellowPin1").walking_home());
    EXPECT_EQ(f.current(), "RED") << "the seat that captured keeps the turn";
    EXPECT_EQ(f.engine.random().queued(), 0u) << "and rolls again";
}

}  // namespace
