#pragma once
// The first scene of every launch: clears the rewarded-video gate and opens the hub.

#include "engine/core/behaviour.hpp"

namespace game {

class SplashOnetime : public engine::Behaviour {
public:
    void start() override;
};

}  // namespace game
