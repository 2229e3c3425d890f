#include "game/online/pins_online.hpp"

#include "game/match/match_rules.hpp"
#include "game/match/turn_controller.hpp"

namespace game {

void PinsOnline::PinClick() {
    if (!marker_shown()) return;
    TurnController& turn = controller();
    const int value = fields().DiceCurrentValue;
    PinisMoving = true;
    turn.WhenPinMovedSuccessfulyThenClearAllPins();

    if (pinAtHome) {
        // Out onto square 0 with a six: no pass, the seat rolls again at once.
        if (value == 6) leave_base();
        return;
    }
    start_move(value);
    if (PinFinalvalue != rules::kFinishSquare) {
        // The pass waits 1.5 s; it keeps the seat after a six or a capture.
        turn.start_pass();
        return;
    }
    // Into the finish: the seat keeps the turn and rolls again at once.
    finish();
}

// Nothing is given back: the capture already gave the capturing seat its roll, which it may have
// used by now; giving the die again would let a seat that must move a token roll instead. No
// arrow shows either (the seat's own stays shown through its turn).
void PinsOnline::after_return_home() {}

}  // namespace game
