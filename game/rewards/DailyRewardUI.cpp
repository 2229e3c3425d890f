/*
 * Draws one calendar tile from its day, reward and state, skipping the parts that are not wired.
 */
#include "game/rewards/DailyRewardUI.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void DailyRewardUI::Refresh() {
    if (textDay) textDay->text = "Day " + std::to_string(day);
    if (textReward) textReward->text = std::to_string(reward.reward) + (showRewardName ? " " + reward.unit : "");
    if (imageReward) imageReward->sprite = reward.sprite;
    // Both unclaimed states share one colour, so the highlight alone sets the day that can be
    // claimed now apart from days to come.
    if (imageRewardBackground) imageRewardBackground->color = state == DailyRewardState::CLAIMED ? colorClaim : colorUnclaimed;
    if (highlight) highlight->set_active(state == DailyRewardState::UNCLAIMED_AVAILABLE);
    if (tick) tick->set_active(state == DailyRewardState::CLAIMED);
}

void DailyRewardUI::inspect(engine::Inspector& in) {
    in.field("day", day);
    in.read_only("state", [this] { return engine::Value(static_cast<int>(state)); });
}

}  // namespace game
