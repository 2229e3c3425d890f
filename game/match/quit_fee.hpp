#pragma once
// The quit panel's word on the entry fee, set each time the panel opens: leaving the match (home,
// or a new match) gives up what it cost to enter, and the panel says so before the player leaves.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"

namespace engine {
class Text;
}

namespace game {

class QuitFee : public engine::Behaviour {
public:
    engine::Text* Line = nullptr;

    // The line for a match that cost `paid` coins to enter, in the player's language.
    static std::string words(int paid);
    static engine::Message message(int paid);

    void on_enable() override;
};

}  // namespace game
