/*
 * Words the entry fee afresh each time the panel is enabled, as a translatable message.
 */
#include "game/match/quit_fee.hpp"

#include "engine/core/i18n.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/match_entry.hpp"

namespace game {

std::string QuitFee::words(int paid) { return message(paid).str(); }

engine::Message QuitFee::message(int paid) {
    // Zero and negative fees both land here; 50 gives the sentence below with 50 coins.
    if (paid <= 0) return engine::msg("This match cost no entry fee.");
    return engine::msg("Leaving gives up the {coins} coins this match cost.").arg("coins", std::to_string(paid));
}

void QuitFee::on_enable() {
    if (Line) Line->show(message(EntryFee::paid));
}

}  // namespace game
