#pragma once
// The screen furniture of every match, added to its scene by the scene's builder: the player's
// place and coins (the hub's own widgets), a pause button, the quit panel (resume, home, a new
// match) and the cover panel, on a canvas drawn over the match's own, wired into the mode's panels
// component. And the ways out on an end panel.

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PanelsBase;
}

namespace scenes {

// The names a mode gives its panels: the objects of its two places (its field names) and the
// operation of its restart.
struct PanelNames {
    const char* name1;
    const char* pic1;
    const char* name2;
    const char* pic2;
    const char* restart;
};

// The canvas "MatchPanels" (sort order 10), wired into `panels` (on its object "Panels").
void add_match_panels(engine::Scene& scene, game::PanelsBase& panels, const PanelNames& names);

// Puts the two ways out, home and a new match, at the bottom of an end panel (a canvas element).
void add_end_panel_exits(engine::GameObject& end_panel, game::PanelsBase& panels, const PanelNames& names);

}  // namespace scenes
