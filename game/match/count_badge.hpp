#pragma once
// The badge behind a token's stack count: shown while the count text on the same object shows a
// number, hidden while it is empty. The token sets only the text.

#include "engine/core/behaviour.hpp"

namespace engine {
class GameObject;
}

namespace game {

class CountBadge : public engine::Behaviour {
public:
    engine::GameObject* Badge = nullptr;

    void late_update() override;
};

}  // namespace game
