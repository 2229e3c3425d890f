#include "game/match/quit_fee.hpp"

#include "engine/ui/graphic.hpp"
#include "game/hub/match_entry.hpp"

namespace game {

std::string QuitFee::words(int paid) {
    if (paid <= 0) return "This match cost no entry fee.";
    return "Leaving gives up the " + std::to_string(paid) + " coins this match cost.";
}

void QuitFee::on_enable() {
    if (Line) Line->text = words(EntryFee::paid);
}

}  // namespace game
