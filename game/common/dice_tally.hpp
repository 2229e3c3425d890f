#pragma once
// The die a player can check: the one draw every mode's roll (and the computer's) goes through,
// and the count of the rolls the player's seats make, kept across matches and launches under the
// settings key "DiceStatistics", with the chi-square verdict the "Dice statistics" panel shows.
//
// The stored value is eight whole numbers separated by spaces: the count of each face 1 to 6, the
// rolls since the last six, and the longest wait for a six (the rolls it took, the six included).
// It is written whole at each roll, so a kill between two rolls leaves a consistent tally.

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Random;
class SettingsStore;
}  // namespace engine

namespace game::dice {

// The die's value: 1 to 6, each equally likely, from the engine's one generator.
int roll(engine::Random& random);

struct Tally {
    std::array<std::int64_t, 6> faces{};  // faces[0] counts the ones
    std::int64_t since_six = 0;
    std::int64_t longest_wait = 0;

    std::int64_t total() const;
    // The longest wait, counting the wait still under way.
    std::int64_t longest_wait_so_far() const;
    bool operator==(const Tally&) const = default;
};

// The tally after one more roll of `face` (1 to 6; another value leaves it as it was).
Tally add(Tally tally, int face);

// The stored tally; absent or unreadable reads as empty (an unreadable one with a log line).
Tally read(const engine::SettingsStore& store);
void write(engine::SettingsStore& store, const Tally& tally);
// Counts one roll of `face` in the stored tally.
void record(engine::SettingsStore& store, int face);
void reset(engine::SettingsStore& store);

enum class Judgement { TooFewRolls, Fair, NotFair };

struct Verdict {
    Judgement judgement;
    double chi_square;  // Pearson's statistic against six equal shares (5 degrees of freedom)
    double p_value;     // the chance of a statistic at least this large from a fair die
    std::string words;  // what the panel says
};

// Below this many rolls a face is expected fewer than five times and the test says nothing.
inline constexpr std::int64_t kFewestRollsToJudge = 30;
// A fair die is doubted only when its counts would come about less than once in a hundred times.
inline constexpr double kSignificance = 0.01;

Verdict judge(const Tally& tally);
// The chance that a chi-square variable with 5 degrees of freedom is at least `x`.
double chi_square_5_tail(double x);

}  // namespace game::dice
