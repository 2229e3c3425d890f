/*
 * Each frame matches the back's visibility to whether a slot is active.
 */
#include "game/match/record_back.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void RecordBack::late_update() {
    bool any = false;
    for (const engine::GameObject* slot : Slots) any = any || (slot && slot->active_self());
    // Null slots count as empty.
    if (Back && Back->enabled() != any) Back->set_enabled(any);
}

}  // namespace game
