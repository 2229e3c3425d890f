#pragma once
// One token of the online match (scene "OnlinePlayer"): four YELLOW tokens for the person, four RED
// for the device-played opponent. The walk, the overlaps, the capture and the walk back are those
// every mode shares (PinBase), the end panels those of the matches against the device (TwoSeatPin).
// What differs: a tap moves by the last roll and starts the pass of the turn itself; leaving the
// base and reaching the finish give the seat its roll back at once; the walk's end starts nothing;
// no turn arrow comes back after a walk home; the person's win pays 500 coins.

#include "game/match/two_seat.hpp"

namespace game {

class PinsOnline : public TwoSeatPin {
public:
    // A token of the seat in turn has captured; the next pass keeps the seat.
    static inline bool pinkilledExtraturn = false;

    // An online win pays this much; the entry fee was as much.
    static constexpr int kWinCoins = 500;

    void PinClick() override;

protected:
    int win_coins() const override { return kWinCoins; }
    void on_walk_end() override {}
    void after_return_home() override;
};

}  // namespace game
