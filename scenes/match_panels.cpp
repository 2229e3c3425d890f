#include "scenes/match_panels.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/panels_base.hpp"
#include "scenes/hub_ui.hpp"

namespace scenes {

namespace {
constexpr int kAvatars = 8;  // the same avatars, in the same order, as the hub's profile
constexpr int kPanelsSortOrder = 10;
}  // namespace

void add_match_panels(engine::Scene& scene, game::PanelsBase& panels, const PanelNames& names) {
    for (int i = 0; i < kAvatars; ++i) panels.Allpics.push_back({"avatar/" + std::to_string(i)});
    auto places = panels.places();

    engine::GameObject& canvas = scene.create("MatchPanels");
    canvas.add<engine::Canvas>(kPanelsSortOrder);
    canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});

    // The player, top left; the balance and the pause button, top right. Both lie in the corners
    // above the seat panels and let taps through.
    ui::Place me = ui::player_place(canvas, "PlayerPlace", {250, -70}, {0, 1}, names.pic1, names.name1);
    *places[0].first = me.name;
    *places[0].second = me.pic;
    me.root->require<engine::Image>().raycast_target = false;
    panels.coinstext = ui::coin_badge(canvas, "coinstext");
    panels.coinstext->object().parent()->require<engine::Image>().raycast_target = false;

    auto& pause = ui::icon_button(canvas, "PauseButton", "icon/home", {-80, -70}, 110, "ui/button/red");
    pause.object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    ui::bind(pause, panels, "QuitPanelActive");

    // The quit panel pauses the match; every way out of it sets time running again.
    const engine::Vec2 size{1000, 700};
    engine::GameObject& frame = ui::modal(canvas, "QuitPanel", size, "PAUSED");
    *places[1].second = &ui::image(frame, names.pic2, "avatar/0", {-150, 130}, {150, 150});
    *places[1].first = &ui::text(frame, names.name2, "", {110, 130}, {360, 70}, 44, ui::kWhite, true);
    (*places[1].first)->ellipsis = true;
    ui::bind(ui::button(frame, "Resume", "ui/button/green", {0, -10}, {460, 110}, "RESUME", 48), panels,
             "QuitPanelDeActive");
    ui::bind(ui::button(frame, "Home", "ui/button", {-240, -165}, {420, 110}, "HOME", 44), panels, "SplashScene");
    ui::bind(ui::button(frame, "Restart", "ui/button", {240, -165}, {420, 110}, "NEW GAME", 44), panels, names.restart);
    ui::bind(ui::icon_button(frame, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red"),
             panels, "QuitPanelDeActive");
    panels.QuitPanel = frame.parent();

    panels.backgroundforinterstital = &ui::cover_panel(canvas);
}

void add_end_panel_exits(engine::GameObject& end_panel, game::PanelsBase& panels, const PanelNames& names) {
    engine::GameObject& row = ui::element(end_panel, "Exits", {0, 90}, {900, 120}, {0.5f, 0});
    ui::bind(ui::button(row, "Home", "ui/button", {-220, 0}, {400, 110}, "HOME", 44), panels, "SplashScene");
    ui::bind(ui::button(row, "Restart", "ui/button/green", {220, 0}, {400, 110}, "PLAY AGAIN", 44), panels, names.restart);
}

}  // namespace scenes
