/*
 * Exposes the controls shared by the modes' panels to the inspector, plus the restart under its
 * own name.
 */
#include "game/computer/panels_script_computer.hpp"

namespace game {

void PanelsScriptComputer::inspect(engine::Inspector& in) {
    inspect_shared(in);
    in.op("RestartScene", [this] { RestartScene(); });
}

}  // namespace game
