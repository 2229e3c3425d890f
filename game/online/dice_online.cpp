#include "game/online/dice_online.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/particle_system.hpp"
#include "game/online/pins_online.hpp"

namespace game {

using engine::Routine;
using engine::WaitGame;
using engine::WaitReal;

MatchFields& DiceOnline::fields() {
    static MatchFields f{specificvalue, DiceClick, DiceCurrentValue, PinsOnline::pinkilledExtraturn,
                         {&Yellowpincounter, &Redpincounter, nullptr, nullptr}};
    return f;
}

void DiceOnline::start() {
    autodice = false;
    start_two_seats();
}

// [SECTION] The rolls: every request is remembered, whether or not the die takes it

void DiceOnline::OnMouseDown() {
    if (CurrentPlayer != rules::YELLOW) return;
    autodice = true;
    TwoSeatDice::OnMouseDown();
}

void DiceOnline::OnMouseDownRed() {
    autodice = true;
    TwoSeatDice::OnMouseDownRed();
}

Routine DiceOnline::Rolling() {
    const int turn = m_turn;
    begin_tumble();
    co_await WaitReal{0.5};
    end_tumble();
    // The turn moved on while the die was rolling: the roll belonged to the seat before.
    if (turn != m_turn) co_return;

    // Used at once; the record only keeps the turn's first three rolls.
    const int value = draw_value();
    record_roll(value);
    if (light_movable_tokens() == 0) {
        start_pass();
        timeLeft = 0;
        co_return;
    }
    timeLeft = kTurnSeconds;  // the seat has 10 s to choose a token
    offer_quick_move();
    if (value == 6) particlesfor6->play();
    else particlesfor6->stop();
}

// [SECTION] The pass of the turn

Routine DiceOnline::ChangeColorToNext() {
    const int turn = m_turn, rolls = m_rolls;
    co_await WaitGame{kPassSeconds};
    // Another pass has moved this turn on already, or the seat has rolled again during the wait
    // (with the roll a capture gave): the pass that roll leads to decides, and finds the flag
    // spent, or set again when that roll's move captures too.
    if (turn != m_turn || rolls != m_rolls) co_return;
    if (PinsOnline::pinkilledExtraturn) {
        PinsOnline::pinkilledExtraturn = false;
        // The seat keeps the turn with the die the capture gave. A flag whose roll was taken
        // already is spent: the turn goes on as after any other move.
        if (capture_roll_owed()) co_return;
    }
    if (DiceCurrentValue == 6) {
        DiceClick = true;
        ArrowsController();
        co_return;
    }
    hand_turn_on();
}

void DiceOnline::hand_turn_on() {
    if (!both_seats_play()) return;
    // A token still highlighted after a roll the person asked for moves before RED plays.
    if (CurrentPlayer == rules::YELLOW && autodice) {
        if (PinBase* pin = first_highlighted()) pin->PinClick();
        autodice = false;
    }
    hand_turn_to_other();
}

// [SECTION] Inspection

void DiceOnline::inspect(engine::Inspector& in) {
    inspect_two_seats(in);
    in.field("autodice", autodice);
}

void DiceOnline::register_class(engine::ClassRegistry& classes) {
    register_mode_classes<DiceOnline, PinsOnline>(classes, "DiceOnline", "PinsOnline");
}

}  // namespace game
