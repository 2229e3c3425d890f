#pragma once
// The pass-and-play match, scene "PlayerScene": the board with its four seats (`Dice` and `Pins`),
// the auto-play switch, and the match panels with the winning panel's ways out.

namespace engine {
class Scene;
}

namespace scenes {

void build_player_scene(engine::Scene& scene);

}  // namespace scenes
