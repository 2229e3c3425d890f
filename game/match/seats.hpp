#pragma once
// The seats of a match mode, as one table per mode: where the die, the record display and the
// auto-play button go for each seat. The mode's turn controller reads it at every pass; the scene
// builder reads it to know which colours to build and where the die starts.
//
// And the scene objects of one seat, as the controller's named fields hold them (`YellowPin1`...,
// `Yellowhead`, `YellowDice`, `Yellowplayer`), collected in one place per mode.

#include <array>
#include <span>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
}

namespace game::match {

struct SeatPlace {
    const char* colour;
    engine::Vec3 die;          // world position of the die in this seat's turn
    engine::Vec2 record;       // anchored position of the record display
    engine::Vec2 auto_button;  // anchored position of the auto-play button (pass-and-play only)
};

using SeatTable = std::span<const SeatPlace>;

// The row of `colour`, or null when the mode has no such seat.
const SeatPlace* place_of(SeatTable seats, const std::string& colour);

// A seat's scene objects, by reference to the controller's fields, so that the scene builder can
// set them and the controller read them through one list.
struct SeatFields {
    const SeatPlace* place;
    std::array<engine::GameObject**, 4> pins;  // tokens 1 to 4
    engine::GameObject** head;                 // the turn arrow
    engine::GameObject** decoration;           // the die decoration of the colour
    engine::GameObject** panel;                // the seat panel
};

}  // namespace game::match
