/*
 * Turns a finished token into a win: the coins are paid at once, and a routine opens the panel
 * later.
 */
#include "game/match/pins.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/coins.hpp"
#include "game/match/match_common.hpp"
#include "game/match/turn_controller.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::WaitGame;

// Runs first in Pindied, so the timer is back at 10 before the walk home starts.
void Pins::on_captured() { controller().turn_timer() = 10; }

// [SECTION] The win

void Pins::on_finish(int counter) {
    // The first colour with four finished tokens wins, once: later finishes pay nothing more.
    if (counter == 4 && fields().winners() == 1) WinningPanelActive();
}

// From on_finish this runs once a match: a second colour's fourth token makes winners() 2.
void Pins::WinningPanelActive() {
    start_routine(WinningPanelLoaded());
    coins::add(engine().store(), kWinCoins);
}

Routine Pins::WinningPanelLoaded() {
    co_await WaitGame{3};
    // The panel opens even without a WinnerText child.
    if (GameObject* title = WinningPanel->child("WinnerText"))
        if (auto* text = title->get<engine::Text>()) text->show(match::wins_message(DefinedColor));
    WinningPanel->set_active(true);
}

void Pins::inspect(engine::Inspector& in) {
    PinBase::inspect(in);
    in.op("WinningPanelActive", [this] { WinningPanelActive(); });
}

}  // namespace game
