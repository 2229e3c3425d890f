// The turn controller in the real "PlayerScene": scene start, rolls and the roll record, three
// sixes, the pass of the turn for every seating, the turn timer and auto-play, and time frozen.
#include "game/match/dice.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/particle_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "match_fixture.hpp"
#include "seat_orders.hpp"

using match_testing::MatchFixture;
using match_testing::Seating;

namespace {

// The reset every mode makes is tested over all three (SceneStart); here what only this one shows.
TEST(DiceSceneStart, ShowsYellowsArrowAndDecorationAndPlaysTheTurnSound) {
    MatchFixture f;
    f.start_match();
    EXPECT_TRUE(f.active("Yellowhead"));
    for (const char* other : {"Redhead", "Greenhead", "Bluehead", "RedDice", "GreenDice", "BlueDice"})
        EXPECT_FALSE(f.active(other)) << other;
    EXPECT_TRUE(f.active("RealDice"));
    EXPECT_TRUE(f.active("YellowDice"));
    EXPECT_EQ(f.sounds("sfx/turn"), 1);
    // The fixture's constructor stores kVolume as "SoundSavedValue" before the scene loads, so 0.8
    // here shows that the sound is played at the saved volume and not at full.
    EXPECT_FLOAT_EQ(f.audio().played.back().volume, MatchFixture::kVolume);
}

TEST(DiceSceneStart, ActivatesTheTokensAndPanelsOfTheSeatsInPlay) {
    // YELLOW sits in all four seatings. RED, GREEN and BLUE each appear both in and out of play,
    // so both outcomes are checked for them.
    const Seating seatings[] = {{true, true, true, true}, {true, true, false, false}, {true, false, true, true},
                                {true, false, false, true}};
    for (const Seating& s : seatings) {
        // A new fixture for each seating matters: its constructor resets the class-wide state and
        // writes the seat flags, which must be in place before start_match loads the scene.
        MatchFixture f(s);
        f.start_match();
        const std::pair<const char*, bool> colours[] = {{"Yellow", s.yellow}, {"Red", s.red}, {"Green", s.green}, {"Blue", s.blue}};
        for (const auto& [colour, plays] : colours) {
            for (int n = 1; n <= 4; ++n) EXPECT_EQ(f.active(std::string(colour) + "Pin" + std::to_string(n)), plays) << colour << n;
            EXPECT_EQ(f.active(std::string(colour) + "player"), plays) << colour;
        }
    }
}

TEST(DiceRoll, SixSixThreeIsRecordedAndPlayedInOrder) {
    MatchFixture f;
    f.start_match();
    f.roll(6);
    EXPECT_EQ(f.record(), "600");
    EXPECT_TRUE(game::Dice::DiceClick) << "a six rolls again before any token moves";
    EXPECT_FALSE(f.object("YellowPin1")->child(1)->active_self());
    f.roll(6);
    f.roll(3);
    EXPECT_EQ(f.record(), "663");
    EXPECT_EQ(game::Dice::DiceCurrentValue, 6) << "the earliest roll is played first";
    for (const char* slot : {"DiceImage1", "DiceImage2", "DiceImage3"}) EXPECT_TRUE(f.active(slot)) << slot;
    EXPECT_EQ(f.obj("DiceImage3").get<engine::Image>()->sprite.name, "dice/3");
    EXPECT_TRUE(f.pin("YellowPin1").marker_shown());

    f.tap("YellowPin1");  // out of the base with the first six
    // Playing a roll zeroes its slot and does not shift the others: 663 becomes 063, and the
    // second slot's six becomes the current value. The tap that follows turns 063 into 003 in the
    // same way.
    EXPECT_EQ(f.record(), "063");
    EXPECT_EQ(game::Dice::DiceCurrentValue, 6);
    EXPECT_FALSE(f.active("DiceImage1"));
    EXPECT_TRUE(f.active("DiceImage2"));

    f.tap("YellowPin2");  // and the second
    EXPECT_EQ(f.record(), "003");
    EXPECT_EQ(game::Dice::DiceCurrentValue, 3);
    EXPECT_FALSE(f.active("DiceImage2"));

    f.tap("YellowPin2");  // the three, on the token drawn on top of the two on square 0
    EXPECT_EQ(f.record(), "000");
    EXPECT_FALSE(f.active("DiceImage3"));
    f.run(0.6);
    EXPECT_EQ(f.pin("YellowPin2").PinCurrentNumber, 3);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 0);
    // The three-square walk is over before this run starts, and the pass waits 1.5 s after a walk
    // ends, so 0.6 + 1.6 s leaves room for both.
    f.run(1.6);
    EXPECT_EQ(f.current(), "GREEN");
}

