// What the turn does the same way in the match modes that share its rule, run over each mode's
// real scene: a match starts from nothing whatever the run's last match left, an idle seat is
// played by its timeout, a die value waiting for a lit token is played before the die rolls again,
// a capture gives the seat one roll back, whenever the seat takes it, and the arrow that invites
// that roll during the pass's wait is taken at its word.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.hpp"
#include "game/online/online_fixture.hpp"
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

using AllModes = ::testing::Types<MatchFixture, ComputerFixture, online_testing::OnlineFixture>;

template <class F>
class ModeTest : public ::testing::Test {
protected:
    F f;
};

// [SECTION] The scene start

template <class F>
class SceneStart : public ModeTest<F> {};
TYPED_TEST_SUITE(SceneStart, AllModes);

// The class-wide fields and the record outlive the scene: a second match of the run starts from
// nothing all the same, with YELLOW to roll from its own corner.
TYPED_TEST(SceneStart, ASecondMatchStartsFromNothingWithYellowToRoll) {
    auto& f = this->f;
    f.start_match();
    game::MatchFields& fields = f.fields();
    for (int* counter : fields.counters)
        if (counter) *counter = 3;
    fields.DiceCurrentValue = 5;
    fields.DiceClick = false;
    fields.pinkilledExtraturn = true;
    f.dice().turn_timer() = -3;
    f.dice().CurrentPlayer = "RED";
    f.store.set_string("DatabaseforDice", "066");  // left over from a closed match
    f.start_match();

    for (int* counter : fields.counters) {
        if (counter) { EXPECT_EQ(*counter, 0); }
    }
    EXPECT_EQ(fields.DiceCurrentValue, 0);
    EXPECT_TRUE(fields.DiceClick);
    EXPECT_FALSE(fields.pinkilledExtraturn);
    EXPECT_EQ(f.record(), "000");
    EXPECT_EQ(f.current(), "YELLOW");
    EXPECT_NEAR(f.dice().turn_timer(), 10, 0.02);
    EXPECT_TRUE(f.active("Yellowhead"));
    EXPECT_FALSE(f.active("Redhead"));
    const game::match::SeatPlace& yellow = f.dice().seat_table().front();
    EXPECT_EQ(f.obj("Dice").transform().position(), yellow.die);
    EXPECT_EQ(f.obj("DatabaseImage").template get<engine::RectTransform>()->anchored_position(), yellow.record);
}

// [SECTION] The idle seat

template <class F>
class IdleSeat : public ModeTest<F> {};
TYPED_TEST_SUITE(IdleSeat, AllModes);

// Ten seconds after its turn began an idle seat's die is rolled for it, and ten seconds after the
// roll lit its tokens the first of them is moved, not a random one.
TYPED_TEST(IdleSeat, IsRolledForThenItsFirstLitTokenMovedTenSecondsLaterEach) {
    auto& f = this->f;
    f.start_match();
    f.put("YellowPin2", 4);
    f.put("YellowPin3", 9);
    f.engine.random().queue_int(2);
    const double began = f.engine.clock().real_time();
    const double rolled = f.run_until([&f] { return f.rolling(); }, 12);
    EXPECT_NEAR(rolled - began, 10, 0.04) << "the die rolls for the seat";
    const double lit = f.run_until([&f] { return f.pin("YellowPin2").marker_shown(); });
    EXPECT_EQ(f.engine.random().queued(), 0u);
    ASSERT_TRUE(f.pin("YellowPin3").marker_shown());
    const double moved = f.run_until([&f] { return f.pin("YellowPin2").PinFinalvalue != 4; }, 12);
    EXPECT_NEAR(moved - lit, 10, 0.04);
    EXPECT_EQ(f.pin("YellowPin2").PinFinalvalue, 6) << "the first highlighted token moves";
    EXPECT_EQ(f.pin("YellowPin3").PinFinalvalue, 9);
}

// [SECTION] A value waiting for a lit token

template <class F>
class WaitingValue : public ModeTest<F> {};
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
    const int spot = f.same_spot("YellowPin1", "RedPin1", victim);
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

// [SECTION] One capture, one roll back

