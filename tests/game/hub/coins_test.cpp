// The level read off the balance, the entry fees and the balance's limits.
#include "game/hub/coins.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/store/settings_store.hpp"

namespace {

using game::coins::level_for_balance;

TEST(LevelForBalance, BracketEdges) {
    // Upper edges belong to the lower level: 1000 is still level 1 and 1001 starts level 2. Level
    // 43 runs from 1450001 to 1510000, so 1480000 and 1480001 share it.
    const struct {
        int balance;
        // Empty for a balance of 100 or less and for one above 1750000.
        std::optional<int> level;
    } cases[] = {
        {INT_MIN, std::nullopt}, {0, std::nullopt},   {100, std::nullopt}, {101, 1},       {1000, 1},
        {1001, 2},               {10000, 2},          {10001, 3},          {9801, 2},      {910000, 28},
        {910001, 29},            {1010000, 29},       {1010001, 30},       {1450000, 42},  {1450001, 43},
        {1480000, 43},           {1480001, 43},       {1510000, 43},       {1510001, 44},  {1750000, 50},
        {1750001, std::nullopt}, {INT_MAX, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(level_for_balance(c.balance), c.level) << "balance " << c.balance;
}

TEST(LevelForBalance, EveryBalanceFromOneOhOneToTheTopHasALevelThatNeverFalls) {
    int last = 1;
    // Steps of 97 try 18041 balances, the last being 1749981, which must be in level 50.
    for (int balance = 101; balance <= 1750000; balance += 97) {
        auto level = level_for_balance(balance);
        // Must hold before the level is dereferenced below.
        ASSERT_TRUE(level.has_value()) << balance;
        ASSERT_GE(*level, last) << balance;
        last = *level;
    }
    EXPECT_EQ(last, 50);
}

TEST(EntryFee, TakenOnlyWhenTheBalanceCoversIt) {
    // Each fee is tried one coin short and at the exact amount; a refused fee leaves the balance
    // as it was.
    const struct {
        int balance, fee;
        bool taken;
        int after;
    } cases[] = {
        {199, 200, false, 199}, {200, 200, true, 0}, {201, 200, true, 1},
        {299, 300, false, 299}, {300, 300, true, 0}, {1000, 300, true, 700},
        {499, 500, false, 499}, {500, 500, true, 0}, {0, 500, false, 0},
    };
    for (const auto& c : cases) {
        engine::MemoryStore store;
        store.set_int("Coins", c.balance);
        EXPECT_EQ(game::coins::take_fee(store, c.fee), c.taken) << c.balance << " - " << c.fee;
        EXPECT_EQ(store.get_int("Coins"), c.after) << c.balance << " - " << c.fee;
    }
}

TEST(CoinBalance, AGainStopsAtTheLargestValueInsteadOfWrapping) {
    engine::MemoryStore store;
    store.set_int("Coins", INT_MAX - 100);
    // INT_MAX - 100 plus 500 would overflow an int, so the sum stops at INT_MAX.
    EXPECT_EQ(game::coins::add(store, 500), INT_MAX);
    EXPECT_EQ(store.get_int("Coins"), INT_MAX);
    // A negative amount is taken from the capped balance; the 400 coins cut off above are not
    // remembered.
    EXPECT_EQ(game::coins::add(store, -200), INT_MAX - 200);
}

TEST(CoinBalance, AnAbsentBalanceCountsFromZero) {
    engine::MemoryStore store;
    EXPECT_EQ(game::coins::add(store, 300), 300);
    EXPECT_EQ(store.get_int("Coins"), 300);
}

}  // namespace
