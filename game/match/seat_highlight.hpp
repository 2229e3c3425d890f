#pragma once
// Whose turn it is, at a glance: the seat panel of the colour in turn grows a little and shows in
// full colour; the other seats' panels shrink and dim. It follows the turn controller's current
// colour, in every mode.

#include <string>

#include "engine/core/behaviour.hpp"

namespace game {

class DiceBase;

class SeatHighlight : public engine::Behaviour {
public:
    DiceBase* Controller = nullptr;
    std::string Colour;

    static constexpr float kInTurnScale = 1.08f, kWaitingScale = 0.92f;
    static constexpr float kWaitingShade = 0.5f;  // the waiting panels' brightness

    bool in_turn() const;
    void late_update() override;
};

}  // namespace game
