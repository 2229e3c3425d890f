#pragma once
// The prize wheel of scene "SpinWheel". A spin picks the winning slice first, by weighted chance,
// then turns the wheel so that it comes to rest on that slice; a second after it stops, `onReward`
// fires (the scene connects it to StartReward), and the prize is shown growing where the wheel
// was. Claiming it records today's weekday under "Day" and pays it through the scene's
// ResourceTracker.
//
// The slices (how many, their weights, prize types, amounts, pictures and angles) are data of the
// scene. The wheel's turning part is the first child of this component's object; every child of
// that object is hidden while the prize is shown, and stays hidden after the claim.
//
// The spin control takes no tap from the start of a spin until its prize is claimed, so that a
// second spin never runs over the first (or shows a second prize over the first).
//
// Sections: the slice record and the tally; fields in the order of the wheel's table; operations;
// routines.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"
#include "engine/core/scene.hpp"
#include "engine/gfx/curve.hpp"
#include "engine/ui/controls.hpp"

namespace engine {
class GameObject;
}

namespace game {

// [SECTION] Slices and tallies

enum class ITEM_TYPES { None = 0, Hammer = 1, Heart = 2, Coin = 3, Brush = 4, Gem = 5 };
enum class SPIN_DIRECTION { Clockwise = 0, CounterClockwise = 1 };

// "None", "Hammer", ... as the log lines write them.
const char* item_type_name(ITEM_TYPES type);

// One slice of the wheel.
struct WheelItem {
    // The slice's object on the wheel: its local rotation is the slice's angle; its first child is
    // the prize picture.
    engine::GameObject* itemObject = nullptr;
    float dropChance = 1;
    ITEM_TYPES itemType = ITEM_TYPES::None;
    int itemValue = 1;
    std::string prefix = "x";
    std::string affix;
    // How the scene makes a fresh copy of `itemObject` (the prize display is one).
    engine::Template itemTemplate;
};

struct WheelResults {
    std::string output;
    std::vector<WheelItem> itemsWon;
};

class ResourceTracker;

class WheelManager : public engine::Behaviour {
public:
    // [SECTION] Fields
    std::vector<WheelItem> wheelItems;  // set by the scene before it starts; not resized after
    SPIN_DIRECTION spinDirection = SPIN_DIRECTION::Clockwise;
    std::vector<engine::AnimationCurve> spinCurves;
    int minSpinTime = 3;
    int maxSpinTime = 4;  // excluded
    engine::Event<> onReward;
    engine::Template rewardEffectTemplate;
    float rewardScale = 2;
    engine::AnimationCurve rewardScaleCurve;
    bool hasRewardScaleCurve = false;  // a missing curve is replaced by the example one
    WheelItem* winningItem = nullptr;  // points into wheelItems
    // The spin control: it takes no tap while a spin or its prize is under way.
    engine::Button* SpinButton = nullptr;

    // [SECTION] Operations
    void PickWinningItem(WheelResults* wheelResults = nullptr);
    void SpinTheWheel();
    static engine::AnimationCurve CreateSampleAnimation();
    void StartReward();
    void ClaimReward();
    void ResetRotation();
    void SimulateTheWheel(int numberOfSpins);
    void loadSceneSplashScreen();

    // From the start of a spin until its prize is claimed.
    bool busy() const { return m_busy; }
    engine::GameObject* rewardDisplay() const { return m_rewardDisplay; }
    // 360 / number of slices in whole degrees (0 without slices).
    int slice_angle() const;

    void inspect(engine::Inspector& in) override;
    static const engine::Members<WheelManager> members;

private:
    // [SECTION] Routines
    engine::Routine AnimateSpin(float spinTime, WheelItem* item);
    engine::Routine AnimateReward(WheelItem* item);

    engine::GameObject* turning_part() const;
    void set_busy(bool busy);

    engine::GameObject* m_rewardDisplay = nullptr;
    engine::RoutineId m_rewardRoutine = 0;
    bool m_busy = false;
};

}  // namespace game
