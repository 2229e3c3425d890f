/*
 * Plays a match in which YELLOW acts on touches and RED acts from the per-frame update. Each frame
 * counts the turn timer down, then either deals with an idle YELLOW or, once the timer is below
 * RED's drawn threshold, clicks a highlighted token or rolls. A restart of the timer in RED's turn
 * draws the next threshold, so the pace of RED's play follows the timer. The tokens close the
 * match: a fourth finish starts a delayed end panel, which stops game time.
 */
#include "game/match/two_seat.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/particle_system.hpp"
#include "game/common/match_handover.hpp"
#include "game/common/coins.hpp"
#include "game/match/match_common.hpp"
#include "game/match/match_rules.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;

// [SECTION] The turn controller's two seats

std::vector<match::SeatFields> TwoSeatDice::seat_fields() {
    return {
        {&kSeats[0], {&YellowPin1, &YellowPin2, &YellowPin3, &YellowPin4}, &Yellowhead, &YellowDice, &Yellowplayer},
        {&kSeats[1], {&RedPin1, &RedPin2, &RedPin3, &RedPin4}, &Redhead, &RedDice, &Redplayer},
    };
}

void TwoSeatDice::start_two_seats() {
    match::require_wired(component_name(), {"DontClickPanel", DontClickPanel});
    start_match();
    DontClickPanel->set_active(false);
}

void TwoSeatDice::update() {
    particlesfor6->transform().set_position(transform().position());
    count_down_turn_timer();
    if (CurrentPlayer == rules::YELLOW) {
        if (turn_timer() < 0) act_for_idle_seat();
    } else if (temp_red_timer_for_run > turn_timer()) {
        // With a threshold of 7, RED holds still while the timer runs from 10 down to 7 and acts
        // on the first frame that reads less.
        device_plays();
    }
}

void TwoSeatDice::OnMouseDown() {
    if (CurrentPlayer != rules::YELLOW) return;
    if (takes_roll()) start_roll();
}

void TwoSeatDice::OnMouseDownRed() {
    if (takes_roll()) start_roll();
}

void TwoSeatDice::on_timer_restarted() {
    if (CurrentPlayer != rules::RED) return;
    auto [low, high] = reaction_window();
    temp_red_timer_for_run = engine().random().range_float(low, high);
}

void TwoSeatDice::device_plays() {
    // Highlighted tokens come first: RED asks for a roll only when none is lit, so a roll that can
    // still be played is moved before the next.
    const std::vector<PinBase*> lit = highlighted();
    if (!lit.empty()) {
        device_choice(lit)->PinClick();
        return;
    }
    // This runs again on each frame past the threshold, so seat_may_roll decides whether a roll is
    // due. The call is virtual: a mode's override sees the device's rolls too.
    if (seat_may_roll()) OnMouseDownRed();
}

PinBase* TwoSeatDice::device_choice(const std::vector<PinBase*>& lit) {
    // Needs a non-empty list and an upper bound that range_int leaves out: three lit tokens must
    // give index 0, 1 or 2.
    return lit[static_cast<std::size_t>(engine().random().range_int(0, static_cast<int>(lit.size())))];
}

void TwoSeatDice::hand_turn_to_other() {
    // Read before the handover, because the blocker below depends on the seat that is giving up
    // the turn.
    const bool to_red = CurrentPlayer == rules::YELLOW;
    hand_turn_to(to_red ? rules::RED : rules::YELLOW);
    DontClickPanel->set_active(to_red);
}

bool TwoSeatDice::both_seats_play() const {
    return handover::seats.yellow && handover::seats.red;
}

void TwoSeatDice::hand_turn_on() {
    if (both_seats_play()) hand_turn_to_other();
}

void TwoSeatDice::inspect_two_seats(engine::Inspector& in) {
    inspect_shared(in);
    in.field("DontClickPanel", DontClickPanel);
    in.field("temp_red_timer_for_run", temp_red_timer_for_run);
    in.op("OnMouseDownRed", [this] { OnMouseDownRed(); });
}

// [SECTION] The tokens' end of the match

void TwoSeatPin::start() {
    match::require_wired(type_name().c_str(), {"LosePanel", LosePanel});
    PinBase::start();
}

void TwoSeatPin::on_finish(int counter) {
    // Only the first seat to finish its fourth token ends the match: once time runs again under an
    // end panel, a later fourth finish neither pays again nor shows the other panel.
    if (counter != 4 || fields().winners() != 1) return;
    if (DefinedColor == rules::YELLOW) WinningPanelActive();
    else if (DefinedColor == rules::RED) start_routine(LosePanelLoaded());
}

void TwoSeatPin::WinningPanelActive() {
    start_routine(WinningPanelLoaded());
    // The prize is added when the win is recorded, not after the panel's wait.
    coins::add(engine().store(), win_coins());
}

void TwoSeatPin::LosePanelActive() { start_routine(LosePanelLoaded()); }

Routine TwoSeatPin::WinningPanelLoaded() { return show_end_panel(WinningPanel); }

Routine TwoSeatPin::LosePanelLoaded() { return show_end_panel(LosePanel); }

Routine TwoSeatPin::show_end_panel(GameObject* panel) {
    // The wait must come before the clock stops: a game-time wait cannot run out at time scale 0.
    co_await engine::WaitGame{3};
    panel->set_active(true);
    engine().clock().set_time_scale(0);
}

void TwoSeatPin::inspect(engine::Inspector& in) {
    PinBase::inspect(in);
    in.field("LosePanel", LosePanel);
    in.op("WinningPanelActive", [this] { WinningPanelActive(); });
    in.op("LosePanelActive", [this] { LosePanelActive(); });
}

}  // namespace game