TEST(DiceRoll, ThreeSixesMissTheTurnAndBlockTheDieUntilThePass) {
    MatchFixture f;
    f.start_match();
    f.roll(6);
    f.roll(6);
    f.roll(6);
    EXPECT_TRUE(f.active("QuickPanel"));
    EXPECT_EQ(f.obj("QuickPanel").child(std::size_t{0})->get<engine::Text>()->text, "6-6-6 Turn Missed");
    EXPECT_EQ(f.record(), "000");
    for (const char* slot : {"DiceImage1", "DiceImage2", "DiceImage3"}) EXPECT_FALSE(f.active(slot)) << slot;

    // The old seat's arrow stays during the pass's wait, but the die takes no tap.
    EXPECT_TRUE(f.active("Yellowhead"));
    // The queued 4 is a probe. A roll would draw it, so a queue still holding one value proves
    // that the tap did nothing. It stays queued on purpose and becomes GREEN's roll further down,
    // which is why that tap queues nothing itself.
    f.engine.random().queue_int(4);
    f.tap("Dice");
    f.run(0.6);
    EXPECT_EQ(f.engine.random().queued(), 1u) << "no roll was made";
    // Together with the 0.6 s above this makes 1.45 s, just short of the pass. The next 0.05 s
    // crosses it, so the wait is pinned from both sides.
    f.run(0.85);
    EXPECT_EQ(f.current(), "YELLOW");
    f.run(0.05);  // 1.5 s after the third six
    EXPECT_EQ(f.current(), "GREEN");
    EXPECT_TRUE(f.active("QuickPanel")) << "the message stays 2 s";
    f.run(0.5);
    EXPECT_FALSE(f.active("QuickPanel"));
    f.tap("Dice");  // GREEN rolls normally
    f.run(0.5);
    EXPECT_EQ(f.engine.random().queued(), 0u);
    EXPECT_EQ(f.record(), "400");
    // The first two sixes could each have let a token out, but none was tapped, and the third six
    // wiped them from the record unplayed.
    for (const char* token : {"YellowPin1", "YellowPin2", "YellowPin3", "YellowPin4"}) EXPECT_TRUE(f.pin(token).pinAtHome);
}

TEST(DiceRoll, ForcedValuesComeFromSpecificDiceAndOutOfRangeOnesAreRefused) {
    MatchFixture f;
    f.start_match();
    // No draw is queued for this tap, so the 6 in the record can only be relied on because the
    // forced value replaces the random one.
    f.dice().SpecificDice(6);
    f.tap("Dice");
    f.run(0.5);
    EXPECT_EQ(f.record(), "600");
    f.dice().SpecificDice(9);  // no face for 9: ignored
    EXPECT_EQ(game::Dice::specificvalue, 6);
    // Zero, unlike 9, is accepted and ends the forcing: the queued 2 is drawn again and lands in
    // the second slot, 600 becoming 620.
    f.dice().SpecificDice(0);
    f.roll(2);
    EXPECT_EQ(f.record(), "620");
}

TEST(DicePass, AValueNoTokenCanPlayPassesOneSecondLaterAfterThePassWait) {
    MatchFixture f;
    f.start_match();
    f.roll(3);  // every token in its base
    EXPECT_EQ(f.dice().countertotalvaluesblink, 0);
    f.run(2.45);  // AA at 1 s, then 1.5 s of the pass
    EXPECT_EQ(f.current(), "YELLOW");
    // The turn is due 2.5 s after the roll. The run above stops at 2.45 s and this one at 2.55 s,
    // so a pass that came early or late would fail one of the two checks.
    f.run(0.1);
    EXPECT_EQ(f.current(), "GREEN");
    EXPECT_TRUE(f.active("Greenhead"));
    EXPECT_FALSE(f.active("Yellowhead"));
    EXPECT_TRUE(f.active("GreenDice"));
    EXPECT_EQ(f.obj("Dice").transform().position(), (engine::Vec3{-1.42f, 5.5f, 0}));
    EXPECT_EQ(f.obj("DatabaseImage").get<engine::RectTransform>()->anchored_position(), (engine::Vec2{-200, 557}));
    EXPECT_EQ(f.record(), "000");
}

