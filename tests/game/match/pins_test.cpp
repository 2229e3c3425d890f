// The token in the real "PlayerScene": leaving the base, the walk and its timing, overlaps (count
// labels, side by side on spread squares), captures and the walk back, the finish and the win.
#include "game/match/pins.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/gfx/particle_system.hpp"
#include "match_fixture.hpp"

using match_testing::MatchFixture;
using match_testing::Seating;

namespace {

engine::Vec3 square(MatchFixture& f, const std::string& token, int index) {
    return f.pin(token).Path->child(static_cast<std::size_t>(index))->transform().position();
}

// YELLOW rolls a value no token can play, so that the turn passes to the next seat.
void pass_yellows_turn(MatchFixture& f) {
    f.roll(2);
    f.run(2.6);
}

TEST(PinsLeaveBase, AnIdleSeatHoldingTheDieAfterLeavingTheBaseIsRolledFor) {
    MatchFixture f;
    f.start_match();
    // The last pending value is a six that takes a token out: nothing is left to play, the die
    // takes a tap and no arrow shows.
    f.store.set_string("DatabaseforDice", "006");
    game::Dice::DiceCurrentValue = 6;
    f.dice().PinActivateFunction();
    f.tap("YellowPin1");
    ASSERT_EQ(f.record(), "000");
    ASSERT_FALSE(f.active("Yellowhead"));
    f.engine.random().queue_int(3);
    f.run(9.8);
    EXPECT_EQ(f.engine.random().queued(), 1u);
    f.run(0.8);
    EXPECT_EQ(f.record(), "300");
    EXPECT_EQ(f.current(), "YELLOW");
}

TEST(PinsOverlap, ATokenPassingASpreadSquareLeavesTheRestingOneWhereItWas) {
    MatchFixture f;
    f.start_match();
    f.put("RedPin1", 34);
    f.put("YellowPin1", 5);
    engine::Vec3 spot = square(f, "RedPin1", 34);
    f.roll(4);
    f.tap("YellowPin1");
    f.run(1.0);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 9);
    EXPECT_EQ(f.pin("RedPin1").transform().position(), spot);
    EXPECT_FLOAT_EQ(f.pin("RedPin1").transform().local_scale().x, 1);
    EXPECT_EQ(f.pin("RedPin1").pinCollideCounter, 1);
}

TEST(PinsOverlap, OnASafeSquareThatIsNotSpreadBothStayInPlace) {
    MatchFixture f;
    f.start_match();
    f.put("GreenPin1", 47);  // GREEN's 47 is YELLOW's 8
    f.put("YellowPin1", 5);
    engine::Vec3 spot = square(f, "GreenPin1", 47);
    f.roll(3);
    f.tap("YellowPin1");
    f.run(1.0);
    EXPECT_EQ(f.pin("GreenPin1").transform().position(), spot) << "GREEN judges by its own index, 47";
    EXPECT_EQ(f.pin("YellowPin1").transform().position(), spot);
    EXPECT_FALSE(f.pin("GreenPin1").pinAtHome);
    EXPECT_EQ(f.pin("GreenPin1").PinText->text, "2");
}

TEST(PinsCapture, PassingOverAnOpponentCapturesNothing) {
    MatchFixture f(Seating{true, true, false, false});
    f.start_match();
    pass_yellows_turn(f);
    f.put("YellowPin1", 31);  // RED's 5
    f.put("RedPin1", 3);
    f.roll(4);
    f.tap("RedPin1");
    f.run(1.0);
    EXPECT_EQ(f.pin("RedPin1").PinCurrentNumber, 7);
    EXPECT_FALSE(f.pin("YellowPin1").pinAtHome);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 31);
    EXPECT_EQ(f.sounds("sfx/capture"), 0);
    f.run(2);
    EXPECT_EQ(f.current(), "YELLOW");
}

TEST(PinsFinish, TheFourthFinishedTokenPaysAtTheTapAndShowsTheWinningPanelThreeSecondsLater) {
    MatchFixture f;
    f.store.set_int("Coins", 1000);
    f.start_match();
    game::Dice::Yellowpincounter = 3;
    f.put("YellowPin1", 50);
    f.roll(6);
    f.roll(1);
    const double dt = 0.01;
    f.tap("YellowPin1", dt);
    EXPECT_EQ(game::Dice::Yellowpincounter, 4);
    EXPECT_EQ(f.store.get_int("Coins"), 1200);
    EXPECT_TRUE(f.active("ExtraTurn"));
    EXPECT_FALSE(f.active("AutoButtonPosition"));
    EXPECT_EQ(f.sounds("sfx/finish"), 1);
    f.frames(79, dt);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 55);
    f.frames(1, dt);  // 0.8 s: the sixth hop
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 56);
    f.frames(210, dt);  // 2.9 s
    EXPECT_FALSE(f.active("WinningPanel"));
    f.frames(10, dt);
    EXPECT_TRUE(f.active("WinningPanel"));
    EXPECT_EQ(f.obj("WinnerText").get<engine::Text>()->text, "YELLOW WINS");
    EXPECT_EQ(f.store.get_int("Coins"), 1200);

    // The match goes on under the panel; a later fourth finish of another colour pays nothing.
    game::Dice::Greenpincounter = 3;
    f.put("GreenPin1", 50);
    game::Dice::DiceCurrentValue = 6;
    f.pin("GreenPin1").show_marker(true);
    f.pin("GreenPin1").PinClick();
    EXPECT_EQ(game::Dice::Greenpincounter, 4);
    EXPECT_EQ(f.store.get_int("Coins"), 1200);
}

TEST(PinsFinish, TheWinNeverWrapsTheBalance) {
    MatchFixture f;
    f.store.set_int("Coins", std::numeric_limits<std::int32_t>::max() - 50);
    f.start_match();
    game::Dice::Bluepincounter = 3;
    game::Dice::DiceCurrentValue = 2;
    f.put("BluePin2", 54);
    f.pin("BluePin2").show_marker(true);
    f.pin("BluePin2").PinClick();
    EXPECT_EQ(f.store.get_int("Coins"), std::numeric_limits<std::int32_t>::max());
}

TEST(PinsMovable, FinishedTokensRefuseAndHideTheirMarker) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 56);
    f.pin("YellowPin1").show_marker(true);
    game::Dice::DiceCurrentValue = 1;
    EXPECT_FALSE(f.pin("YellowPin1").CheckPinisMoveable());
    EXPECT_FALSE(f.pin("YellowPin1").marker_shown());
    // A refusal for any other reason leaves the marker as it was.
    f.pin("YellowPin2").show_marker(true);
    game::Dice::DiceCurrentValue = 3;
    EXPECT_FALSE(f.pin("YellowPin2").CheckPinisMoveable());
    EXPECT_TRUE(f.pin("YellowPin2").marker_shown());
}

TEST(PinsMovable, AWalkingTokenIsJudgedFromWhereItsWalkEnds) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 49);
    f.roll(6);
    f.roll(3);
    f.tap("YellowPin1");  // walks to 55; a further 3 would end past the finish
    game::Pins& p = f.pin("YellowPin1");
    ASSERT_TRUE(p.walking());
    EXPECT_EQ(game::Dice::DiceCurrentValue, 3);
    EXPECT_FALSE(p.marker_shown());
    f.run(3);
    EXPECT_EQ(p.PinCurrentNumber, 55);
    EXPECT_EQ(p.PinFinalvalue, 55);
    EXPECT_EQ(f.current(), "GREEN") << "the three could not be played";
}

}  // namespace
