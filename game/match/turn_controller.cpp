/*
 * Counts, looks up and resets one mode's match fields; the const methods can write because
 * MatchFields holds only references and pointers.
 */
#include "game/match/turn_controller.hpp"

#include "game/match/match_rules.hpp"
#include "game/match/seats.hpp"

namespace game {

int* MatchFields::counter_of(const std::string& colour) const {
    const char* order[] = {rules::YELLOW, rules::RED, rules::GREEN, rules::BLUE};
    // GREEN is index 2, so a two-seat mode returns its null counters[2].
    for (std::size_t i = 0; i < counters.size(); ++i)
        if (colour == order[i]) return counters[i];
    return nullptr;
}

int MatchFields::winners() const {
    int n = 0;
    // Counts of 4, 4, 2 and a null give 2.
    for (int* c : counters)
        if (c && *c >= 4) ++n;
    return n;
}

void MatchFields::reset_for_match() const {
    DiceCurrentValue = 0;
    DiceClick = true;
    pinkilledExtraturn = false;
    for (int* c : counters)
        if (c) *c = 0;
}

void MatchFields::reset_for_run() const {
    specificvalue = 0;
    DiceClick = false;
    DiceCurrentValue = 0;
    pinkilledExtraturn = false;
    for (int* c : counters)
        if (c) *c = 0;
}

const match::SeatPlace* match::place_of(SeatTable seats, const std::string& colour) {
    // The result points into the caller's table and lives no longer than it.
    for (const SeatPlace& p : seats)
        if (colour == p.colour) return &p;
    return nullptr;
}

}  // namespace game
