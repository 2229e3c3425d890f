/*
 * Exposes the shared panel state and the match restart to inspection.
 */
#include "game/match/PanelsScript.hpp"

namespace game {

void PanelsScript::inspect(engine::Inspector& in) {
    inspect_shared(in);
    in.op("RestartOfflineScene", [this] { RestartOfflineScene(); });
}

}  // namespace game
