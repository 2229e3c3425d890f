#include "scenes/match_panels.hpp"

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/end_panel.hpp"
#include "game/match/quit_fee.hpp"
#include "game/match/panels_base.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_board.hpp"

namespace scenes {

using engine::Color;
using engine::Vec2;

namespace {
constexpr int kPanelsSortOrder = 10;

// Anchors `o` at the screen's centre, at `position` from it.
void centre_at(engine::GameObject& o, Vec2 position) {
    auto& rect = o.require<engine::RectTransform>();
    rect.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.set_anchored_position(position);
}
}  // namespace

void add_match_panels(engine::Scene& scene, game::PanelsBase& panels, const PanelNames& names) {
    panels.Allpics = ui::avatar_sprites();
    auto places = panels.places();

    engine::GameObject& canvas = scene.create("MatchPanels");
    canvas.add<engine::Canvas>(kPanelsSortOrder);
    canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});

    // The player in the band left of the board; the balance and the pause button in the band on
    // its right. The places let taps through.
    ui::Place me = ui::player_place(canvas, "PlayerPlace", kLeftBandHigh, {0.5f, 0.5f}, names.pic1, names.name1);
    *places[0].first = me.name;
    *places[0].second = me.pic;
    me.root->require<engine::Image>().raycast_target = false;
    const float fit = kBandPlaceHeight / me.root->require<engine::RectTransform>().size_delta().y;
    me.root->transform().set_local_scale({fit, fit, 1});
    panels.coinstext = ui::coin_badge(canvas, "coinstext");
    engine::GameObject& badge = *panels.coinstext->object().parent();
    badge.require<engine::Image>().raycast_target = false;
    centre_at(badge, kRightBandHigh);

    auto& pause = ui::icon_button(canvas, "PauseButton", "icon/home", kRightBandLow, 110, "ui/button/red");
    ui::bind(pause, panels, "QuitPanelActive");
    // A gamepad's Start pauses, and resumes from the quit panel; the back key closes it.
    pause.object().add<engine::Focusable>().shortcut = engine::Key::Menu;

    // The quit panel pauses the match; every way out of it sets time running again. Under the
    // player, what leaving costs; then the way back into the match, and the two ways out.
    const engine::Vec2 size{1000, 700};
    engine::GameObject& frame = ui::modal(canvas, "QuitPanel", size, engine::msg("PAUSED"));
    *places[1].second = &ui::image(frame, names.pic2, "avatar/0", {-150, 118}, {150, 150});
    *places[1].first = &ui::text(frame, names.name2, "", {110, 118}, {360, 70}, 44, ui::kWhite, true);
    (*places[1].first)->ellipsis = true;
    (*places[1].first)->min_font_size = 30;
    frame.parent()->add<game::QuitFee>().Line = &ui::text(frame, "FeeLine", "", {0, 22}, {860, 56}, 32, ui::kSoft);
    auto& resume = ui::button(frame, "Resume", "ui/button/green", {0, kQuitRowHigh}, kQuitButton, engine::msg("RESUME"), 48);
    ui::bind(resume, panels, "QuitPanelDeActive");
    resume.object().add<engine::Focusable>().shortcut = engine::Key::Menu;
    ui::bind(ui::button(frame, "Home", "ui/button", {-kQuitColumn, kQuitRowLow}, kQuitButton, engine::msg("HOME"), 44), panels, "SplashScene");
    ui::bind(ui::button(frame, "Restart", "ui/button", {kQuitColumn, kQuitRowLow}, kQuitButton, engine::msg("NEW GAME"), 44), panels,
             names.restart);
    auto& close = ui::icon_button(frame, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red");
    ui::bind(close, panels, "QuitPanelDeActive");
    close.object().add<engine::Focusable>().shortcut = engine::Key::Back;
    panels.QuitPanel = frame.parent();

    panels.backgroundforinterstital = &ui::cover_panel(canvas);
}

void keep_beside_board(engine::Scene& scene) {
    engine::GameObject* canvas = scene.find("MatchPanels");
    if (!canvas) return;
    for (std::size_t i = 0; i < canvas->child_count(); ++i) {
        engine::GameObject* o = canvas->child(i);
        if (auto* rect = o->get<engine::RectTransform>(); rect && o->active_self()) rect->keep_direction = true;
    }
}

// [SECTION] End panels
//
// The frame is centred a little low, so that its trophy and rays clear the corners' places; its
// box starts a quarter of its height below its top. From the ribbon down: the title, the prize
// line, the balance line and the row of ways out, each clear of the next and of the box's border.

