#pragma once
// One token of the match against the computer (scene "ComputerPlay"): four YELLOW tokens for the
// person, four RED for the computer. The tap, the walk, the overlaps and the walk back are those
// every mode shares (PinBase); the end of the match those of the matches against the device
// (TwoSeatPin). A capture leaves the turn timer running; the person's win pays 300 coins.

#include "game/match/two_seat.hpp"

namespace game {

class PinsComputer : public TwoSeatPin {
public:
    // A capture happened; the capturing seat keeps the turn.
    static inline bool pinkilledExtraturn = false;

    static constexpr int kWinCoins = 300;

    void inspect(engine::Inspector& in) override;

protected:
    int win_coins() const override { return kWinCoins; }
};

}  // namespace game