TEST(DicePass, EverySeatingGoesRoundInItsOrder) {
    for (const auto& c : match_testing::seat_orders()) {
        MatchFixture f(Seating{c.seats.yellow, c.seats.red, c.seats.green, c.seats.blue});
        f.start_match();
        std::vector<std::string> seen{f.current()};
        // One pass for each seat in the order brings the turn back to YELLOW, so `seen` ends up
        // one entry longer than the order. That is why YELLOW is appended to the expected list
        // below.
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            f.roll(2);  // nobody can leave the base: the turn passes
            // An unplayable roll passes 2.5 s after it is made, so 2.6 s covers exactly one pass
            // and the next seat has not yet been rolled for.
            f.run(2.6);
            seen.push_back(f.current());
        }
        std::vector<std::string> expected = c.order;
        expected.push_back("YELLOW");
        EXPECT_EQ(seen, expected);
    }
}

// Both walks end with an empty record, and each end could start a pass. Two passes would carry the
// turn beyond GREEN, so the final check on GREEN catches a double one.
TEST(DicePass, TwoWalksEndingOneAfterTheOtherPassTheTurnOnce) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 10);
    f.put("YellowPin2", 20);
    f.roll(6);
    f.roll(2);
    f.tap("YellowPin1");  // six squares, about a second
    f.tap("YellowPin2");  // two squares: ends first, with the record already empty
    EXPECT_EQ(f.record(), "000");
    // Half a second lies between the two ends: the two-square walk is done, while six squares take
    // about 0.8 s.
    f.run(0.5);
    EXPECT_EQ(f.pin("YellowPin2").PinCurrentNumber, 22);
    EXPECT_TRUE(f.pin("YellowPin1").walking());
    f.run(4);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 16);
    EXPECT_EQ(f.current(), "GREEN") << "one pass, one seat on";
}

TEST(DicePass, NoTokenIsHighlightedWhileNoValueIsPending) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 10);
    f.put("YellowPin2", 20);
    f.roll(4);
    f.tap("YellowPin1");
    EXPECT_EQ(f.record(), "000");
    EXPECT_EQ(game::Dice::DiceCurrentValue, 0);
    for (const char* token : {"YellowPin1", "YellowPin2", "YellowPin3", "YellowPin4"})
        EXPECT_FALSE(f.pin(token).marker_shown()) << token;
    f.tap("YellowPin2");  // nothing to move it by
    // A walk takes its first square in the frame of the tap, so a token wrongly set moving would
    // already stand on 21 here.
    f.run(0.1);
    EXPECT_EQ(f.pin("YellowPin2").PinCurrentNumber, 20);
    EXPECT_FALSE(f.pin("YellowPin2").PinisMoving);
    f.run(3);
    EXPECT_EQ(f.current(), "GREEN");
    // The pass came about 2 s after the tap, so GREEN has been idle for some 6 s by the end of
    // this run. That is less than the ten-second countdown, and auto-play cannot be what changes
    // the seat.
    f.run(5);
    EXPECT_EQ(f.current(), "GREEN") << "no second pass";
}

