// Scene "Daily Rewards Landscape": the seven-day calendar in a window on the 1920x1080 canvas.
//
// Sections:
//   [SECTION] Tiles    the template of one day's tile
//   [SECTION] Window   the row of tiles, the time left, the claim and close controls, the test
//                      controls, the claim message, the balance
//   [SECTION] Scene    the components and their wiring, and the registration
//
// Every object that a field of the window or of a tile names bears that field's name; tiles are
// named "Day1" to "Day7". The calendar comes first: the window listens to it when it awakes.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/daily_reward_ui.hpp"
#include "game/rewards/daily_rewards.hpp"
#include "game/rewards/daily_rewards_interface.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec2;
using game::DailyRewardsInterface;
using game::DailyRewardUI;
namespace ui = scenes::ui;

constexpr int kDays = 7;
constexpr Vec2 kTile{220, 330};
constexpr Vec2 kWindow{1780, 940};

// [SECTION] Tiles

GameObject& make_tile(GameObject* parent, engine::Scene&) {
    GameObject& tile = ui::element(*parent, "Day", {0, 0}, kTile);
    auto& t = tile.add<DailyRewardUI>();
    t.colorClaim = {0.6f, 0.92f, 0.62f, 1};
    t.colorUnclaimed = {0.86f, 0.88f, 1, 1};
    auto& back = ui::stretch(tile, "imageRewardBackground").add<engine::Image>(engine::Sprite{"tile/day"});
    back.raycast_target = false;
    t.imageRewardBackground = &back;
    GameObject& glow = ui::stretch(tile, "highlight");
    glow.add<engine::Image>(engine::Sprite{"tile/glow"}).raycast_target = false;
    t.highlight = &glow;
    t.textDay = &ui::text(tile, "textDay", engine::msg("Day {day}").arg("day", "1"), {0, 118}, {190, 56}, 40, ui::kInk, true);
    t.imageReward = &ui::image(tile, "imageReward", "", {0, 5}, {160, 160});
    t.textReward = &ui::text(tile, "textReward", "", {0, -112}, {200, 56}, 42, ui::kInk, true);
    t.tick = &ui::image(tile, "tick", "icon/tick", {68, -50}, {84, 84}).object();
    return tile;
}

// [SECTION] Window

struct Window {
    DailyRewardsInterface* ui;
    GameObject* frame;
};

void tiles_row(Window& w) {
    GameObject& view = ui::element(*w.frame, "scrollRect", {0, 40}, {1680, 360});
    w.ui->scrollRect = &view;
    w.ui->dailyRewardsGroup = &ui::element(view, "dailyRewardsGroup", {0, 0}, {kDays * w.ui->tileSpacing, kTile.y});
    w.ui->dailyRewardTemplate = make_tile;
}

void controls(Window& w) {
    GameObject& f = *w.frame;
    w.ui->textTimeDue = &ui::text(f, "textTimeDue", "", {0, -180}, {1300, 64}, 44, ui::kWhite, true);
    w.ui->buttonClaim = &ui::clicking(ui::button(f, "buttonClaim", "ui/button/green", {0, -292}, {440, 120}, engine::msg("CLAIM"), 64));
    w.ui->buttonCloseWindow = &ui::clicking(ui::button(f, "buttonCloseWindow", "ui/button", {-620, -292}, {300, 104}, engine::msg("BACK"), 48));
    w.ui->buttonClose = &ui::clicking(ui::icon_button(f, "buttonClose", "icon/close", {kWindow.x / 2 - 70, kWindow.y / 2 - 70},
                                                  104, "ui/button/red"));

    // The test controls: shown only when the window's isDebug is set.
    GameObject& debug = ui::element(f, "panelDebug", {560, -292}, {600, 100});
    struct Row {
        const char* name;
        const char* caption;
        engine::Button* DailyRewardsInterface::*field;
    };
    const Row rows[] = {
        {"buttonAdvanceDay", N_("+1 DAY"), &DailyRewardsInterface::buttonAdvanceDay},
        {"buttonAdvanceHour", N_("+1 HOUR"), &DailyRewardsInterface::buttonAdvanceHour},
        {"buttonReset", N_("RESET"), &DailyRewardsInterface::buttonReset},
        {"buttonReloadScene", N_("RELOAD"), &DailyRewardsInterface::buttonReloadScene},
    };
    for (int i = 0; i < 4; ++i)
        w.ui->*rows[i].field = &ui::button(debug, rows[i].name, "ui/button", {(i - 1.5f) * 150, 0}, {140, 80}, engine::msg(rows[i].caption), 26);
    w.ui->panelDebug = &debug;
}

void claim_message(GameObject& canvas, DailyRewardsInterface& window) {
    const Vec2 size{900, 700};
    GameObject& f = ui::modal(canvas, "panelReward", size, engine::msg("DAILY REWARD"));
    window.panelReward = f.parent();
    window.imageReward = &ui::image(f, "imageReward", "", {0, 55}, {260, 260});
    window.textReward = &ui::text(f, "textReward", "", {0, -105}, {800, 70}, 52, ui::kWhite, true);
    window.buttonCloseReward = &ui::clicking(ui::button(f, "buttonCloseReward", "ui/button/green", {0, -210}, {320, 110}, engine::msg("OK"), 56));
}

// [SECTION] Scene

void build_daily_rewards(engine::Scene& s) {
    auto& calendar = s.create("DailyRewards").add<game::DailyRewards>();
    for (int day = 1; day <= kDays; ++day)
        calendar.rewards.push_back({N_("Coins"), game::DailyRewards::coins_for_day(day), {"reward/coins/" + std::to_string(day)}});
    calendar.keepOpen = true;  // the window stays up between claims, with the time left

    GameObject& canvas = s.create("Canvas");
    canvas.add<engine::Canvas>();
    canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});
    ui::stretch(canvas, "Background").add<engine::Image>(engine::Sprite{"bg/calendar"});

    auto& window = s.create("DailyRewardsInterface").add<DailyRewardsInterface>();
    window.canvas = &canvas;
    GameObject& frame = ui::element(canvas, "Window", {0, 0}, kWindow);
    frame.add<engine::Image>(engine::Sprite{"panel/generic"});
    // Clear of the balance in the corner beside it: a longer translation is drawn smaller.
    ui::text(frame, "Title", engine::msg("DAILY REWARDS"), {0, 345}, {800, 100}, 80, ui::kGold, true);
    ui::text(frame, "Line", engine::msg("Come back every day: each day in a row pays more!"), {0, 260}, {1300, 56}, 36, ui::kSoft, true);
    Window w{&window, &frame};
    tiles_row(w);
    controls(w);
    claim_message(canvas, window);

    // The balance in the window's upper left corner, over the claim message's dimmed screen: a
    // claim's coins fly to it from the message's picture and it counts up.
    GameObject& badge = *ui::coin_badge(canvas, "Balance")->object().parent();
    auto& at = badge.require<engine::RectTransform>();
    at.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    at.set_anchored_position({-kWindow.x / 2 + 275, kWindow.y / 2 - 128});
    ui::coin_arrivals(badge, nullptr, canvas, &window.imageReward->object());
}

}  // namespace

void register_daily_rewards_scene(engine::SceneManager& scenes) {
    scenes.register_scene("Daily Rewards Landscape", build_daily_rewards);
}

}  // namespace scenes
