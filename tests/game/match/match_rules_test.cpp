// The shared rules as tables: square lists, movability, the roll record, the order of the turn.
#include "game/match/match_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seat_orders.hpp"

using namespace game::rules;

namespace {

TEST(SquareLists, SafeSpreadAndRestAreaSquares) {
    for (int i = 0; i <= 56; ++i) {
        bool safe = i == 0 || i == 8 || i == 13 || i == 21 || i == 26 || i == 34 || i == 39 || i == 47;
        bool spread = i == 8 || i == 13 || i == 21 || i == 26 || i == 34;
        EXPECT_EQ(is_safe_square(i), safe) << i;
        EXPECT_EQ(is_spread_square(i), spread) << i;
        EXPECT_EQ(is_rest_area(i), spread || i == 0) << i;
    }
}

TEST(SquareLists, SafeListMapsOntoItselfAroundTheRing) {
    // Each seat starts 13 ring squares after the previous one, so every colour's safe list names the
    // same ring squares.
    for (int i = 0; i <= 50; ++i)
        if (is_safe_square(i)) { EXPECT_TRUE(is_safe_square((i + 13) % 52)) << i; }
}

struct MoveCase {
    bool finished, at_home;
    int current, value;
    bool movable;
};

TEST(Movability, ByStateAndValue) {
    const MoveCase cases[] = {
        // In the base: only a six lets it out.
        {false, true, 0, 6, true},   {false, true, 0, 5, false},  {false, true, 0, 1, false},
        // Square 52: 1 to 4 stay within the finish, 5 and 6 would pass it.
        {false, false, 52, 1, true}, {false, false, 52, 4, true}, {false, false, 52, 5, false},
        {false, false, 52, 6, false},
        // Square 50 finishes exactly with a six; 51 cannot move by six.
        {false, false, 50, 6, true}, {false, false, 51, 6, false}, {false, false, 51, 5, true},
        // On square 0 after leaving the base, any value.
        {false, false, 0, 1, true},  {false, false, 0, 6, true},
        // Finished tokens never move.
        {true, false, 56, 1, false}, {true, false, 56, 6, false},
        // Nothing pending, or a value no die shows: nothing moves.
        {false, false, 10, 0, false}, {false, true, 0, 0, false}, {false, false, 10, 7, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(can_move(c.finished, c.at_home, c.current, c.value), c.movable)
            << "finished " << c.finished << " home " << c.at_home << " on " << c.current << " by " << c.value;
}

TEST(RollRecord, RollsFillTheLeftmostEmptySlot) {
    struct Case {
        std::string before;
        int value;
        std::string after;
        int slot;
    } cases[] = {
        {"000", 6, "600", 0}, {"600", 6, "660", 1}, {"660", 3, "663", 2},
        {"663", 4, "663", -1},  // full: not recorded
        {"063", 2, "263", 0},   // a slot played earlier in the turn is refilled first
        {"006", 5, "506", 0},
    };
    for (const auto& c : cases) {
        RecordAdd r = record_add(c.before, c.value);
        EXPECT_EQ(r.record, c.after) << c.before << " + " << c.value;
        EXPECT_EQ(r.slot, c.slot) << c.before << " + " << c.value;
    }
}

TEST(RollRecord, SixSixThreeIsPlayedInTheOrderRolled) {
    std::string record = "000";
    for (int v : {6, 6, 3}) record = record_add(record, v).record;
    ASSERT_EQ(record, "663");
    EXPECT_EQ(record_first_value(record), 6);

    std::vector<int> played{record_first_value(record)};
    std::vector<std::string> records;
    for (;;) {
        RecordPlay p = record_play(record);
        if (p.slot < 0) break;
        record = p.record;
        records.push_back(record);
        if (p.activate && p.next_value) played.push_back(p.next_value);
    }
    EXPECT_EQ(played, (std::vector<int>{6, 6, 3}));
    EXPECT_EQ(records, (std::vector<std::string>{"063", "003", "000"}));
}

TEST(RollRecord, PlayingTakesTheLeftmostSlotAndOffersTheOneAfterIt) {
    struct Case {
        std::string before, after;
        int slot, next;
        bool activate;
    } cases[] = {
        {"300", "000", 0, 0, true},   // the last value from slot 1: nothing pending, value 0
        {"630", "030", 0, 3, true},
        {"030", "000", 1, 0, true},
        {"063", "003", 1, 3, true},
        {"003", "000", 2, 0, false},  // from slot 3: nothing is activated
        {"000", "000", -1, 0, false},
        {"606", "006", 0, 0, true},   // the slot right after, even when it is empty
    };
    for (const auto& c : cases) {
        RecordPlay p = record_play(c.before);
        EXPECT_EQ(p.record, c.after) << c.before;
        EXPECT_EQ(p.slot, c.slot) << c.before;
        EXPECT_EQ(p.next_value, c.next) << c.before;
        EXPECT_EQ(p.activate, c.activate) << c.before;
    }
}

TEST(RollRecord, DamagedStoredRecordsReadAsEmpty) {
    for (const char* stored : {"", "00", "0000", "6a0", "070", "-10"}) EXPECT_EQ(read_record(stored), "000") << stored;
    EXPECT_EQ(read_record("066"), "066");
    EXPECT_TRUE(record_empty(""));
    EXPECT_FALSE(record_empty("006"));
}

TEST(TurnOrder, EverySeatingPassesInItsOwnOrder) {
    for (const auto& c : match_testing::seat_orders()) {
        EXPECT_EQ(turn_order(c.seats), c.order);
        // Round the table twice from YELLOW.
        std::string seat = "YELLOW";
        for (std::size_t i = 1; i <= 2 * c.order.size(); ++i) {
            auto next = next_seat(seat, c.seats);
            ASSERT_TRUE(next.has_value());
            EXPECT_EQ(*next, c.order[i % c.order.size()]);
            seat = *next;
        }
    }
}

TEST(TurnOrder, ASeatThatDoesNotPlayHasNoNext) {
    EXPECT_FALSE(next_seat("GREEN", {true, true, false, false}).has_value());
    EXPECT_FALSE(next_seat("", {true, true, true, true}).has_value());
}

}  // namespace
