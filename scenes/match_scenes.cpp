// Scene "PlayerScene", the pass-and-play match: the board of four seats, the auto-play controls
// and the match panels.

#include "scenes/match_scenes.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/Dice.hpp"
#include "game/match/PanelsScript.hpp"
#include "game/match/Pins.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_board.hpp"
#include "scenes/match_panels.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void build_player_scene(engine::Scene& scene) {
    BoardRefs board = build_board(scene, match_mode<game::Dice, game::Pins>(game::Pins::kWinCoins));
    auto& dice = static_cast<game::Dice&>(*board.controller);

    // The auto-play button shows for a moment in the seat's corner when a countdown runs out; the
    // toggle beside the board stays.
    engine::GameObject& auto_button = ui::element(*board.hud, "AutoButtonPosition", game::Dice::kSeats[0].auto_button, {150, 150});
    auto_button.add<engine::Image>(engine::Sprite{"button/auto"});
    auto_button.add<engine::Button>().on_click.add([&dice] { dice.AutoButtonClick(); });
    dice.AutoButtonPosition = &auto_button;
    auto& toggle = ui::button(*board.canvas, "AutoPlayToggle", "ui/button/green", {-800, 0}, {230, 90}, "AUTO PLAY", 32);
    ui::bind(toggle, dice, "AutoButtonClick");

    const PanelNames names{"offlineusername", "OflineProfilePic", "offlineusername1", "OflineProfilePic1", "RestartOfflineScene"};
    auto& panels = scene.create("Panels").add<game::PanelsScript>();
    add_match_panels(scene, panels, names);
    add_end_panel_exits(*board.winning_panel, panels, names);
}

// [SECTION] Registration

void register_match_scenes(engine::SceneManager& scenes) {
    game::Dice::register_class();
    scenes.register_scene("PlayerScene", build_player_scene);
}

}  // namespace scenes