template <class F>
class CaptureRoll : public ::testing::Test {};
using TwoSeatModes = ::testing::Types<TwoSeatMatchFixture, ComputerFixture, online_testing::OnlineFixture>;
TYPED_TEST_SUITE(CaptureRoll, TwoSeatModes);

// A person who rolls whenever the die takes a roll and moves the token the roll lights after
// `think` seconds. YELLOW's token captures a RED token that has a long walk home; the rolls the
// person makes from then on until the turn passes to RED.
template <class F>
int rolls_after_a_capture(double think) {
    F f;
    f.start_match();
    const int victim = 42;  // 2.5 s of walk home
    const int spot = f.same_spot("YellowPin1", "RedPin1", victim);
    f.put("RedPin1", victim);
    f.put("YellowPin1", spot - 3);
    f.put("YellowPin2", 30);  // moves by the roll the capture gives
    f.roll(3);
    f.tap("YellowPin1");

    int rolls = 0;
    double lit_for = 0;
    const double end = f.engine.clock().real_time() + 12;
    while (f.current() == "YELLOW" && f.engine.clock().real_time() < end) {
        if (f.dice().takes_roll()) {
            f.engine.random().queue_int(2);
            f.tap("Dice");
            ++rolls;
        } else if (f.pin("YellowPin2").marker_shown() && lit_for >= think) {
            f.tap("YellowPin2");
            lit_for = 0;
        } else {
            lit_for = f.pin("YellowPin2").marker_shown() ? lit_for + testing_support::EngineFixture::kFrame : 0;
            f.frames(1);
        }
    }
    EXPECT_EQ(f.current(), "RED") << "the turn passes once the roll back is played";
    EXPECT_EQ(f.pin("YellowPin2").PinFinalvalue, 32);
    return rolls;
}

// Taken early (before the capture's own pass in the online match, before the captured token is
// home in the others) or late, the roll back comes once.
TYPED_TEST(CaptureRoll, TheSeatRollsOnceMoreWhenItTakesTheRollBack) {
    for (double think : {0.2, 1.0, 2.0}) EXPECT_EQ(rolls_after_a_capture<TypeParam>(think), 1) << "moving " << think << " s after the roll";
}

// [SECTION] A roll the arrow invites during the pass

template <class F>
class PassArrow : public ModeTest<F> {};
TYPED_TEST_SUITE(PassArrow, RecordModes);

// A captured token with a short walk home is back while the capture's pass still waits: its
// arrow invites the roll the capture gave, the die takes it, and the pass leaves it be.
TYPED_TEST(PassArrow, ShownDuringThePassItInvitesARollTheDieTakes) {
    auto& f = this->f;
    f.start_match();
    const int victim = 3;  // three hops home
    const int spot = f.same_spot("YellowPin1", "RedPin1", victim);
    f.put("RedPin1", victim);
    f.put("YellowPin1", spot - 3);
    f.roll(3);
    f.tap("YellowPin1");
    int frames = 0;
    while (!f.active("Yellowhead") && ++frames < 60) f.frames(1);
    ASSERT_TRUE(f.pin("RedPin1").pinAtHome && !f.pin("RedPin1").walking_home());
    ASSERT_TRUE(f.dice().describe_turn().find("passes waiting 1") != std::string::npos) << f.dice().describe_turn();

    f.engine.random().queue_int(2);
    f.tap("Dice");
    f.run(0.55);
    EXPECT_EQ(f.engine.random().queued(), 0u) << "the invited roll was made";
    EXPECT_EQ(f.record(), "200");
    f.run(1.5);  // the pass's wait is over
    EXPECT_EQ(f.current(), "YELLOW");
    EXPECT_EQ(f.record(), "200") << "the pass leaves the roll in play";
    EXPECT_TRUE(f.pin("YellowPin1").marker_shown());
    EXPECT_FALSE(f.dice().takes_roll()) << "and gives no second roll";
    f.tap("YellowPin1");
    f.run(0.4);
    EXPECT_FALSE(f.dice().takes_roll());
    f.run(1.6);
    EXPECT_EQ(f.current(), "RED");
}

}  // namespace
