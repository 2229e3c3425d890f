/*
 * Fills one calendar tile from its day, reward and state, with the day and unit texts going
 * through translation. Nothing here watches those fields, so Refresh must be called again after a
 * change to them.
 */
#include "game/rewards/daily_reward_ui.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void DailyRewardUI::Refresh() {
    if (textDay) textDay->show(engine::msg("Day {day}").arg("day", engine::i18n::integer(day)));
    if (textReward) {
        const std::string amount = std::to_string(reward.reward);  // coins: plain digits
        // The unit is translated by itself and then put into a pattern with named places, so a
        // translation can change their order.
        if (showRewardName)
            textReward->show(engine::msg("{amount} {unit}").arg("amount", amount).arg("unit", engine::tr(reward.unit.c_str())));
        else
            textReward->text = amount;
    }
    if (imageReward) imageReward->sprite = reward.sprite;
    if (imageRewardBackground) imageRewardBackground->color = state == DailyRewardState::CLAIMED ? colorClaim : colorUnclaimed;
    // A day still to come gets neither glow nor tick.
    if (highlight) highlight->set_active(state == DailyRewardState::UNCLAIMED_AVAILABLE);
    if (tick) tick->set_active(state == DailyRewardState::CLAIMED);
}

const engine::Members<DailyRewardUI> DailyRewardUI::members{
    engine::field("day", &DailyRewardUI::day),
    engine::read_only<DailyRewardUI>("state", [](const auto& self) { return engine::Value(static_cast<int>(self.state)); }),
};

void DailyRewardUI::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
