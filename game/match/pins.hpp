#pragma once
// One token of the pass-and-play match (scene "PlayerScene"): sixteen of them, four per colour,
// of which the turn controller `Dice` activates those of the colours in play. The tap, the walk,
// the overlaps and the walk back are those every mode shares (PinBase); the pass-and-play token
// adds the restart of the turn timer on a capture and the win of any colour, which pays 200 coins.

#include "game/match/pin_base.hpp"

namespace game {

class Pins : public PinBase {
public:
    // A token of the seat in turn has captured; the next pass keeps the seat.
    static inline bool pinkilledExtraturn = false;

    void WinningPanelActive();
    engine::Routine WinningPanelLoaded();

    // A pass-and-play win pays this much.
    static constexpr int kWinCoins = 200;

    void inspect(engine::Inspector& in) override;

protected:
    void on_finish(int counter) override;
    void on_captured() override;
};

}  // namespace game
