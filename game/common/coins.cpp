#include "game/common/coins.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"

namespace game::coins {

std::int32_t add(engine::SettingsStore& store, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    const auto sum = static_cast<std::int32_t>(
        std::clamp(static_cast<std::int64_t>(store.get_int(keys::Coins)) + amount, lo, hi));
    engine::SettingsTransaction together(store);
    store.set_int(keys::Coins, sum);
    if (auto level = level_for_balance(sum)) store.set_int(keys::Levels, *level);
    return sum;
}

bool take_fee(engine::SettingsStore& store, std::int32_t fee) {
    if (store.get_int(keys::Coins) < fee) return false;
    add(store, -static_cast<std::int64_t>(fee));
    return true;
}

namespace {
// Upper bound (inclusive) of each level's bracket; a bracket starts one coin above the one before.
// The first starts above 100. Level 43 starts right above level 42's end, at 1,450,001, so that
// no balance between 101 and 1,750,000 falls between two brackets.
constexpr std::int32_t kBracketTops[50] = {
    1000,    10000,   40000,   80000,   130000,  170000,  210000,  250000,  280000,  310000,
    350000,  380000,  410000,  450000,  480000,  510000,  550000,  580000,  610000,  650000,
    680000,  710000,  750000,  780000,  810000,  850000,  880000,  910000,  1010000, 1050000,
    1080000, 1110000, 1150000, 1180000, 1210000, 1250000, 1280000, 1310000, 1350000, 1380000,
    1410000, 1450000, 1510000, 1550000, 1580000, 1610000, 1650000, 1680000, 1710000, 1750000,
};
constexpr std::int32_t kFirstBracketAbove = 100;
}  // namespace

std::optional<int> level_for_balance(std::int32_t balance) {
    if (balance <= kFirstBracketAbove) return std::nullopt;
    auto it = std::lower_bound(std::begin(kBracketTops), std::end(kBracketTops), balance);
    if (it == std::end(kBracketTops)) return std::nullopt;
    return static_cast<int>(it - std::begin(kBracketTops)) + 1;
}

}  // namespace game::coins
