#pragma once
// The wheel's daily gate: when the wheel's scene starts, the spin control shows unless a prize was
// claimed on a day with today's weekday name ("Day", written by the claim). Only the weekday name
// is compared, so a claim blocks the wheel again a week later. Before any claim "Day" holds a
// placeholder word that is no weekday name. The gate runs only at scene start.

#include "engine/core/behaviour.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SpinButtonController : public engine::Behaviour {
public:
    engine::GameObject* SpinButton = nullptr;

    // Stored under "Day" before the first claim.
    static constexpr const char* kNoSpinYet = "NoSpinYet";

    void start() override;
    void inspect(engine::Inspector& in) override;
};

}  // namespace game
