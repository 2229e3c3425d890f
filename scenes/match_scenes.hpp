#pragma once
// The pass-and-play match, scene "PlayerScene": the board and its four paths, the sixteen tokens,
// the die with its turn controller `Dice`, and the match's screen displays. The match panels
// (name, picture, coins, quit panel, ways out) are added by another builder through the hook
// below, with the objects it needs.

#include <functional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class Dice;
}

namespace scenes {

// What the match's builder hands to whoever adds to the scene.
struct MatchSceneRefs {
    engine::GameObject* canvas = nullptr;         // "MatchCanvas", sort order 0: the match's displays
    engine::GameObject* hud = nullptr;            // "MatchHud": the record display and auto-play button
    engine::GameObject* winning_panel = nullptr;  // "WinningPanel" on the canvas, inactive until a win
    engine::GameObject* die = nullptr;            // "Dice"
    game::Dice* dice = nullptr;
};

// Builds everything of "PlayerScene" but its panels.
MatchSceneRefs build_player_scene(engine::Scene& scene);

// Called at the end of every build of "PlayerScene" (the match panels plug in here).
using MatchPanelsHook = std::function<void(engine::Scene&, const MatchSceneRefs&)>;
void set_player_scene_panels(MatchPanelsHook hook);

}  // namespace scenes
