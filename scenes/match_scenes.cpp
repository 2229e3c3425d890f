// Scene "PlayerScene", the pass-and-play match: the board of four seats, the auto-play switch and
// the match panels.

#include "scenes/match_scenes.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/dice.hpp"
#include "game/match/panels_script.hpp"
#include "game/match/auto_play_switch.hpp"
#include "game/match/pins.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_board.hpp"
#include "scenes/match_panels.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void build_player_scene(engine::Scene& scene) {
    BoardRefs board = build_board(scene, match_mode<game::Dice, game::Pins>(game::Pins::kWinCoins));
    auto& dice = static_cast<game::Dice&>(*board.controller);

    // One auto-play control, the switch in the band across the left of the board. When a countdown
    // has run out the flash "AutoButtonPosition" shows for a moment in the seat's corner, lit like
    // the switch: it tells that auto-play acted and takes no tap (taps would find it where it lay
    // unturned, over another seat's base).
    engine::GameObject& flash = ui::element(*board.corners, "AutoButtonPosition", game::Dice::kSeats[0].auto_button, {150, 150});
    upright_in_corners(flash);
    flash.add<engine::Image>(engine::Sprite{"button/auto"}).raycast_target = false;
    ui::text(flash, "Caption", engine::msg("AUTO"), {0, 4}, {118, 60}, 34, ui::kWhite, true);
    flash.set_active(false);
    dice.AutoButtonPosition = &flash;
    auto& toggle = ui::button(*board.canvas, "AutoPlayToggle", "button/auto/on", kLeftBandLow, {280, 100},
                              engine::msg(game::AutoPlaySwitch::kOnCaption), 30);
    ui::bind(toggle, dice, "AutoButtonClick");
    auto& look = toggle.object().add<game::AutoPlaySwitch>();
    look.Controller = &dice;
    look.Face = &toggle.object().require<engine::Image>();
    look.Caption = &toggle.object().child("Caption")->require<engine::Text>();
    look.Caption->object().require<engine::RectTransform>().set_size_delta({170, 60});
    look.OnCaptionAt = {-35, 2};
    look.OffCaptionAt = {35, 2};

    const PanelNames names{"offlineusername", "OflineProfilePic", "offlineusername1", "OflineProfilePic1", "RestartOfflineScene"};
    auto& panels = scene.create("Panels").add<game::PanelsScript>();
    add_match_panels(scene, panels, names);
    add_end_panel_exits(*board.winning_panel, panels, names);
    keep_beside_board(scene);
}

// [SECTION] Registration

void register_match_scenes(engine::SceneManager& scenes) {
    game::Dice::register_class(scenes.world().classes());
    scenes.register_scene("PlayerScene", build_player_scene);
}

}  // namespace scenes