TEST(DicePass, AFinishAlwaysGivesTheSeatAnotherTurnWhereverItFallsInTheTurn) {
    struct Tap {
        const char* token;
        double then_wait;
    };
    // `squares` places the tokens, `rolls` fills the record and `taps` plays it, each tap followed
    // by its own wait. 50 + 6 and 51 + 5 both make 56, the finish. In the last case the wait of
    // 0.1 s lets the finishing walk start while the six-square walk is still going on.
    const struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> squares;
        std::vector<int> rolls;
        std::vector<Tap> taps;
    } cases[] = {
        {"the value left over cannot be used", {{"YellowPin1", 50}}, {6, 3}, {{"YellowPin1", 3}}},
        {"the finish first, the last walk well after it", {{"YellowPin1", 50}, {"YellowPin2", 10}}, {6, 3},
         {{"YellowPin1", 2}, {"YellowPin2", 3}}},
        {"the finish as the last value", {{"YellowPin1", 10}, {"YellowPin2", 51}}, {6, 5},
         {{"YellowPin1", 0.1}, {"YellowPin2", 3}}},
    };
    for (const Case& c : cases) {
        MatchFixture f;
        f.start_match();
        for (const auto& [token, square] : c.squares) f.put(token, square);
        for (int value : c.rolls) f.roll(value);
        for (const Tap& t : c.taps) {
            f.tap(t.token);
            f.run(t.then_wait);
        }
        EXPECT_EQ(f.current(), "YELLOW") << c.name;
        EXPECT_TRUE(f.active("Yellowhead")) << c.name;
        EXPECT_TRUE(f.dice().takes_roll()) << c.name;
        EXPECT_EQ(f.record(), "000") << c.name;
        // The extra turn is one turn: after its roll is played the turn passes as usual.
        f.roll(1);
        // Which token can play the 1 depends on the case: YellowPin2 on 13 in the second,
        // YellowPin1 on 16 in the third. In the first, one token has finished and the rest are in
        // the base, so nothing is tapped and the turn passes by itself after 2.5 s, within the 3 s
        // below.
        for (const char* token : {"YellowPin1", "YellowPin2"})
            if (f.pin(token).marker_shown()) {
                f.tap(token);
                break;
            }
        f.run(3);
        EXPECT_EQ(f.current(), "GREEN") << c.name;
    }
}

TEST(DicePass, ASixRolledDuringTheFinishingWalkIsPlayedByTheSameSeat) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 50);
    f.roll(6);
    f.roll(3);
    f.tap("YellowPin1");  // finishes; nobody can play the three
    f.run(0.2);
    ASSERT_TRUE(f.pin("YellowPin1").walking());
    f.roll(6);
    f.roll(4);
    // The result is 640 and not 634, so the unplayable three no longer held a slot. Had 030 still
    // been stored, the six would have filled the first slot and the four the third.
    EXPECT_EQ(f.record(), "640");
    EXPECT_EQ(game::Dice::DiceCurrentValue, 6);
    EXPECT_TRUE(f.pin("YellowPin2").marker_shown());
    // Three seconds is longer than the rest of the walk plus the pass's wait, so a pass left over
    // from the finish would have shown by now.
    f.run(3);
    EXPECT_EQ(f.current(), "YELLOW");
    f.tap("YellowPin2");
    EXPECT_FALSE(f.pin("YellowPin2").pinAtHome);
}

TEST(DicePass, TheDieTakesNoTapWhileThePassWaits) {
    MatchFixture f;
    f.start_match();
    f.roll(6);
    f.roll(2);
    f.tap("YellowPin1");  // out of the base: the die takes taps again
    f.tap("YellowPin1");  // the two: the turn's last walk
    f.run(0.5);
    ASSERT_EQ(f.pin("YellowPin1").PinCurrentNumber, 2);
    ASSERT_EQ(f.current(), "YELLOW");
    // As in the three-sixes case, the draw must survive the refused tap. GREEN's tap at the end
    // uses this same 5, which gives the record 500.
    f.engine.random().queue_int(5);
    f.tap("Dice");  // during the pass's wait
    f.run(0.6);
    EXPECT_EQ(f.engine.random().queued(), 1u) << "no roll was made";
    EXPECT_EQ(f.record(), "000");
    f.run(1);
    EXPECT_EQ(f.current(), "GREEN");
    f.tap("Dice");
    f.run(0.5);
    EXPECT_EQ(f.record(), "500") << "the next seat rolls as usual";
}

TEST(DiceTimer, AnIdleSeatIsRolledForAfterTenSecondsAndItsFirstTokenMovedTenSecondsLater) {
    MatchFixture f;
    f.start_match();
    f.engine.random().queue_int(6);
    f.run(9.9);
    EXPECT_EQ(f.engine.random().queued(), 1u);
    // The clock now stands at 10.1 s, so the countdown has run out and the roll has begun. The
    // next 0.5 s lets the die settle before the record is read.
    f.run(0.2);
    f.run(0.5);
    EXPECT_EQ(f.record(), "600");
    EXPECT_TRUE(f.active("AutoButtonPosition")) << "shown for a second when the countdown ran out";
    f.run(1);
    EXPECT_FALSE(f.active("AutoButtonPosition"));

    f.engine.random().queue_int(2);
    f.run(9);  // the six gave the seat a new roll and a full countdown
    f.run(1.2);
    EXPECT_EQ(f.record(), "620");
    EXPECT_TRUE(f.pin("YellowPin1").marker_shown());
    // The two was recorded at about 21 s, which starts another countdown. This run ends near 30.7
    // s, still inside it, and the 0.6 s that follows crosses its end near 31 s.
    f.run(8.9);
    EXPECT_TRUE(f.pin("YellowPin1").pinAtHome);
    f.run(0.6);
    EXPECT_FALSE(f.pin("YellowPin1").pinAtHome) << "the first highlighted token is moved";
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 0);
}

