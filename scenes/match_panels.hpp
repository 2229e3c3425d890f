#pragma once
// The screen furniture of the pass-and-play match, added to its scene by the scene's builder:
// the player's name, picture and coins, a pause button, the quit panel (resume, home, new match)
// and the cover panel, on a canvas drawn over the match's own.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PanelsScript;
}

namespace scenes {

// The canvas "MatchPanels" (sort order 10) and the object "Panels" that carries PanelsScript.
game::PanelsScript& add_match_panels(engine::Scene& scene);

// Puts the two ways out, home and a new match, at the bottom of the winning panel (a canvas
// element).
void add_winning_panel_exits(engine::GameObject& winning_panel, game::PanelsScript& panels);

}  // namespace scenes
