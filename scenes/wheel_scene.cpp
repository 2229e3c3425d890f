// Scene "SpinWheel": the prize wheel on its stage, laid out on the 1920x1080 landscape canvas.
//
// Sections:
//   [SECTION] The wheel     the turning part with its eight slices, the rim with its lights, the
//                           pointer and the hub cap, all children of the WheelManager's object
//   [SECTION] Around it     the prize counters, the spin control, the place kept for the reward
//                           button, the prize's claim, the close control
//   [SECTION] Scene         the components and their wiring, and the registration
//
// The prize display is placed 229 units below the WheelManager's object, so that object sits that
// far above the wheel's centre: the prize grows where the wheel was.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/resource_tracker.hpp"
#include "game/services/advert_ids.hpp"
#include "game/rewards/reward_link.hpp"
#include "game/rewards/spin_button_controller.hpp"
#include "game/rewards/wheel_manager.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec2;
using game::ITEM_TYPES;
using game::WheelItem;
using game::WheelManager;
namespace ui = scenes::ui;

constexpr float kWheelY = -30;        // the wheel's centre, from the screen's centre
constexpr float kPrizeDrop = 229;     // where the prize display puts its picture, below its object
constexpr float kFace = 800, kRim = 880;
constexpr float kPrizeRadius = 268, kPrizeSize = 124;

// The slice table: eight slices 45 degrees apart; the big prizes are rare.
struct SliceRow {
    ITEM_TYPES type;
    int value;
    float weight;
};
constexpr SliceRow kSlices[] = {
    {ITEM_TYPES::Coin, 100, 20},  {ITEM_TYPES::Heart, 5, 14}, {ITEM_TYPES::Coin, 250, 9}, {ITEM_TYPES::Hammer, 3, 14},
    {ITEM_TYPES::Coin, 500, 3},   {ITEM_TYPES::Brush, 2, 14}, {ITEM_TYPES::Gem, 10, 4},   {ITEM_TYPES::Coin, 1000, 1},
};
constexpr ITEM_TYPES kCounterTypes[] = {ITEM_TYPES::Hammer, ITEM_TYPES::Heart, ITEM_TYPES::Coin, ITEM_TYPES::Brush,
                                        ITEM_TYPES::Gem};

std::string prize_picture(ITEM_TYPES type) { return std::string("prize/") + game::item_type_name(type); }

// [SECTION] The wheel

std::string prize_amount(const WheelItem& item) { return item.prefix + std::to_string(item.itemValue); }

// Slice k: an element over the whole face, turned to its angle; its first child is the prize
// picture near the rim, on the wheel with the amount under it. The prize display, a copy that
// grows where the wheel was, has the picture alone: the claim panel writes the amount under it.
enum class Amount { Under, None };
GameObject& make_slice(GameObject* parent, int k, const WheelItem& item, Amount amount) {
    GameObject& slice = ui::element(*parent, "Slice" + std::to_string(k), {0, 0}, {kFace, kFace});
    slice.transform().set_local_rotation(45.0f * k);
    auto& prize = ui::image(slice, "Prize", prize_picture(item.itemType), {0, kPrizeRadius}, {kPrizeSize, kPrizeSize});
    if (amount == Amount::Under) ui::text(prize.object(), "Amount", prize_amount(item), {0, -94}, {170, 52}, 40, ui::kWhite, true);
    return slice;
}

