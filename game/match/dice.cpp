/*
 * Supplies the shared turn logic with this mode's fields, seats and timing, and drives it once per
 * frame. While auto-play is on, update() runs the countdown and, once it is below zero, acts for
 * the seat in turn through the same OnMouseDown() a tap uses. With auto-play off the countdown
 * stands still and the seat waits for taps.
 */
#include "game/match/dice.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/pins.hpp"
#include "game/match/match_common.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::WaitGame;
using engine::WaitReal;

// Built on the first call and handed out by reference, so callers share one MatchFields. The
// counters go in as yellow, red, green, blue, which is not the order of kSeats.
MatchFields& Dice::fields() {
    static MatchFields f{specificvalue, DiceClick, DiceCurrentValue, Pins::pinkilledExtraturn,
                         {&Yellowpincounter, &Redpincounter, &Greenpincounter, &Bluepincounter}};
    return f;
}

// Each place is looked up by colour, so this list need not follow the order of kSeats. The entries
// hold addresses of the members, not their values.
std::vector<match::SeatFields> Dice::seat_fields() {
    const match::SeatTable t = kSeats;
    return {
        {match::place_of(t, "YELLOW"), {&YellowPin1, &YellowPin2, &YellowPin3, &YellowPin4}, &Yellowhead, &YellowDice, &Yellowplayer},
        {match::place_of(t, "RED"), {&RedPin1, &RedPin2, &RedPin3, &RedPin4}, &Redhead, &RedDice, &Redplayer},
        {match::place_of(t, "GREEN"), {&GreenPin1, &GreenPin2, &GreenPin3, &GreenPin4}, &Greenhead, &GreenDice, &Greenplayer},
        {match::place_of(t, "BLUE"), {&BluePin1, &BluePin2, &BluePin3, &BluePin4}, &Bluehead, &BlueDice, &Blueplayer},
    };
}

// [SECTION] Scene start

void Dice::start() {
    match::require_wired("Dice", {"AutoButtonPosition", AutoButtonPosition});
    timeiszero = false;
    AutoClick = true;
    start_match();
}

// [SECTION] The per-frame step: the turn timer and auto-play

void Dice::update() {
    // Arms the button display once per countdown: passing 5.5 sets the flag, and the first frame
    // below zero uses it up. A roll at 8 seconds drops the timer to -1 without passing this range,
    // so it arms nothing.
    if (timeLeft >= 5 && timeLeft <= 6) timeiszero = true;
    particlesfor6->transform().set_position(transform().position());
    if (!AutoClick) {
        TimerImage->object().set_active(false);
        return;
    }
    count_down_turn_timer();
    if (timeLeft >= 0) return;

    // The countdown has run out; this repeats every frame until something restarts it.
    if (timeiszero) {
        timeiszero = false;
        start_routine(ShowAutoButton());
    }
    act_for_idle_seat();
}

void Dice::on_timer_restarted() {
    if (const match::SeatPlace* p = match::place_of(kSeats, CurrentPlayer))
        if (auto* r = AutoButtonPosition->get<engine::RectTransform>()) r->set_anchored_position(p->auto_button);
}

// [SECTION] The die tap: it rolls for the seat in turn, whichever it is

void Dice::OnMouseDown() {
    if (takes_roll()) start_roll();
}

// [SECTION] The pass of the turn

Routine Dice::ChangeColorToNext() { return pass_turn(1.5, FinishKeeps::AtOnce); }

// [SECTION] The auto-play button and the finish

void Dice::AutoButtonClick() {
    AutoClick = !AutoClick;
    if (AutoClick) {
        // The full value also makes the next count_down_turn_timer() move the ring to the current
        // seat.
        timeLeft = kTurnSeconds;
        TimerImage->object().set_active(true);
    }
}

Routine Dice::ShowAutoButton() {
    AutoButtonPosition->set_active(true);
    co_await WaitGame{1};
    AutoButtonPosition->set_active(false);
}

void Dice::on_token_finished() {
    AutoButtonPosition->set_active(false);
    // Rolling() uses this up with the seat's next roll; until then pass_turn() keeps the turn
    // here.
    OneExtraTurn = true;
    DiceClick = true;
}

// [SECTION] Inspection

void Dice::inspect(engine::Inspector& in) {
    inspect_shared(in);
    in.field("AutoClick", AutoClick);
    in.field("timeLeft", timeLeft);
    in.field("timeiszero", timeiszero);
    in.field("AutoButtonPosition", AutoButtonPosition);
    in.op("AutoButtonClick", [this] { AutoButtonClick(); });
    in.op("ShowAutoButton", [this] { start_routine(ShowAutoButton()); });
}

void Dice::register_class(engine::ClassRegistry& classes) { register_mode_classes<Dice, Pins>(classes, "Dice", "Pins"); }

}  // namespace game
