#pragma once
// Turns the button on its object into a reward button: a click asks the advert manager to show a
// rewarded video (or to say why it cannot).

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace game {

class RewardLink : public engine::Behaviour {
public:
    void Reward();

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<RewardLink> members;
};

}  // namespace game
