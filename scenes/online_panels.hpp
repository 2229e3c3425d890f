#pragma once
// The screen furniture of the online match, scene "OnlinePlayer": the match panels every mode has
// (the person's place and coins, the pause button, the quit panel, the cover) with the online ways
// on, the opponent's place (which opens the mini-profile), the emoji button and bubble, and the
// panels of PanelsScriptOnline (emoji, mini-profile, rematch and its search, connection lost).

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PanelsScriptOnline;
}

namespace scenes {

// The match panels' canvas "MatchPanels" (sort order 10) with the online furniture added, and the
// object "Panels" that carries PanelsScriptOnline.
game::PanelsScriptOnline& add_online_panels(engine::Scene& scene);

// The three ways on at the bottom of an end panel (a canvas element): home, a new opponent, a
// rematch.
void add_online_end_exits(engine::GameObject& end_panel, game::PanelsScriptOnline& panels);

}  // namespace scenes
