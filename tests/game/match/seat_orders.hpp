#pragma once
// The order of the turn for every seating the player selection allows, as one table: the rules'
// order and the pass-and-play match's passes are both checked against it.

#include <string>
#include <vector>

#include "game/match/match_rules.hpp"

namespace match_testing {

struct SeatOrder {
    game::rules::Seats seats;
    std::vector<std::string> order;  // from YELLOW, once round
};

inline const std::vector<SeatOrder>& seat_orders() {
    static const std::vector<SeatOrder> orders = {
        {{true, true, true, true}, {"YELLOW", "GREEN", "RED", "BLUE"}},
        {{true, true, true, false}, {"YELLOW", "RED", "GREEN"}},
        {{true, true, false, true}, {"YELLOW", "RED", "BLUE"}},
        {{true, false, true, true}, {"YELLOW", "GREEN", "BLUE"}},
        {{true, true, false, false}, {"YELLOW", "RED"}},
        {{true, false, true, false}, {"YELLOW", "GREEN"}},
        {{true, false, false, true}, {"YELLOW", "BLUE"}},
    };
    return orders;
}

}  // namespace match_testing
