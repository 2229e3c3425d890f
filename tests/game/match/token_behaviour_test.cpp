// What a token does the same way in every match mode, run over each mode's real scene and token
// class: leaving the base, the walk and its timing, the overlap count, making room on a spread
// square, and a capture with the walk back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/particle_system.hpp"
#include "game/online/online_fixture.hpp"
#include "match_fixture.hpp"

namespace {

template <class F>
class Token : public ::testing::Test {
protected:
    F f;
};
using Modes = ::testing::Types<match_testing::MatchFixture, match_testing::ComputerFixture, online_testing::OnlineFixture>;
TYPED_TEST_SUITE(Token, Modes);

template <class F>
engine::Vec3 square(F& f, const std::string& token, int index) {
    return f.pin(token).Path->child(static_cast<std::size_t>(index))->transform().position();
}

TYPED_TEST(Token, LeaveBaseASixPutsTheTokenOnSquareZeroAndTheSeatRollsAgain) {
    auto& f = this->f;
    f.start_match();
    f.roll(6);
    if constexpr (TypeParam::kRollsWaitInTheRecord) {
        EXPECT_FALSE(f.pin("YellowPin3").marker_shown()) << "a six rolls again before anything moves";
        f.roll(4);
    }
    EXPECT_TRUE(f.pin("YellowPin3").marker_shown());
    f.tap("YellowPin3");
    auto& p = f.pin("YellowPin3");
    EXPECT_FALSE(p.pinAtHome);
    EXPECT_EQ(p.PinCurrentNumber, 0);
    EXPECT_EQ(p.transform().position(), square(f, "YellowPin3", 0));
    EXPECT_TRUE(p.PinisMoving) << "marked as moving until its first walk ends";
    EXPECT_FALSE(f.pin("YellowPin1").marker_shown()) << "every marker goes out";
    EXPECT_TRUE(f.fields().DiceClick) << "the six gave the die back";
    if constexpr (TypeParam::kRollsWaitInTheRecord) {
        EXPECT_FALSE(f.dice().takes_roll()) << "but the pending four is played first";
        EXPECT_FALSE(f.active("Yellowhead"));
        EXPECT_EQ(f.record(), "040");
        EXPECT_EQ(f.fields().DiceCurrentValue, 4);
    } else {
        EXPECT_TRUE(f.dice().takes_roll()) << "the seat rolls again at once";
        f.run(3);
        EXPECT_EQ(f.current(), "YELLOW") << "leaving the base starts no pass";
        f.roll(4);
        EXPECT_TRUE(p.marker_shown());
    }

    f.tap("YellowPin3");
    EXPECT_EQ(p.PinCurrentNumber, 1) << "the walk starts from square 0";
    f.run(0.7);
    EXPECT_EQ(p.PinCurrentNumber, 4);
    EXPECT_FALSE(p.PinisMoving);
}


TYPED_TEST(Token, WalkOneSquareEveryZeroPointOneSixSecondsOfGameTime) {
    auto& f = this->f;
    f.start_match();
    f.put("YellowPin1", 5);
    f.roll(3);
    const double dt = 0.01;
    f.tap("YellowPin1", dt);
    auto& p = f.pin("YellowPin1");
    EXPECT_EQ(p.PinCurrentNumber, 6) << "the first step at once";
    EXPECT_EQ(p.transform().position(), square(f, "YellowPin1", 6));
    f.frames(7, dt);
    EXPECT_FLOAT_EQ(p.transform().local_scale().x, 1);
    f.frames(1, dt);  // 0.08 s: the step's pulse
    EXPECT_FLOAT_EQ(p.transform().local_scale().x, 0.9f);
    f.frames(7, dt);
    EXPECT_EQ(p.PinCurrentNumber, 6);
    f.frames(1, dt);  // 0.16 s
    EXPECT_EQ(p.PinCurrentNumber, 7);
    f.frames(15, dt);
    EXPECT_EQ(p.PinCurrentNumber, 7);
    f.frames(1, dt);
    EXPECT_EQ(p.PinCurrentNumber, 8);
    f.frames(16, dt);
    EXPECT_EQ(p.PinCurrentNumber, 8) << "the walk stops on its end square";
    EXPECT_FALSE(p.PinisMoving);
    EXPECT_EQ(f.sounds("sfx/step"), 4) << "the tap's step sound and one per hop";
}


TYPED_TEST(Token, OverlapTwoTokensOfOneColourShowTheirCount) {
    auto& f = this->f;
    f.start_match();
    f.put("YellowPin1", 10);
    f.put("YellowPin2", 16);
    f.roll(6);
    if constexpr (TypeParam::kRollsWaitInTheRecord) f.roll(2);
    f.tap("YellowPin1");
    f.run(1.0);
    EXPECT_EQ(f.pin("YellowPin1").PinText->text, "2");
    EXPECT_EQ(f.pin("YellowPin2").PinText->text, "2");
    EXPECT_EQ(f.pin("YellowPin1").pinCollideCounter, 2);
    if constexpr (!TypeParam::kRollsWaitInTheRecord) {
        f.run(0.6);  // the six's pass gives the seat its next roll
        f.roll(2);
    }
    f.tap("YellowPin2");  // the one drawn on top leaves with the two
    f.run(0.5);
    EXPECT_EQ(f.pin("YellowPin1").PinText->text, "");
    EXPECT_EQ(f.pin("YellowPin2").PinText->text, "");
    EXPECT_EQ(f.pin("YellowPin1").pinCollideCounter, 1);
}


TYPED_TEST(Token, OverlapARestingTokenMakesRoomOnASpreadSquareAndBothStay) {
    auto& f = this->f;
    f.start_match();
    f.put("RedPin1", 34);    // RED's 34 is YELLOW's 8: a spread square for both
    f.put("YellowPin1", 5);
    engine::Vec3 spot = square(f, "YellowPin1", 8);
    ASSERT_EQ(spot, square(f, "RedPin1", 34));
    f.roll(3);
    f.tap("YellowPin1");
    f.run(1.0);
    auto& red = f.pin("RedPin1");
    auto& yellow = f.pin("YellowPin1");
    const game::SpreadLayout spread = red.spread();
    EXPECT_NEAR(red.transform().position().x, spot.x - spread.shift, 1e-5);
    EXPECT_EQ(yellow.transform().position(), spot);
    EXPECT_FLOAT_EQ(red.transform().local_scale().x, spread.scale);
    EXPECT_FLOAT_EQ(yellow.transform().local_scale().x, spread.scale);
    EXPECT_FALSE(red.pinAtHome);
    EXPECT_EQ(red.PinCurrentNumber, 34);
    EXPECT_EQ(f.sounds("sfx/capture"), 0);
}


TYPED_TEST(Token, OverlapATokenMovedAsideStaysOnItsOwnSquareAndOutOfTheNext) {
    auto& f = this->f;
    f.start_match();
    f.put("RedPin1", 34);     // YELLOW's 8
    f.put("YellowPin2", 9);   // alone on the square beside it, on the side the red token moves to
    f.put("YellowPin1", 5);
    engine::Vec3 spot = square(f, "RedPin1", 34);
    engine::Vec3 beside = square(f, "YellowPin2", 9);
    ASSERT_LT(beside.x, spot.x);
    f.roll(3);
    f.tap("YellowPin1");
    f.run(1.5);
    auto& red = f.pin("RedPin1");
    ASSERT_LT(red.transform().position().x, spot.x) << "it moved aside";
    EXPECT_FALSE(red.pinAtHome);
    EXPECT_EQ(f.pin("YellowPin2").pinCollideCounter, 1) << "the neighbour stands alone";
    EXPECT_EQ(f.pin("YellowPin2").PinText->text, "");
    EXPECT_EQ(red.pinCollideCounter, 2) << "the red token meets only the token it made room for";
    EXPECT_EQ(f.pin("YellowPin2").transform().position(), beside);
    EXPECT_EQ(f.sounds("sfx/capture"), 0);
}

TYPED_TEST(Token, CaptureRestingOnAnOpponentSendsItHomeSquareBySquareAndKeepsTheTurn) {
    auto& f = this->f;
    f.start_match();
    f.put("RedPin1", 30);    // YELLOW's 4, no safe square
    f.put("YellowPin1", 1);
    ASSERT_EQ(square(f, "RedPin1", 30), square(f, "YellowPin1", 4));
    f.roll(3);
    f.tap("YellowPin1");

    // Up to the capture, at the end of the capturer's walk.
    auto& victim = f.pin("RedPin1");
    const double dt = 0.01;
    double before = 0;
    for (; !victim.walking_home() && before < 1; before += dt) f.frames(1, dt);
    ASSERT_TRUE(victim.walking_home());
    EXPECT_TRUE(f.fields().DiceClick) << "the capture gives the die back";
    EXPECT_TRUE(f.fields().pinkilledExtraturn);
    if constexpr (TypeParam::kCaptureRestartsTheTimer) {
        EXPECT_NEAR(f.dice().turn_timer(), 10, 0.02) << "the capture restarts the turn timer";
    } else {
        EXPECT_LT(f.dice().turn_timer(), 9.6f) << "the timer runs on from the capturing tap";
    }

    const auto walk = f.follow_walk_back("RedPin1", "Yellowhead");
    std::vector<int> expected;
    for (int i = 30; i >= 1; --i) expected.push_back(i);
    EXPECT_EQ(walk.squares, expected);
    EXPECT_EQ(victim.transform().position(), victim.homePositionsaver);
    EXPECT_EQ(victim.PinCurrentNumber, 0);
    EXPECT_EQ(victim.PinFinalvalue, 0);
    EXPECT_NEAR(before + walk.seconds, 0.48 + 1.8, 0.1) << "the capturer's walk, then 30 hops of 0.06 s";
    // The online seat's arrow stays shown through its turn; the others invite the roll back only
    // once the captured token is home.
    if constexpr (TypeParam::kRollsWaitInTheRecord) {
        EXPECT_FALSE(walk.head_shown) << "no roll is invited before the captured token is home";
    }
    EXPECT_EQ(f.sounds("sfx/capture"), 1) << "one capture, however many overlap reports";
    EXPECT_EQ(f.obj("explosion").template require<engine::ParticleSystem>().play_count(), 1);

    EXPECT_EQ(f.current(), "YELLOW");
    EXPECT_TRUE(f.active("Yellowhead"));
    EXPECT_TRUE(f.dice().takes_roll());
    f.run(3);
    EXPECT_EQ(f.current(), "YELLOW") << "the seat that captured keeps the turn";
    EXPECT_FALSE(f.fields().pinkilledExtraturn);
}

// In the modes whose rolls wait in the record (the online match gives a finish's roll at once).
// A capture and a finish in one turn: the finish's pass keeps the seat first, and the capture's
// flag is left for the pass at the end of the kept turn, long after the captured token came home.
// That pass keeps the seat again, and the seat must get the die from it.
template <class F>
class RecordToken : public Token<F> {};
using RecordModes = ::testing::Types<match_testing::MatchFixture, match_testing::ComputerFixture>;
TYPED_TEST_SUITE(RecordToken, RecordModes);

TYPED_TEST(RecordToken, CaptureAndFinishInOneTurnGiveTwoKeptTurnsEachWithTheDie) {
    auto& f = this->f;
    f.start_match();
    f.put("RedPin1", 30);  // YELLOW's 4, no safe square
    f.put("YellowPin1", 1);
    f.put("YellowPin2", 50);
    f.roll(6);
    f.roll(3);
    f.tap("YellowPin2");  // the six finishes
    f.tap("YellowPin1");  // the three captures
    f.run(3);
    ASSERT_TRUE(f.pin("RedPin1").pinAtHome);
    ASSERT_FALSE(f.pin("RedPin1").walking_home());
    for (const char* kept : {"the finish", "the capture"}) {
        EXPECT_EQ(f.current(), "YELLOW") << kept;
        EXPECT_TRUE(f.active("Yellowhead")) << kept;
        ASSERT_TRUE(f.dice().takes_roll()) << kept << " keeps the seat with the die";
        f.roll(1);
        f.tap("YellowPin1");
        f.run(3);
    }
    EXPECT_NE(f.current(), "YELLOW") << "then the turn moves on";
}

}  // namespace