void wheel(WheelManager& manager) {
    GameObject& m = manager.object();
    GameObject& turning = ui::element(m, "Wheel", {0, -kPrizeDrop}, {kFace, kFace});
    turning.add<engine::Image>(engine::Sprite{"wheel/face"}).raycast_target = false;
    // The face with its prizes and amounts turns as one picture.
    turning.add<engine::PictureGroup>();
    for (int k = 0; k < 8; ++k) {
        WheelItem item;
        item.dropChance = kSlices[k].weight;
        item.itemType = kSlices[k].type;
        item.itemValue = kSlices[k].value;
        item.itemTemplate = [k, item](GameObject* parent, engine::Scene&) -> GameObject& {
            return make_slice(parent, k, item, Amount::None);
        };
        item.itemObject = &make_slice(&turning, k, item, Amount::Under);
        manager.wheelItems.push_back(item);
    }
    ui::image(m, "Rim", "wheel/rim", {0, -kPrizeDrop}, {kRim, kRim});
    ui::image(m, "Pointer", "wheel/pointer", {0, -kPrizeDrop + 468}, {110, 154});
    ui::image(m, "HubCap", "icon/coin", {0, -kPrizeDrop}, {150, 150});
    manager.rewardEffectTemplate = [](GameObject* parent, engine::Scene&) -> GameObject& {
        return ui::image(*parent, "PrizeShine", "prize/shine", {0, -kPrizeDrop}, {560, 560}).object();
    };
    manager.ResetRotation();
}

// [SECTION] Around it

void counters(game::ResourceTracker& tracker) {
    GameObject& panel = tracker.object();
    panel.add<engine::Image>(engine::Sprite{"panel/generic"}).raycast_target = false;
    ui::text(panel, "Title", engine::msg("YOUR PRIZES"), {0, 280}, {320, 60}, 40, ui::kGold, true);
    int row = 0;
    for (ITEM_TYPES type : kCounterTypes) {
        float y = 175 - row * 102.0f;
        std::string name = std::string(game::item_type_name(type)) + "Counter";
        GameObject& r = ui::element(panel, name, {0, y}, {300, 90});
        r.add<engine::Image>(engine::Sprite{"ui/input"}, engine::Color{0.2f, 0.2f, 0.45f, 0.9f}).raycast_target = false;
        ui::image(r, "Icon", prize_picture(type), {-100, 0}, {76, 76});
        tracker.textMeshes.push_back(
            &ui::text(r, "textMeshes" + std::to_string(row), "0", {45, 0}, {180, 64}, 44, ui::kWhite, true));
        ++row;
    }
}

struct Controls {
    engine::Button* spin;
    GameObject* claim_panel;
    engine::Text* won_amount;
    engine::Button* claim;
    GameObject* claimed_note;
    engine::Image* claimed_prize;
    engine::Text* claimed_amount;
};

// Where the wheel was, once its prize is claimed: what was won and when the next spin comes.
GameObject& claimed_card(GameObject& canvas, Controls& c) {
    GameObject& card = ui::element(canvas, "ClaimedNote", {0, kWheelY}, {800, 600});
    card.add<engine::Image>(engine::Sprite{"panel/generic"}).raycast_target = false;
    ui::text(card, "Title", engine::msg("PRIZE CLAIMED!"), {0, 200}, {680, 90}, 64, ui::kGold, true);
    c.claimed_prize = &ui::image(card, "Prize", "", {-120, 30}, {190, 190});
    c.claimed_amount = &ui::text(card, "Amount", "", {120, 30}, {260, 100}, 72, ui::kWhite, true);
    ui::text(card, "Line", engine::msg("Come back tomorrow for another free spin."), {0, -170}, {640, 120}, 40, ui::kSoft, true);
    card.set_active(false);
    return card;
}