namespace {
constexpr float kTitleY = -98, kPrizeY = -170, kBalanceY = -234, kExitsY = -336;
// The ribbon of the frame's picture (art/panel_art.cpp): its middle and the room inside its ends.
constexpr float kRibbonY = kEndFrameHeight / 2 - kEndFrameHeight * 0.44f, kRibbonWidth = 650, kRibbonHeight = 90;
constexpr Vec2 kExitSize{420, 100};
const Color kFeeRed{1.0f, 0.5f, 0.45f, 1};

void confetti(engine::GameObject& panel) {
    engine::GameObject& from = ui::element(panel, "Confetti", {0, 30}, {1920, 10}, {0.5f, 1});
    auto& rain = from.add<engine::ParticleSystem>(engine::Effect::Confetti);
    rain.spread = {940, 0};
    rain.colours = {{0.97f, 0.78f, 0.0f, 1}, {0.85f, 0.14f, 0.16f, 1}, {0.12f, 0.62f, 0.29f, 1},
                    {0.12f, 0.44f, 0.82f, 1}, {1, 1, 1, 1},          {1.0f, 0.55f, 0.75f, 1}};
    panel.require<game::EndPanelLook>().Confetti = &rain;
}
}  // namespace

engine::GameObject& add_end_panel(engine::GameObject& canvas, const std::string& name, const std::string& picture,
                                  const engine::Message& title, const engine::Message& line, int prize) {
    engine::GameObject& panel = ui::stretch(canvas, name);
    auto& look = panel.add<game::EndPanelLook>();
    look.Dim = &panel.add<engine::Image>(engine::Sprite{}, Color{ui::kDim.r, ui::kDim.g, ui::kDim.b, 0});  // takes every tap
    look.Prize = prize;

    auto& frame = ui::image(panel, "Frame", picture, {0, kEndFrameY}, {kEndFrameWidth, kEndFrameHeight});
    frame.preserve_aspect = false;
    // The word on the frame's ribbon, where the picture leaves room for it.
    ui::text(frame.object(), "Ribbon", prize > 0 ? engine::msg("WINNER") : engine::msg("YOU LOST"), {0, kRibbonY},
             {kRibbonWidth, kRibbonHeight}, 64, ui::kWhite, true);
    ui::text(panel, "WinnerText", title, {0, kTitleY}, {1100, 100}, 76, Color{1.0f, 0.82f, 0.25f, 1}, true);
    ui::text(panel, "PrizeText", line, {0, kPrizeY}, {900, 64}, 48, ui::kWhite, true);

    engine::GameObject& balance = ui::element(panel, "Balance", {0, kBalanceY}, {1000, 70});
    if (prize > 0) {
        ui::image(balance, "CoinIcon", "icon/coin", {-285, 0}, {60, 60});
        look.BalanceBefore = &ui::text(balance, "BalanceBefore", "", {-140, 0}, {220, 64}, 46, ui::kSoft, true);
        ui::text(balance, "Arrow", "\u2192", {0, 0}, {80, 64}, 46, ui::kSoft, true);
        look.BalanceAfter = &ui::text(balance, "BalanceAfter", "", {150, 0}, {240, 64}, 46, ui::kGold, true);
        confetti(panel);
    } else {
        ui::image(balance, "CoinIcon", "icon/coin", {-270, 0}, {60, 60});
        look.BalanceAfter = &ui::text(balance, "BalanceAfter", "", {-120, 0}, {220, 64}, 46, ui::kGold, true);
        look.FeeText = &ui::text(balance, "Fee", "", {170, 0}, {380, 64}, 38, kFeeRed, true);
        look.FeeColour = kFeeRed;
        look.NoFeeColour = ui::kSoft;
    }
    panel.set_active(false);
    return panel;
}

namespace {
// Over the match panels' furniture (the player, the balance, the pause button and what a mode adds
// beside the board), which it dims with the board, and under the panels that show now and then
// (the quit panel, the cover, a mode's own panels: inactive while the scene is built), which may
// open from it or over it and keep their order above.
void lift_end_panel(engine::GameObject& end_panel, game::PanelsBase& panels) {
    engine::GameObject& canvas = *panels.QuitPanel->parent();
    end_panel.set_parent(&canvas);
    std::vector<engine::GameObject*> above;
    for (std::size_t i = 0; i < canvas.child_count(); ++i) {
        engine::GameObject* o = canvas.child(i);
        if (!o->active_self() && !o->get<game::EndPanelLook>()) above.push_back(o);
    }
    for (engine::GameObject* o : above) o->set_as_last_sibling();
}
}  // namespace

void add_end_panel_exits(engine::GameObject& end_panel, game::PanelsBase& panels, const PanelNames& names) {
    lift_end_panel(end_panel, panels);
    engine::GameObject& row = ui::element(end_panel, "Exits", {0, kExitsY}, {1100, kExitSize.y});
    ui::bind(ui::button(row, "Home", "ui/button", {-240, 0}, kExitSize, engine::msg("HOME"), 44), panels, "SplashScene");
    ui::bind(ui::button(row, "Restart", "ui/button/green", {240, 0}, kExitSize, engine::msg("PLAY AGAIN"), 44), panels, names.restart);
}

}  // namespace scenes
