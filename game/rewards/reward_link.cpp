/*
 * Lets the button on its own object ask for a rewarded video. start hooks up the click, and Reward
 * hands the request to the advert manager or tells the player when there is none.
 */
#include "game/rewards/reward_link.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/controls.hpp"
#include "game/common/match_entry.hpp"
#include "game/services/advert_manager.hpp"

namespace game {

void RewardLink::start() {
    auto* button = object().get<engine::Button>();
    ENGINE_ASSERT(button != nullptr, "RewardLink needs a Button on its object: add one in the scene builder");
    button->on_click.add([this] { Reward(); });
}

void RewardLink::Reward() {
    if (AdvertManager* adverts = AdvertManager::Instance(engine())) {
        // Only asks for the video; no prize is given here.
        adverts->ShowRewardBasedVideo();
        return;
    }
    // A scene opened on its own (a test, --scene) has no advert manager: the player still hears why.
    engine::log_warning("adverts", "no advert manager in this run: no video can be shown");
    Toast(engine(), engine::tr("Rewarded Video Not Ready!"));
}

// Listed as an operation, so the request can also be made without a click.
const engine::Members<RewardLink> RewardLink::members{
    engine::op("Reward", &RewardLink::Reward),
};

void RewardLink::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