TEST(DiceTimer, AutoPlayOffStopsTheTimerAndOnRestartsItAtTen) {
    MatchFixture f;
    f.start_match();
    f.tap("AutoPlayToggle");
    EXPECT_FALSE(f.dice().AutoClick);
    // Thirty seconds is three full countdowns, so a timer still running out of sight would have
    // rolled by now.
    f.run(30);
    EXPECT_FALSE(f.active("TimerImage"));
    EXPECT_EQ(f.record(), "000");
    EXPECT_EQ(f.current(), "YELLOW");
    f.tap("AutoPlayToggle");
    EXPECT_TRUE(f.active("TimerImage"));
    // The tap also runs a frame, so the restarted countdown may already have lost that frame's
    // time, hence the tolerance.
    EXPECT_NEAR(f.dice().timeLeft, 10, 0.02);
}

TEST(DiceTimer, TimeScaleZeroFreezesTheTimerAndWalksButNotTheRealTimeWaits) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 10);
    f.roll(3);
    f.tap("YellowPin1");
    // The first square is taken in the frame of the tap, which leaves two squares of the walk to
    // be frozen.
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 11);
    f.engine.clock().set_time_scale(0);
    float timer = f.dice().timeLeft;
    f.run(5);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 11);
    EXPECT_EQ(f.dice().timeLeft, timer);

    // A roll's half second and the pass's second and a half are real time.
    f.engine.clock().set_time_scale(1);
    f.run(1);
    EXPECT_EQ(f.pin("YellowPin1").PinCurrentNumber, 13);  // walked on; the walk ended and the pass began
    f.engine.clock().set_time_scale(0);
    // Part of the 1.5 s wait passed before the freeze. The rest runs out on real time although
    // game time stands still.
    f.run(1.6);
    EXPECT_EQ(f.current(), "GREEN");
    f.tap("Dice");
    // Queued after the tap and still used: the value is drawn during the roll's half second, not
    // in the frame of the tap.
    f.engine.random().queue_int(5);
    f.run(0.6);
    EXPECT_EQ(f.record(), "500");
}

TEST(DicePass, ACaptureWhileValuesArePendingKeepsTheSeatWithTheDieAtTheTurnsEnd) {
    MatchFixture f(Seating{true, true, false, false});
    f.start_match();
    // RED's path runs 26 ring squares on from YELLOW's, so its 46 is 46 + 26 - 52 = 20 on YELLOW's
    // path, exactly where YellowPin1 lands from 14 with a six.
    f.put("RedPin1", 46);     // YELLOW's 20, not a safe square
    f.put("YellowPin1", 14);
    f.put("YellowPin2", 30);
    f.roll(6);
    f.roll(3);
    f.tap("YellowPin1");  // the six lands on RED's token
    // Long enough for the six squares and for the captured token's walk back to its base, which
    // must be over before pinAtHome can be checked.
    f.run(1.5);
    ASSERT_TRUE(f.pin("RedPin1").pinAtHome);
    f.tap("YellowPin2");  // the three: the turn's last walk
    f.run(3);
    EXPECT_EQ(f.current(), "YELLOW");
    EXPECT_TRUE(f.active("Yellowhead"));
    EXPECT_TRUE(f.dice().takes_roll()) << "the seat that captured rolls again";
    // The capture is worth one extra turn. This roll moves YellowPin2 from 33 to 34 and captures
    // nothing, so the turn goes to RED.
    f.roll(1);
    f.tap("YellowPin2");
    f.run(3);
    EXPECT_EQ(f.current(), "RED");
}

}  // namespace
