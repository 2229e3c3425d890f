/*
 * Runs the prize wheel from draw to payment. SpinTheWheel draws a slice into winningItem and hands
 * it to AnimateSpin, whose closing onReward event leads to StartReward and AnimateReward;
 * ClaimReward then stores the claim, pays and puts the wheel back. The animation does not decide
 * the prize, it turns to the slice already drawn. m_busy spans the whole path and only ClaimReward
 * clears it, so a flow that skips the claim leaves the spin control off.
 */
#include "game/rewards/wheel_manager.hpp"

#include <algorithm>

#include "engine/core/assert.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/resource_tracker.hpp"
#include "game/common/settings_keys.hpp"
#include "game/rewards/spin_button_controller.hpp"

namespace game {

namespace {

constexpr float kRewardSeconds = 1;
// The pause between the wheel coming to rest and onReward.
constexpr double kSettleSeconds = 1;
// Where the growing prize picture sits under the prize display.
constexpr engine::Vec3 kPrizePlace{0, -229, 0};

// Canvas elements are placed by their layout, world objects by their transform.
void set_local_position(engine::GameObject& o, engine::Vec3 p) {
    if (auto* rt = o.get<engine::RectTransform>())
        rt->set_anchored_position({p.x, p.y});
    else
        o.transform().set_local_position(p);
}

// An object whose destruction has been requested counts as gone, even while a pointer to it is
// still held.
bool alive(const engine::GameObject* o) { return o && !o->destroy_requested(); }

std::string angle_text(float degrees) { return engine::to_text(engine::Value(static_cast<double>(degrees))); }

}  // namespace

const char* item_type_name(ITEM_TYPES type) {
    switch (type) {
        case ITEM_TYPES::None: return "None";
        case ITEM_TYPES::Hammer: return "Hammer";
        case ITEM_TYPES::Heart: return "Heart";
        case ITEM_TYPES::Coin: return "Coin";
        case ITEM_TYPES::Brush: return "Brush";
        case ITEM_TYPES::Gem: return "Gem";
    }
    // Reached only by a number outside the enum, which is then named like None.
    return "None";
}

// [SECTION] Picking and spinning

void WheelManager::PickWinningItem(WheelResults* wheelResults) {
    if (wheelItems.empty()) return;
    float sum = 0;
    for (const WheelItem& item : wheelItems) sum += item.dropChance;
    // The draw walks along the slices laid end to end, each as long as its dropChance. With
    // chances 1, 2, 1 the sum is 4; a draw of 2.5 becomes 1.5 after the first slice and -0.5 after
    // the second, so the second wins. Chances are relative and need not add up to 1 or 100.
    float r = engine().random().range_float(0, sum);
    // When float rounding leaves r above 0 after the last slice, the last slice wins.
    WheelItem* won = &wheelItems.back();
    for (WheelItem& item : wheelItems) {
        r -= item.dropChance;
        if (r <= 0) {
            won = &item;
            break;
        }
    }
    winningItem = won;
    if (wheelResults) wheelResults->itemsWon.push_back(*won);
}

void WheelManager::SpinTheWheel() {
    if (m_busy) {
        engine::log_debug("wheel", "a spin or its prize is under way; the spin waits for the claim");
        return;
    }
    if (wheelItems.empty()) {
        engine::log_warning("wheel", "the wheel has no slices; nothing can be won");
        return;
    }
    PickWinningItem();
    engine::log_info("wheel", "sab change Day1");
    // Whole seconds, with the upper bound left out: the defaults 3 and 4 always give 3.
    // AnimateSpin also uses this number as the count of full turns, so it must stay whole for the
    // wheel to land on the slice.
    int spinTime = engine().random().range_int(minSpinTime, maxSpinTime);
    // Set before the routine starts, so another call is refused from here on.
    set_busy(true);
    start_routine(AnimateSpin(static_cast<float>(spinTime), winningItem));
}

engine::AnimationCurve WheelManager::CreateSampleAnimation() { return engine::AnimationCurve::ease_in_out(0, 0, 1, 1); }

// Integer division drops the remainder: 8 slices give 45, 7 give 51.
int WheelManager::slice_angle() const { return wheelItems.empty() ? 0 : 360 / static_cast<int>(wheelItems.size()); }

engine::GameObject* WheelManager::turning_part() const {
    engine::GameObject* wheel = object().child(std::size_t{0});
    ENGINE_ASSERT(wheel != nullptr, "the wheel's turning part must be the first child of the WheelManager's object");
    return wheel;
}

void WheelManager::set_busy(bool busy) {
    m_busy = busy;
    if (SpinButton) SpinButton->interactable = !busy;
}

// [SECTION] The prize

void WheelManager::StartReward() {
    if (!winningItem) {
        engine::log_warning("wheel", "no slice has been won yet; there is no prize to show");
        return;
    }
    m_rewardRoutine = start_routine(AnimateReward(winningItem));
}

void WheelManager::ClaimReward() {
    // Claiming clears m_rewardDisplay, so a second claim of the same prize stops here. A claim
    // made while the picture is still growing is accepted.
    if (!alive(m_rewardDisplay) || !winningItem) {
        engine::log_warning("wheel", "no prize is shown; there is nothing to claim");
        return;
    }
    // The weekday and the payment land together: a claim recorded is a claim paid.
    engine::SettingsTransaction together(engine().store());
    const engine::LocalTime now = engine().platform().local_time();
    engine().store().set_string(keys::Day, engine::weekday_name(now.weekday));
    engine().store().set_string(keys::SpinDate, SpinButtonController::date_text(now));
    // The growth routine works on the display's picture, so it is stopped before the display is
    // destroyed.
    if (m_rewardRoutine) stop_routine(m_rewardRoutine);
    m_rewardRoutine = 0;
    ResetRotation();
    m_rewardDisplay->destroy();
    m_rewardDisplay = nullptr;
    if (auto* tracker = object().scene().find_component<ResourceTracker>())
        tracker->AddResources(*winningItem);
    else
        engine::log_error("wheel", "the scene has no ResourceTracker; the prize is not paid");
    set_busy(false);
}

// Minus one slice is also the angle AnimateSpin starts from, so the next spin begins without a
// jump. Change both together.
void WheelManager::ResetRotation() { turning_part()->transform().set_local_rotation(static_cast<float>(-slice_angle())); }

void WheelManager::SimulateTheWheel(int numberOfSpins) {
    WheelResults results;
    // These are real draws through PickWinningItem, so winningItem ends on the last one. Nothing
    // turns and nothing is paid.
    for (int i = 0; i < numberOfSpins; ++i) PickWinningItem(&results);
    // None has no line of its own, yet slices of that type still count in the total logged below.
    for (ITEM_TYPES type : {ITEM_TYPES::Hammer, ITEM_TYPES::Heart, ITEM_TYPES::Coin, ITEM_TYPES::Brush, ITEM_TYPES::Gem}) {
        auto found = std::count_if(results.itemsWon.begin(), results.itemsWon.end(), [type](const WheelItem& w) {
            return std::string(item_type_name(w.itemType)) == item_type_name(type);
        });
        results.output += "Found " + std::string(item_type_name(type)) + " " + std::to_string(found) + " time(s).\n";
    }
    engine::log_info("wheel", "Results from " + std::to_string(results.itemsWon.size()) + " won items:\n" + results.output);
}

void WheelManager::loadSceneSplashScreen() { engine().scenes().load("SplashScreen"); }

// [SECTION] Routines

engine::Routine WheelManager::AnimateSpin(float spinTime, WheelItem* item) {
    const int S = slice_angle();
    const float target = item->itemObject ? item->itemObject->transform().local_rotation() : 0;
    engine::log_info("wheel", std::string("Winning item: ") + item_type_name(item->itemType) + item->prefix +
                                  std::to_string(item->itemValue) + item->affix + "\nTarget angle: " + angle_text(target));
    if (spinCurves.empty()) {
        engine::log_warning("wheel", "No spin animation curves defined! Creating and using an example curve...");
        // The example curve is kept in the list, so later spins find it and the warning is not
        // repeated.
        spinCurves.push_back(CreateSampleAnimation());
    }
    // The upper bound is excluded, so the index stays within the list.
    const engine::AnimationCurve curve = spinCurves[engine().random().range_int(0, static_cast<int>(spinCurves.size()))];

    const float start = static_cast<float>(-S);
    const int E = S - S % 2;  // the largest even number not above S
    const float turns = spinDirection == SPIN_DIRECTION::Clockwise ? 360.0f : -360.0f;
    // The full turns vanish modulo 360, and what remains cancels the slice's own angle. With S 60,
    // target 120 and 3 clockwise turns, landing is 1080 + 120 - 60 = 1140 and the wheel rests at
    // -60 - 1140 = -1200, which is -120. With an odd S such as 45, E is 44 and the rest angle is
    // one degree further.
    const float landing = spinTime * turns + target - static_cast<float>(E);
    engine::Transform& wheel = turning_part()->transform();

    // Elapsed game time is read off the clock, so a spin lasts spinTime to the frame.
    const double began = engine().clock().game_time();
    for (;;) {
        double t = engine().clock().game_time() - began;
        // The tolerance ends the spin on a frame that falls a hair short of spinTime. With a
        // spinTime of 0 the loop ends here, before the division below.
        if (t >= spinTime - engine::Clock::kEpsilon) break;
        wheel.set_local_rotation(start - landing * curve(static_cast<float>(t / spinTime)));
        co_await engine::EndOfFrame{};
    }
    // The last frame drawn in the loop falls short of the end, so the final angle is set
    // explicitly. It is right only for a curve that reaches 1 at time 1, as the example curve
    // does.
    wheel.set_local_rotation(start - landing * curve(1));
    co_await engine::WaitGame{kSettleSeconds};
    onReward();
}

engine::Routine WheelManager::AnimateReward(WheelItem* item) {
    ENGINE_ASSERT(item->itemTemplate, "each slice needs its itemTemplate: the prize display is a copy made by it");
    // Runs before the display is made, so the new display is not among the children hidden.
    for (std::size_t i = 0; i < object().child_count(); ++i) object().child(i)->set_active(false);

    engine::GameObject& display = item->itemTemplate(&object(), object().scene());
    display.set_name("rewardDisplay");
    set_local_position(display, {0, 0, 0});
    display.transform().set_local_rotation(0);
    display.transform().set_local_scale({1, 1, 1});
    m_rewardDisplay = &display;
    engine::GameObject* picture = display.child(std::size_t{0});
    ENGINE_ASSERT(picture != nullptr, "a slice's first child must be its prize picture");
    const engine::Vec3 startScale = picture->transform().local_scale();
    if (!hasRewardScaleCurve) {
        engine::log_info("wheel", "Creating an example curve to use for the reward scale...");
        rewardScaleCurve = CreateSampleAnimation();
        hasRewardScaleCurve = true;
    }
    auto grow_to = [&](float progress) {
        set_local_position(*picture, kPrizePlace);
        // The growth is added to the starting scale, not multiplied: with rewardScale 2, a picture
        // at scale 1 has scale 2 when the curve gives 0.5 and ends at 3.
        float g = rewardScale * rewardScaleCurve(progress);
        picture->transform().set_local_scale({startScale.x + g, startScale.y + g, startScale.z + g});
    };

    const double began = engine().clock().game_time();
    for (;;) {
        double timer = engine().clock().game_time() - began;
        if (timer >= kRewardSeconds - engine::Clock::kEpsilon || !alive(m_rewardDisplay)) break;
        grow_to(static_cast<float>(timer / kRewardSeconds));
        co_await engine::EndOfFrame{};
    }
    // The loop ends either on time or because the display is gone. In the second case the picture
    // must not be touched and no effect is made.
    if (!alive(m_rewardDisplay)) co_return;
    grow_to(1);
    if (rewardEffectTemplate) rewardEffectTemplate(m_rewardDisplay, object().scene());
}

// [SECTION] Inspection

const engine::Members<WheelManager> WheelManager::members{
    engine::field("minSpinTime", &WheelManager::minSpinTime),
    engine::field("maxSpinTime", &WheelManager::maxSpinTime),
    engine::field("rewardScale", &WheelManager::rewardScale),
    engine::read_only<WheelManager>("winningItem",
                                    [](const auto& self) {
                                        // Lower-case "none" means that nothing has been drawn yet;
                                        // a drawn slice of type None reads "None".
                                        return engine::Value(std::string(
                                            self.winningItem ? item_type_name(self.winningItem->itemType) : "none"));
                                    }),
    engine::read_only<WheelManager>("winningValue",
                                    [](const auto& self) { return engine::Value(self.winningItem ? self.winningItem->itemValue : 0); }),
    engine::read_only<WheelManager>("busy", [](const auto& self) { return engine::Value(self.m_busy); }),
    engine::op<WheelManager>("PickWinningItem", [](auto& self) { self.PickWinningItem(); }),
    engine::op("SpinTheWheel", &WheelManager::SpinTheWheel),
    engine::op("StartReward", &WheelManager::StartReward),
    engine::op("ClaimReward", &WheelManager::ClaimReward),
    engine::op("ResetRotation", &WheelManager::ResetRotation),
    engine::op("SimulateTheWheel", &WheelManager::SimulateTheWheel),
    engine::op("loadSceneSplashScreen", &WheelManager::loadSceneSplashScreen),
};

void WheelManager::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
