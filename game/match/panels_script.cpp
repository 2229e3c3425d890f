/*
 * Exposes the offline restart to the inspector beside the shared entries.
 */
#include "game/match/panels_script.hpp"

namespace game {

void PanelsScript::inspect(engine::Inspector& in) {
    inspect_shared(in);
    in.op("RestartOfflineScene", [this] { RestartOfflineScene(); });
}

}  // namespace game
