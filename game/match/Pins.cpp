#include "game/match/Pins.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/hub/coins.hpp"
#include "game/match/Dice.hpp"
#include "game/match/match_common.hpp"
#include "game/match/match_rules.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::WaitGame;

Dice& Pins::dice() const {
    ENGINE_ASSERT(Roll != nullptr && Roll->get<Dice>() != nullptr,
                  "a token without its turn controller: wire Pins::Roll to the object carrying Dice");
    return *Roll->get<Dice>();
}

std::string Pins::current_player() const { return dice().CurrentPlayer; }

// [SECTION] The tap

void Pins::PinClick() {
    // Only a highlighted token reacts; markers are shown only while a die value is pending.
    if (!marker_shown()) return;
    Dice& d = dice();
    PinisMoving = true;

    if (pinAtHome) {
        if (Dice::DiceCurrentValue == 6) {
            // Out of the base onto square 0; no walk, and the seat may roll again at once.
            place_on_square(rules::kStartSquare);
            play(PinMove);
            PinCurrentNumber = rules::kStartSquare;
            Dice::DiceClick = true;
            d.ArrowsController();
            pinAtHome = false;
            d.WhenPinMovedSuccessfulyThenClearAllPins();
            RestArea();
        }
        d.SetDiceCurrentValueForNext();
        return;
    }

    if (Dice::DiceCurrentValue <= 6) {
        play(PinMove);
        PinFinalvalue += Dice::DiceCurrentValue;
        if (!m_walking) start_routine(PinMovement());
        d.WhenPinMovedSuccessfulyThenClearAllPins();
        RestArea();
    }
    if (PinFinalvalue == rules::kFinishSquare) finish();
    d.SetDiceCurrentValueForNext();
}

void Pins::finish() {
    Dice& d = dice();
    match::set_shown(d.AutoButtonPosition, false);
    d.OneExtraTurn = true;
    Dice::DiceClick = true;
    int& counter = Dice::counter_of(DefinedColor);
    ++counter;
    // The first colour with four finished tokens wins, once: later finishes pay nothing more.
    if (counter == 4 && Dice::winners() == 1) WinningPanelActive();
    start_routine(PinClearParticalplay());
    start_routine(ExtraTurnActive());
    play(PinComplete);
}

bool Pins::CheckPinisMoveable() {
    if (finished()) {
        show_marker(false);
        return false;
    }
    // A token still walking is judged from the square its walk ends on, so that a further move can
    // never end past the finish (at rest the two squares are the same).
    bool can = rules::can_move(false, pinAtHome, PinFinalvalue, Dice::DiceCurrentValue);
    if (can) show_marker(true);
    return can;
}

// [SECTION] The walk

Routine Pins::PinMovement() {
    m_walking = true;
    while (PinFinalvalue <= rules::kFinishSquare && PinFinalvalue > PinCurrentNumber) {
        play(PinMove);
        ++PinCurrentNumber;
        place_on_square(PinCurrentNumber);
        co_await WaitGame{0.08};
        set_scale(kSmallScale);
        co_await WaitGame{0.08};
        set_scale(1);
        set_collider(true);
        RestArea();
    }
    m_walking = false;
    if (PinFinalvalue == PinCurrentNumber && PinisMoving) {
        // The turn's last walk starts the pass: with the record empty and no other token still
        // walking, so that two walks ending one after the other pass the turn once.
        Dice& d = dice();
        if (d.RollRecordEmpty() && !d.AnyPinWalking()) {
            d.WhenPinMovedSuccessfulyThenClearAllPins();
            d.StartChangeColorToNext();
        }
    }
    PinisMoving = false;
}

// [SECTION] Captures

void Pins::after_capture() {
    pinkilledExtraturn = true;
    Dice::DiceClick = true;
}

void Pins::on_captured() { dice().timeLeft = 10; }

void Pins::after_return_home() {
    Dice::DiceClick = true;
    dice().ArrowsController();
}

// [SECTION] The win

void Pins::WinningPanelActive() {
    start_routine(WinningPanelLoaded());
    coins::add(engine().store(), kWinCoins);
}

Routine Pins::WinningPanelLoaded() {
    co_await WaitGame{3};
    if (WinningPanel) {
        if (GameObject* title = WinningPanel->child("WinnerText"))
            if (auto* text = title->get<engine::Text>()) text->text = DefinedColor + " WINS";
        WinningPanel->set_active(true);
    }
}

void Pins::inspect(engine::Inspector& in) {
    inspect_state(in);
    in.op("PinClick", [this] { PinClick(); });
    in.op("CheckPinisMoveable", [this] { CheckPinisMoveable(); });
    in.op("WinningPanelActive", [this] { WinningPanelActive(); });
}

void Pins::register_class() {
    engine::ClassRegistry::instance().add("Pins", [](engine::Inspector& in) { in.field("pinkilledExtraturn", pinkilledExtraturn); });
}

}  // namespace game
