#pragma once
// One tile of the daily-rewards calendar: its day, its reward's picture and amount, and a look by
// its state: the unclaimed colour with a glow for the day that may be claimed now, the unclaimed
// colour for days still to come, the claim colour with a tick for days claimed.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/members.hpp"
#include "game/rewards/daily_rewards.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class DailyRewardUI : public engine::Behaviour {
public:
    enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    bool showRewardName = false;
    engine::Text* textDay = nullptr;
    engine::Text* textReward = nullptr;
    engine::Image* imageRewardBackground = nullptr;
    engine::Image* imageReward = nullptr;
    engine::Color colorClaim{};
    engine::Color colorUnclaimed{};
    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    // The tile's marks: the glow of the day to claim, the tick of a claimed day.
    engine::GameObject* highlight = nullptr;
    engine::GameObject* tick = nullptr;

    // Redraws the tile from its day, reward and state.
    void Refresh();

    void inspect(engine::Inspector& in) override;
    static const engine::Members<DailyRewardUI> members;
};

}  // namespace game