Controls controls(GameObject& canvas, WheelManager& manager) {
    Controls c{};
    c.spin = &ui::clicking(ui::button(canvas, "SpinButton", "ui/button/green", {690, 60}, {400, 150}, engine::msg("SPIN"), 72));
    ui::bind(*c.spin, manager, "SpinTheWheel");
    // Under the spin, and gone with it once the day's spin is spent.
    ui::text(c.spin->object(), "SpinLine", engine::msg("One free spin every day"), {0, -110}, {420, 50}, 30, ui::kSoft, true);
    // The reward button: a rewarded video for 300 coins.
    GameObject& place = ui::element(canvas, "RewardLinkPlace", {690, -200}, {400, 130});
    auto& reward = ui::clicking(ui::button(place, "RewardButton", "ui/button", {0, 0}, {400, 130}));
    reward.object().add<game::RewardLink>();
    ui::image(reward.object(), "Icon", "icon/video", {-130, 0}, {90, 90});
    ui::text(reward.object(), "Caption", engine::msg("+{coins} COINS").arg("coins", std::to_string(game::advert_ids::kRewardCoins)), {45, 18}, {260, 56}, 36, ui::kWhite, true);
    ui::text(reward.object(), "Line", engine::msg("watch a video"), {45, -26}, {260, 40}, 28, ui::kWhite);

    c.claim_panel = &ui::stretch(canvas, "ClaimPanel");
    ui::text(*c.claim_panel, "YouWon", engine::msg("YOU WON!"), {0, 360}, {740, 130}, 110, ui::kGold, true);
    c.won_amount = &ui::text(*c.claim_panel, "WonAmount", "", {0, -340}, {400, 80}, 64, ui::kWhite, true);
    c.claim = &ui::clicking(ui::button(*c.claim_panel, "ClaimButton", "ui/button/green", {0, -456}, {420, 120}, engine::msg("CLAIM"), 64));
    c.claim_panel->set_active(false);

    c.claimed_note = &claimed_card(canvas, c);

    auto& close = ui::clicking(ui::icon_button(canvas, "CloseButton", "icon/close", {-90, -80}, 110, "ui/button/red"));
    close.object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    ui::bind(close, manager, "loadSceneSplashScreen");
    return c;
}

// [SECTION] Scene

void build_wheel(engine::Scene& s) {
    GameObject& canvas = s.create("Canvas");
    canvas.add<engine::Canvas>();
    canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});
    ui::stretch(canvas, "Background").add<engine::Image>(engine::Sprite{"bg/wheel"});
    ui::text(canvas, "Title", engine::msg("SPIN & WIN"), {-650, 400}, {480, 100}, 72, ui::kGold, true);

    auto& tracker = ui::element(canvas, "ResourceTracker", {-690, -60}, {400, 720}).add<game::ResourceTracker>();
    counters(tracker);

    auto& manager = ui::element(canvas, "WheelManager", {0, kWheelY + kPrizeDrop}, {kRim, kRim}).add<WheelManager>();
    // A quick start and a long, slow run-out; the prize overshoots a little and settles.
    manager.spinCurves = {engine::AnimationCurve{{0, 0, 0, 2.4f}, {1, 1, 0, 0}}};
    manager.rewardScaleCurve = engine::AnimationCurve{{0, 0, 0, 0}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}};
    manager.hasRewardScaleCurve = true;
    wheel(manager);
    Controls c = controls(canvas, manager);

    manager.SpinButton = c.spin;
    tracker.SpinButton = &c.spin->object();
    s.create("SpinButtonController").add<game::SpinButtonController>().SpinButton = &c.spin->object();

    // The balance, top right: a claimed prize's coins fly to it from the claimed card and it counts up,
    // as a paid video's do.
    GameObject& badge = *ui::coin_badge(canvas, "Balance")->object().parent();
    badge.require<engine::RectTransform>().set_anchored_position({-370, -80});
    ui::coin_arrivals(badge, nullptr, canvas, c.claimed_note);

    manager.onReward.add([&manager] { manager.StartReward(); });
    manager.onReward.add([&manager, c] {
        if (manager.winningItem) c.won_amount->text = prize_amount(*manager.winningItem);
        c.claim_panel->set_active(true);
    });
    c.claim->on_click.add([&manager, c] {
        if (const WheelItem* won = manager.winningItem) {
            c.claimed_prize->sprite = engine::Sprite{prize_picture(won->itemType)};
            c.claimed_amount->text = prize_amount(*won);
        }
        manager.ClaimReward();
        c.claim_panel->set_active(false);
        c.claimed_note->set_active(true);
    });
}

}  // namespace

void register_wheel_scene(engine::SceneManager& scenes) { scenes.register_scene("SpinWheel", build_wheel); }

}  // namespace scenes
