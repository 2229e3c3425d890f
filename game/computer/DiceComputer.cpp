#include "game/computer/DiceComputer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "game/computer/PinsComputer.hpp"
#include "game/computer/hard_choice.hpp"
#include "game/hub/settings_keys.hpp"
#include "game/hub/PlayerSelectionScript.hpp"

namespace game {

using engine::Routine;

MatchFields& DiceComputer::fields() {
    static MatchFields f{specificvalue, DiceClick, DiceCurrentValue, PinsComputer::pinkilledExtraturn,
                         {&Yellowpincounter, &Redpincounter, nullptr, nullptr}};
    return f;
}

// [SECTION] Scene start

void DiceComputer::start() { start_two_seats(); }

// [SECTION] The pass between the two seats

Routine DiceComputer::ChangeColorToNext() {
    const int turn = m_turn, rolls = m_rolls;
    set_record(rules::kEmptyRecord);
    ++m_passing;
    co_await engine::WaitReal{0.8};
    --m_passing;

    // Another pass has moved this turn on already, or the seat has rolled during the wait (the
    // turn it keeps is under way): what follows that roll passes the turn.
    if (turn != m_turn || rolls != m_rolls) co_return;
    if (OneExtraTurn) {
        // A token of the seat finished: it keeps the turn and rolls again; the roll uses the flag.
        DiceDatabaseClearence();
        DiceClick = true;
        ArrowsController();
        co_return;
    }
    // The capturing seat keeps the turn.
    if (PinsComputer::pinkilledExtraturn && keep_turn_after_capture()) co_return;
    if (!PlayerSelectionScript::YellowColorEnable || !PlayerSelectionScript::RedColorEnable) co_return;
    hand_turn_to_other();
}

DiceComputer::Level DiceComputer::level(const engine::SettingsStore& store) {
    return store.get_int(keys::ComputerLevel) == 1 ? Level::Hard : Level::Easy;
}

PinBase* DiceComputer::device_choice(const std::vector<PinBase*>& lit) {
    if (level(engine().store()) == Level::Hard) return computer::hard_pick_token(*this, lit);
    return TwoSeatDice::device_choice(lit);
}

void DiceComputer::on_token_finished() {
    DiceClick = true;
    OneExtraTurn = true;
}

// [SECTION] Inspection

void DiceComputer::inspect(engine::Inspector& in) { inspect_two_seats(in); }

void DiceComputer::register_class() { register_two_seat_classes<DiceComputer, PinsComputer>("DiceComputer", "PinsComputer"); }

}  // namespace game
