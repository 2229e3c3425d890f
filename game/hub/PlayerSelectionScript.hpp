#pragma once
// The player selection of the hub. Its class-wide seat flags say which colours play the next
// match; they outlive scene loads, and the turn controllers read them when a match starts and at
// every pass of the turn. YELLOW always plays.

#include "engine/core/behaviour.hpp"

namespace game {

class PlayerSelectionScript : public engine::Behaviour {
public:
    static inline bool YellowColorEnable = true;
    static inline bool RedColorEnable = true;
    static inline bool GreenColorEnable = true;
    static inline bool BlueColorEnable = true;
};

}  // namespace game
