#pragma once
// The back of the roll record's display shows only while a slot of it shows a value: an empty dark
// box beside the die, while no roll is pending, reads as something missing.

#include <vector>

#include "engine/core/behaviour.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class RecordBack : public engine::Behaviour {
public:
    engine::Image* Back = nullptr;               // on the display itself
    std::vector<engine::GameObject*> Slots;      // DiceImage1 to DiceImage3

    void start() override { late_update(); }
    void late_update() override;
};

}  // namespace game
