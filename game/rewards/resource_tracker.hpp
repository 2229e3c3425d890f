#pragma once
// Pays the wheel's prize out, in scene "SpinWheel": the prize amount goes onto the on-screen
// counter of its type (counter i belongs to prize type number i + 1: Hammer, Heart, Coin, Brush,
// Gem), the counter's new total goes into the coin balance "Coins", and the spin control is hidden.
// A prize of type None matches no counter and pays nothing. The counters start each visit from the
// text the scene gives them ("0"), so the first payout of a visit adds exactly the prize amount.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct WheelItem;

class ResourceTracker : public engine::Behaviour {
public:
    engine::GameObject* SpinButton = nullptr;
    std::vector<engine::Text*> textMeshes;

    void AddResources(const WheelItem& winningItem);

    void inspect(engine::Inspector& in) override;
    static const engine::Members<ResourceTracker> members;
};

}  // namespace game
