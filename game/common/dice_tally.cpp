/*
 * Draws the die and keeps the player's roll counts as one string in the settings store. record
 * reads that string into a Tally, has add count the roll, and writes the whole string back, so the
 * store holds the only lasting copy. judge works on the Tally it is given and touches no store.
 * write must keep the field order that read expects.
 */
#include "game/common/dice_tally.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"

namespace game::dice {

// The upper bound is exclusive, so 7 is never drawn.
int roll(engine::Random& random) { return random.range_int(1, 7); }

std::int64_t Tally::total() const {
    std::int64_t n = 0;
    for (std::int64_t c : faces) n += c;
    return n;
}

std::int64_t Tally::longest_wait_so_far() const { return std::max(longest_wait, since_six); }

Tally add(Tally tally, int face) {
    if (face < 1 || face > 6) return tally;
    ++tally.faces[static_cast<std::size_t>(face - 1)];
    // Counted before the test for a six, so the six is part of its own wait: three other faces and
    // then a six give a wait of 4.
    ++tally.since_six;
    if (face == 6) {
        tally.longest_wait = std::max(tally.longest_wait, tally.since_six);
        tally.since_six = 0;
    }
    return tally;
}

Tally read(const engine::SettingsStore& store) {
    const std::string stored = store.get_string(keys::DiceStatistics);
    if (stored.empty()) return {};
    std::istringstream in(stored);
    Tally t;
    for (std::int64_t& c : t.faces) in >> c;
    in >> t.since_six >> t.longest_wait;
    std::string rest;
    const bool negative = std::any_of(t.faces.begin(), t.faces.end(), [](std::int64_t c) { return c < 0; }) ||
                          t.since_six < 0 || t.longest_wait < 0;
    // A missing or non-numeric field leaves the stream failed, so one test after all eight reads
    // is enough. It must come before the read of `rest`, which itself fails on a well-formed value
    // and succeeds only when a ninth word follows.
    if (in.fail() || (in >> rest) || negative) {
        engine::log_error("dice", "the stored dice statistics \"" + engine::printable(stored) + "\" are unreadable; counting from zero");
        return {};
    }
    return t;
}

void write(engine::SettingsStore& store, const Tally& t) {
    std::ostringstream out;
    for (std::int64_t c : t.faces) out << c << ' ';
    out << t.since_six << ' ' << t.longest_wait;
    store.set_string(keys::DiceStatistics, out.str());
}

void record(engine::SettingsStore& store, int face) { write(store, add(read(store), face)); }

void reset(engine::SettingsStore& store) { store.remove(keys::DiceStatistics); }

double chi_square_5_tail(double x) {
    if (x <= 0) return 1;
    // The upper regularised gamma function Q(5/2, x/2), in closed form for a half-integer shape.
    const double y = x / 2, r = std::sqrt(y);
    // Each term raises the gamma shape by one, from the 1/2 of erfc to 5/2. For x = 11.07 the
    // result is about 0.05.
    const double series = 2 * r + 4 * y * r / 3;
    return std::erfc(r) + std::exp(-y) * series / std::sqrt(std::numbers::pi);
}

Verdict judge(const Tally& tally) {
    const std::int64_t n = tally.total();
    double chi = 0;
    // An empty tally would divide by zero here, so it keeps chi 0 and p 1. With 30 rolls, 5 are
    // expected per face; counts of 10, 4, 4, 4, 4, 4 give (25 + 5) / 5 = 6.
    if (n > 0) {
        const double expected = static_cast<double>(n) / 6;
        for (std::int64_t c : tally.faces) chi += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
    }
    const double p = n > 0 ? chi_square_5_tail(chi) : 1;
    char pv[64];
    std::snprintf(pv, sizeof pv, " (p = %.3g)", p);
    if (n < kFewestRollsToJudge)
        return {Judgement::TooFewRolls, chi, p,
                "Too few rolls to judge yet: " + std::to_string(kFewestRollsToJudge - n) + " more needed"};
    if (p < kSignificance) return {Judgement::NotFair, chi, p, std::string("Not consistent with a fair die") + pv};
    return {Judgement::Fair, chi, p, std::string("Consistent with a fair die") + pv};
}

}  // namespace game::dice
