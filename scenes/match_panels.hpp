#pragma once
#include "engine/core/i18n.hpp"
// The screen furniture of every match, added to its scene by the scene's builder: the player's
// place and coins (the hub's own widgets), a pause button, the quit panel (resume, home, a new
// match) and the cover panel, on a canvas drawn over the match's own, wired into the mode's panels
// component. And the ways out on an end panel.

#include <string>

#include "engine/core/math.hpp"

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
// In a right-to-left language the match's panels are mirrored, but what stands beside the board
// (shown when the scene starts: the player's place, the balance, the pause button and what a mode
// adds) keeps its side of the board. Called once the scene is built.
void keep_beside_board(engine::Scene& scene);

// An end panel over the whole screen, inactive until the match ends: a dimmed layer that takes
// every tap, and on it a framed panel with the picture `picture`, a title line "WinnerText" under
// its ribbon, the line "PrizeText" below it and the balance line "Balance" (game::EndPanelLook
// brings it on). `prize` is what a win pays: its balance line shows the balance before the prize
// and after it, and confetti falls. A lose panel (prize 0) shows the balance as it stands and the
// entry fee the match cost.
engine::GameObject& add_end_panel(engine::GameObject& canvas, const std::string& name, const std::string& picture,
                                  const engine::Message& title, const engine::Message& line, int prize = 0);

// The quit panel's buttons, all of one size, in two rows: the way back into the match (beside the
// online rematch), and the two ways out; columns kQuitColumn either side of the middle.
inline constexpr engine::Vec2 kQuitButton{400, 110};
inline constexpr float kQuitRowHigh = -72, kQuitRowLow = -205, kQuitColumn = 220;

// The panel's frame, in canvas units from the screen's centre (the buttons stay inside its box,
// under the picture's top); exposed for the layout's tests.
inline constexpr float kEndFrameWidth = 1240, kEndFrameHeight = 960, kEndFrameY = -20;

// Puts the two ways out, home and a new match, in a row at the bottom of an end panel's frame, and
// moves the panel onto the match panels' canvas: over its corners, under its own panels.
void add_end_panel_exits(engine::GameObject& end_panel, game::PanelsBase& panels, const PanelNames& names);

}  // namespace scenes
