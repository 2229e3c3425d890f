#pragma once
// The daily-rewards window: one tile per day of the shared DailyRewards, the claim control, the
// claim message ("You got 150 Coins!"), the time left until the next reward ("Come back in
// 23:59:59 for your next reward", updated every second), the close controls back to the hub, and
// the test controls behind `isDebug`.
//
// It wires its own controls and listens to the calendar when it awakes, so the calendar must come
// before it in the scene. It builds its tiles once the calendar has started, lays them out in a row
// `tileSpacing` apart and scrolls the row so that the day to claim is in view.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class DailyRewardUI;
class DailyRewards;
struct Reward;

class DailyRewardsInterface : public engine::Behaviour {
public:
    engine::GameObject* canvas = nullptr;  // shown when keepOpen is set or a day may be claimed
    engine::Template dailyRewardTemplate;
    engine::GameObject* dailyRewardsGroup = nullptr;
    engine::GameObject* scrollRect = nullptr;
    engine::GameObject* panelReward = nullptr;
    engine::Text* textReward = nullptr;
    engine::Image* imageReward = nullptr;
    engine::Button* buttonCloseReward = nullptr;
    engine::Button* buttonClaim = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCloseWindow = nullptr;
    engine::Text* textTimeDue = nullptr;
    bool readyToClaim = false;
    std::vector<DailyRewardUI*> dailyRewardsUI;
    bool isDebug = false;
    engine::GameObject* panelDebug = nullptr;
    engine::Button* buttonAdvanceDay = nullptr;
    engine::Button* buttonAdvanceHour = nullptr;
    engine::Button* buttonReset = nullptr;
    engine::Button* buttonReloadScene = nullptr;
    float tileSpacing = 236;

    // "You got {0}!" (the unit) below an amount of 1, else "You got {0} {1}!" (amount, unit).
    static std::string claim_message(const Reward& reward);

    void UpdateUI();
    void OnClaimClick();
    void OnCloseRewardClick();
    void CrossCloseButton();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    void OnResetClick();
    void OnReloadClick();

    void awake() override;
    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<DailyRewardsInterface> members;

private:
    void Initialize();
    void ShowClaim(int day);
    void CheckTimeDifference();
    void ScrollToAvailable();
    DailyRewards& rewards() const;

    bool m_built = false;
};

}  // namespace game
