/*
 * Takes the player into a match: requests the scene, sets the seats, charges the fee and reports
 * the outcome in a toast. LoadMatchScene only adds a wait before the same steps.
 */
#include "game/common/match_entry.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/i18n.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/platform/platform.hpp"
#include "game/common/match_handover.hpp"
#include "game/common/coins.hpp"

namespace game {

void Toast(engine::Engine& engine, const std::string& text) { engine.platform().show_toast(text); }

// `scene` is taken by value because the routine is suspended before using it; a reference could
// outlive the caller's string.
engine::Routine LoadMatchScene(engine::Engine& engine, std::string scene, std::int32_t fee, Seats seats) {
    co_await engine::WaitGame{0};
    EnterMatchScene(engine, scene, fee, seats);
}

void EnterMatchScene(engine::Engine& engine, const std::string& scene, std::int32_t fee, Seats seats) {
    if (engine.scenes().loading()) return;
    engine.scenes().load(scene);
    if (seats == Seats::YellowAndRed) handover::enable_yellow_and_red();
    const bool taken = coins::take_fee(engine.store(), fee);
    // Set on both paths, so an earlier match's fee does not linger.
    EntryFee::paid = taken ? fee : 0;
    if (taken)
        Toast(engine, engine::format(engine::tr("{coins} Coins Deducted"), {{"coins", std::to_string(fee)}}));
    else
        Toast(engine, engine::tr("Not Enough Coins"));
}

}  // namespace game
