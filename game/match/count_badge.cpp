#include "game/match/count_badge.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void CountBadge::late_update() {
    auto* text = object().get<engine::Text>();
    bool shown = text && !text->text.empty();
    if (Badge && Badge->active_self() != shown) Badge->set_active(shown);
}

}  // namespace game
