// The level read off the balance, the entry fees and the balance's limits.
#include "game/common/coins.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/settings_store.hpp"

namespace {

using game::coins::level_for_balance;

// Each bracket includes its upper edge: 1000 is still level 1 and 1001 is the first balance of
// level 2. Balances up to 100 and above 1750000 have no level, which is nullopt rather than 0 or
// 50. The rows around 1480000 pin that nothing changes there: level 43 runs from 1450001 through
// 1510000.
TEST(LevelForBalance, BracketEdges) {
    const struct {
        int balance;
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
    // Samples every 97th balance, so the last one tried is 1749981, not the top itself; the edge
    // at 1750000 is covered by the table above.
    for (int balance = 101; balance <= 1750000; balance += 97) {
        auto level = level_for_balance(balance);
        // An assert, not an expect: the next line dereferences the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(level.has_value()) << balance;
        ASSERT_GE(*level, last) << balance;
        last = *level;
    }
    EXPECT_EQ(last, 50);
}

TEST(EntryFee, TakenOnlyWhenTheBalanceCoversIt) {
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
        // A fresh store for each row, so that no balance carries over from the row before.
        engine::MemoryStore store;
        store.set_int("Coins", c.balance);
        EXPECT_EQ(game::coins::take_fee(store, c.fee), c.taken) << c.balance << " - " << c.fee;
        EXPECT_EQ(store.get_int("Coins"), c.after) << c.balance << " - " << c.fee;
    }
}

TEST(CoinBalance, AGainStopsAtTheLargestValueInsteadOfWrapping) {
    engine::MemoryStore store;
    store.set_int("Coins", INT_MAX - 100);
    // The plain sum would pass INT_MAX by 400. That excess is dropped, not remembered, so the loss
    // of 200 below counts from INT_MAX.
    EXPECT_EQ(game::coins::add(store, 500), INT_MAX);
    EXPECT_EQ(store.get_int("Coins"), INT_MAX);
    EXPECT_EQ(game::coins::add(store, -200), INT_MAX - 200);
}

// A memory store that notes, for each write, whether a transaction was open.
class TransactionNotingStore : public engine::MemoryStore {
public:
    void set_int(const std::string& key, std::int32_t v) override {
        // The depth is read at the moment of the write, so a write made before the begin or after
        // the end is noted as alone.
        written.push_back(key + (depth > 0 ? " together" : " alone"));
        MemoryStore::set_int(key, v);
    }
    void begin_together() override { ++depth; }
    void end_together() override { --depth; }
    int depth = 0;
    std::vector<std::string> written;
};

// The seeded level 7 is the result of no row's balance, so finding it afterwards shows that the
// level was left alone, as for 150 - 100 = 50, which has no level.
TEST(CoinBalance, EveryChangeStoresTheNewBalancesLevelInTheSameTransaction) {
    const struct {
        int balance, change, after, level;
        std::vector<std::string> written;
    } cases[] = {
        {1000, 200, 1200, 2, {"Coins together", "Levels together"}},   // a win
        {10001, -200, 9801, 2, {"Coins together", "Levels together"}},  // a fee
        {150, -100, 50, 7, {"Coins together"}},                         // outside every bracket: kept
    };
    for (const auto& c : cases) {
        TransactionNotingStore store;
        // The qualified calls bypass the override, which keeps the seeding out of the written
        // list.
        store.MemoryStore::set_int("Coins", c.balance);
        store.MemoryStore::set_int("Levels", 7);
        EXPECT_EQ(game::coins::add(store, c.change), c.after);
        EXPECT_EQ(store.get_int("Levels"), c.level) << c.balance;
        // Compares the order too: the coins go first, then the level.
        EXPECT_EQ(store.written, c.written) << c.balance;
        // Back at zero only if each begin was matched by an end.
        EXPECT_EQ(store.depth, 0);
    }
}

TEST(CoinBalance, AnAbsentBalanceCountsFromZero) {
    engine::MemoryStore store;
    EXPECT_EQ(game::coins::add(store, 300), 300);
    EXPECT_EQ(store.get_int("Coins"), 300);
}

}  // namespace
