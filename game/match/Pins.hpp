#pragma once
// One token of the pass-and-play match (scene "PlayerScene"): sixteen of them, four per colour,
// of which the turn controller `Dice` activates those of the colours in play. A tap (or the turn
// timer) calls `PinClick`: the token leaves its base on a six or walks one square every 0.16 s of
// game time; the walk that ends with the roll record empty starts the pass of the turn. The state,
// the overlaps and the walk back are those every mode shares (PinBase).

#include "game/match/pin_base.hpp"

namespace game {

class Dice;

class Pins : public PinBase {
public:
    // A token of the seat in turn has captured; the next pass keeps the seat.
    static inline bool pinkilledExtraturn = false;

    void PinClick();
    bool CheckPinisMoveable();
    engine::Routine PinMovement();
    void WinningPanelActive();
    engine::Routine WinningPanelLoaded();

    // A pass-and-play win pays this much.
    static constexpr int kWinCoins = 200;

    void on_tap() override { PinClick(); }
    void inspect(engine::Inspector& in) override;
    // The class-wide field, for scripts (class name "Pins").
    static void register_class();

protected:
    std::string current_player() const override;
    void reset_capture_flag() override { pinkilledExtraturn = false; }
    void after_capture() override;
    void on_captured() override;
    void after_return_home() override;

private:
    Dice& dice() const;
    void finish();
};

}  // namespace game
