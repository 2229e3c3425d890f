/*
 * Gives the shared two-seat turn code what is particular to the computer match: its fields, the
 * wait of its pass and the way the device picks a token. The shared code runs the turns and calls
 * back into these overrides.
 */
#include "game/computer/dice_computer.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "game/computer/pins_computer.hpp"
#include "game/computer/hard_choice.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

using engine::Routine;

MatchFields& DiceComputer::fields() {
    // Built once, on the first call; the two null entries stand for seats without a pin counter.
    static MatchFields f{specificvalue, DiceClick, DiceCurrentValue, PinsComputer::pinkilledExtraturn,
                         {&Yellowpincounter, &Redpincounter, nullptr, nullptr}};
    return f;
}

// [SECTION] Scene start

void DiceComputer::start() { start_two_seats(); }

// [SECTION] The pass between the two seats

Routine DiceComputer::ChangeColorToNext() { return pass_turn(0.8, FinishKeeps::AfterWait); }

DiceComputer::Level DiceComputer::level(const engine::SettingsStore& store) {
    // Any stored value other than 1 plays as Easy.
    return store.get_int(keys::ComputerLevel) == 1 ? Level::Hard : Level::Easy;
}

PinBase* DiceComputer::device_choice(const std::vector<PinBase*>& lit) {
    // The level is read at each choice, so a changed setting counts from the next one.
    if (level(engine().store()) == Level::Hard) return computer::hard_pick_token(*this, lit);
    return TwoSeatDice::device_choice(lit);
}

void DiceComputer::on_token_finished() {
    DiceClick = true;
    // pass_keeps_seat reads this flag.
    OneExtraTurn = true;
}

// [SECTION] Inspection

void DiceComputer::inspect(engine::Inspector& in) { inspect_two_seats(in); }

void DiceComputer::register_class(engine::ClassRegistry& classes) {
    register_mode_classes<DiceComputer, PinsComputer>(classes, "DiceComputer", "PinsComputer");
}

}  // namespace game
