#include "game/computer/pins_computer.hpp"

namespace game {

void PinsComputer::inspect(engine::Inspector& in) {
    TwoSeatPin::inspect(in);
    // The computer match names its win panel's routine so.
    in.op("WinningPAnelLoaded", [this] { start_routine(WinningPanelLoaded()); });
    in.op("LosePanelLoaded", [this] { start_routine(LosePanelLoaded()); });
}

}  // namespace game
