#include "scenes/match_panels.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/PanelsScript.hpp"
#include "scenes/hub_ui.hpp"

namespace scenes {

namespace {
constexpr int kAvatars = 8;       // the same avatars, in the same order, as the hub's profile
constexpr int kPanelsSortOrder = 10;
}  // namespace

game::PanelsScript& add_match_panels(engine::Scene& scene) {
    auto& panels = scene.create("Panels").add<game::PanelsScript>();
    for (int i = 0; i < kAvatars; ++i) panels.Allpics.push_back({"avatar/" + std::to_string(i)});

    engine::GameObject& canvas = scene.create("MatchPanels");
    canvas.add<engine::Canvas>(kPanelsSortOrder);
    canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});

    // The player, top left; the balance and the pause button, top right.
    // Both lie in the corners above the seat panels and let taps through.
    engine::GameObject& place = ui::element(canvas, "PlayerPlace", {250, -70}, {440, 120}, {0, 1});
    place.add<engine::Image>(engine::Sprite{"ui/input"}, engine::Color{0.2f, 0.2f, 0.45f, 0.9f}).raycast_target = false;
    panels.OflineProfilePic = &ui::image(place, "OflineProfilePic", "avatar/0", {-160, 0}, {104, 104});
    panels.offlineusername = &ui::text(place, "offlineusername", "", {50, 0}, {300, 60}, 38, ui::kWhite, true);

    engine::GameObject& coins = ui::element(canvas, "Coins", {-330, -70}, {380, 104}, {1, 1});
    coins.add<engine::Image>(engine::Sprite{"ui/input"}, engine::Color{0.2f, 0.2f, 0.45f, 0.9f}).raycast_target = false;
    ui::image(coins, "CoinIcon", "icon/coin", {-140, 0}, {84, 84});
    panels.coinstext = &ui::text(coins, "coinstext", "0", {40, 0}, {250, 70}, 46, ui::kGold, true);

    auto& pause = ui::icon_button(canvas, "PauseButton", "icon/home", {-80, -70}, 110, "ui/button/red");
    pause.object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    ui::bind(pause, panels, "QuitPanelActive");

    // The quit panel pauses the match; every way out of it sets time running again.
    const engine::Vec2 size{1000, 700};
    engine::GameObject& frame = ui::modal(canvas, "QuitPanel", size, "PAUSED");
    panels.OflineProfilePic1 = &ui::image(frame, "OflineProfilePic1", "avatar/0", {-150, 130}, {150, 150});
    panels.offlineusername1 = &ui::text(frame, "offlineusername1", "", {110, 130}, {360, 70}, 44, ui::kWhite, true);
    ui::bind(ui::button(frame, "Resume", "ui/button/green", {0, -10}, {460, 110}, "RESUME", 48), panels,
             "QuitPanelDeActive");
    ui::bind(ui::button(frame, "Home", "ui/button", {-240, -165}, {420, 110}, "HOME", 44), panels, "SplashScene");
    ui::bind(ui::button(frame, "Restart", "ui/button", {240, -165}, {420, 110}, "NEW GAME", 44), panels,
             "RestartOfflineScene");
    ui::bind(ui::icon_button(frame, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red"),
             panels, "QuitPanelDeActive");
    panels.QuitPanel = frame.parent();

    engine::GameObject& cover = ui::stretch(canvas, "backgroundforinterstital");
    cover.add<engine::Image>(engine::Sprite{"panel/cover"});
    cover.set_active(false);
    panels.backgroundforinterstital = &cover;
    return panels;
}

void add_winning_panel_exits(engine::GameObject& winning_panel, game::PanelsScript& panels) {
    if (!winning_panel.get<engine::RectTransform>()) {
        engine::log_warning("match", "the winning panel is not a screen element; its ways out are left off");
        return;
    }
    engine::GameObject& row = ui::element(winning_panel, "WinExits", {0, 90}, {900, 120}, {0.5f, 0});
    ui::bind(ui::button(row, "Home", "ui/button", {-220, 0}, {400, 110}, "HOME", 44), panels, "SplashScene");
    ui::bind(ui::button(row, "Restart", "ui/button/green", {220, 0}, {400, 110}, "PLAY AGAIN", 44), panels,
             "RestartOfflineScene");
}

}  // namespace scenes
