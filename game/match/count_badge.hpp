#pragma once
// The badge on a stack of one colour's tokens: how many of that colour's tokens rest on the square,
// a light number on a dark disc at the token's edge, shown once, on the token drawn on top. A token
// alone in its colour shows none, whoever else shares its square: two colours side by side on a
// safe square are two tokens, not two stacks of two.
//
// The token's own count label (its child "Count", `PinText`) keeps what the rules count, every
// token on its spot, for whoever reads it; the scene draws it clear, and the badge shows the stack.

#include "engine/core/behaviour.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CountBadge : public engine::Behaviour {
public:
    engine::GameObject* Badge = nullptr;
    engine::Text* Number = nullptr;  // on the badge

    // The tokens of this token's colour at rest on its square, itself included (0 in its base or
    // on its way).
    int stack() const;

    void late_update() override;
};

}  // namespace game
