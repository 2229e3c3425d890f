#include "game/match/seat_highlight.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/match/dice_base.hpp"

namespace game {

bool SeatHighlight::in_turn() const { return Controller && Controller->CurrentPlayer == Colour; }

void SeatHighlight::late_update() {
    bool turn = in_turn();
    // A tenth of the way each frame; it settles exactly, so a still screen draws nothing.
    float target = turn ? kInTurnScale : kWaitingScale;
    float s = transform().local_scale().x;
    s = std::fabs(target - s) < 0.002f ? target : s + (target - s) * 0.2f;
    transform().set_local_scale({s, s, 1});
    float shade = turn ? 1.0f : kWaitingShade;
    if (auto* image = object().get<engine::Image>()) image->color = {shade, shade, shade, 1};
}

}  // namespace game
