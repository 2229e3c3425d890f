#pragma once
// The coin balance ("Coins") and the level read off it. Every change is a read-modify-write of the
// stored balance; gains stop at the largest 32-bit value instead of wrapping around. The stored
// level ("Levels") follows the balance in the same transaction, so the file never holds a balance
// with another balance's level; the hub's level texts still follow at its next refresh.

#include <cstdint>
#include <optional>

namespace engine {
class SettingsStore;
}

namespace game::coins {

inline constexpr std::int32_t kStartingBalance = 1000;
inline constexpr std::int32_t kPassAndPlayFee = 200;
inline constexpr std::int32_t kComputerFee = 300;
inline constexpr std::int32_t kOnlineFee = 500;

// Adds `amount` (negative to take) to the balance, stores the new balance's level with it (none
// outside every bracket: the stored level stays) and returns the new balance. The result stays
// within the 32-bit range: a gain past the largest value stops there.
std::int32_t add(engine::SettingsStore& store, std::int64_t amount);

// Takes `fee` when the balance covers it; false (and nothing taken) when it does not.
bool take_fee(engine::SettingsStore& store, std::int32_t fee);

// The level (1 to 50) of the bracket that holds the balance, or nothing for a balance outside
// every bracket (100 or less, or above 1,750,000), which leaves the stored level as it was.
std::optional<int> level_for_balance(std::int32_t balance);

}  // namespace game::coins
