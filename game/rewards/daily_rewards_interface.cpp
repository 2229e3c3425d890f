/*
 * Shows the calendar's state as a window and passes the player's clicks back to it. awake hooks up
 * the controls and the calendar's events, and Initialize then builds the tiles once. From there
 * UpdateUI has the calendar check itself and redraws the tiles from the result. readyToClaim
 * steers the countdown: while it is false, update works out the time left each frame, and at zero
 * it calls UpdateUI to offer the next day.
 */
#include "game/rewards/daily_rewards_interface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/assert.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/settings_keys.hpp"
#include "game/rewards/daily_reward_ui.hpp"
#include "game/rewards/daily_rewards.hpp"

namespace game {

namespace {
// A control the scene does not have is skipped, so each button is optional.
void on_click(engine::Button* b, std::function<void()> fn) {
    if (b) b->on_click.add(std::move(fn));
}
void set_text(engine::Text* t, const std::string& value) {
    // The countdown comes here every frame but its text changes once a second, so an equal text is
    // not set again.
    if (t && t->text != value) t->text = value;
}
}  // namespace

std::string DailyRewardsInterface::claim_message(const Reward& reward) {
    const std::string unit = engine::tr(reward.unit.c_str());
    if (reward.reward < 1) return engine::format(engine::tr("You got {unit}!"), {{"unit", unit}});
    return engine::format(engine::tr("You got {amount} {unit}!"), {{"amount", std::to_string(reward.reward)}, {"unit", unit}});
}

DailyRewards& DailyRewardsInterface::rewards() const {
    ENGINE_ASSERT(DailyRewards::instance != nullptr,
                  "the daily-rewards window needs a DailyRewards earlier in the scene than itself");
    return *DailyRewards::instance;
}

// [SECTION] Start-up

void DailyRewardsInterface::awake() {
    DailyRewards& calendar = rewards();
    // The calendar fires this event from its start, so the listener has to be in place by then.
    calendar.onInitialize.add([this] { Initialize(); });
    calendar.onClaimPrize.add([this](int day) { ShowClaim(day); });
    on_click(buttonClaim, [this] { OnClaimClick(); });
    on_click(buttonClose, [this] { CrossCloseButton(); });
    on_click(buttonCloseWindow, [this] { CrossCloseButton(); });
    on_click(buttonCloseReward, [this] { OnCloseRewardClick(); });
    on_click(buttonAdvanceDay, [this] { OnAdvanceDayClick(); });
    on_click(buttonAdvanceHour, [this] { OnAdvanceHourClick(); });
    on_click(buttonReset, [this] { OnResetClick(); });
    on_click(buttonReloadScene, [this] { OnReloadClick(); });
}

void DailyRewardsInterface::start() {
    // A calendar kept from an earlier visit has started already.
    if (!m_built && rewards().isInitialized) Initialize();
}

void DailyRewardsInterface::Initialize() {
    // Both the calendar's event and start can lead here; the flag prevents a second set of tiles.
    if (m_built) return;
    m_built = true;
    ENGINE_ASSERT(dailyRewardTemplate && dailyRewardsGroup, "the window needs its tile template and the group of tiles");
    DailyRewards& calendar = rewards();
    const int n = static_cast<int>(calendar.rewards.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject& tile = dailyRewardTemplate(dailyRewardsGroup, object().scene());
        tile.set_name("Day" + std::to_string(i + 1));
        // Centres the row on the group's middle: seven tiles 236 apart run from -708 through 0 for
        // the fourth to 708. The 2.0f keeps the half step that an even number of tiles needs.
        if (auto* rt = tile.get<engine::RectTransform>()) rt->set_anchored_position({(i - (n - 1) / 2.0f) * tileSpacing, 0});
        auto& ui = tile.require<DailyRewardUI>();
        ui.day = i + 1;
        ui.reward = calendar.rewards[i];
        dailyRewardsUI.push_back(&ui);
    }
    // ScrollToAvailable measures the row by this width, so it is set before the scroll below.
    if (auto* rt = dailyRewardsGroup->get<engine::RectTransform>())
        rt->set_size_delta({n * tileSpacing, rt->size_delta().y});
    if (panelDebug) panelDebug->set_active(isDebug);
    if (panelReward) panelReward->set_active(false);
    // Comes before the lines below because it refreshes availableReward, which the canvas and the
    // scroll read, and readyToClaim, which the countdown reads.
    UpdateUI();
    if (canvas) canvas->set_active(calendar.keepOpen || calendar.availableReward > 0);
    ScrollToAvailable();
    CheckTimeDifference();
}

// [SECTION] Tiles, claim and the time left

void DailyRewardsInterface::UpdateUI() {
    DailyRewards& calendar = rewards();
    calendar.CheckRewards();
    bool available = false;
    for (DailyRewardUI* tile : dailyRewardsUI) {
        using State = DailyRewardUI::DailyRewardState;
        // This test must come first, since the day on offer is also greater than lastReward. With
        // lastReward 3 and availableReward 4, days 1 to 3 are claimed, 4 is on offer and 5 onwards
        // are to come; with availableReward 0, day 4 is to come too.
        if (tile->day == calendar.availableReward) {
            tile->state = State::UNCLAIMED_AVAILABLE;
            available = true;
        } else if (tile->day > calendar.lastReward) {
            tile->state = State::UNCLAIMED_UNAVAILABLE;
        } else {
            tile->state = State::CLAIMED;
        }
        tile->Refresh();
    }
    readyToClaim = available;
    if (buttonClaim) buttonClaim->interactable = available;
    if (available) set_text(textTimeDue, engine::tr("Your reward is ready: claim it!"));
}

void DailyRewardsInterface::OnClaimClick() {
    // ShowClaim runs inside this call, through onClaimPrize, so the message is up before the tiles
    // are redrawn. With nothing on offer the calendar only logs and checks again.
    rewards().ClaimPrize();
    readyToClaim = false;
    UpdateUI();
    // Puts the countdown up at once instead of on the next update.
    CheckTimeDifference();
}

void DailyRewardsInterface::ShowClaim(int day) {
    DailyRewards& calendar = rewards();
    // An empty calendar still offers day 1, so the day is checked before it is used as an index.
    if (!panelReward || day < 1 || day > static_cast<int>(calendar.rewards.size())) return;
    const Reward& reward = calendar.rewards[day - 1];
    if (imageReward) imageReward->sprite = reward.sprite;
    set_text(textReward, claim_message(reward));
    panelReward->set_active(true);
}

void DailyRewardsInterface::OnCloseRewardClick() {
    if (panelReward) panelReward->set_active(false);
}

void DailyRewardsInterface::update() {
    if (m_built && !readyToClaim) CheckTimeDifference();
}

void DailyRewardsInterface::CheckTimeDifference() {
    // Initialize and OnClaimClick call this without looking at the flag; the return keeps the
    // ready text from being overwritten.
    if (readyToClaim) return;
    double left = rewards().time_left_seconds();
    // Zero left means 24 hours have passed, the same limit at which CheckRewards counts a whole
    // day, so the redraw finds a day to offer and the countdown rests.
    if (left <= 0) {
        UpdateUI();
        ScrollToAvailable();
        return;
    }
    const std::string shown = engine::i18n::clock_time(static_cast<long long>(left));
    set_text(textTimeDue, engine::format(engine::tr("Come back in {time} for your next reward"), {{"time", shown}}));
}

// The row moves so that the day to claim (or else the last one claimed) is in the middle of the
// view, without leaving an empty stretch at either end; a row that fits stays centred.
void DailyRewardsInterface::ScrollToAvailable() {
    auto* group = dailyRewardsGroup ? dailyRewardsGroup->get<engine::RectTransform>() : nullptr;
    auto* view = scrollRect ? scrollRect->get<engine::RectTransform>() : nullptr;
    if (!group || !view || dailyRewardsUI.empty()) return;
    DailyRewards& calendar = rewards();
    // Before the first claim lastReward is 0, so day 1 stands in for it.
    int day = calendar.availableReward > 0 ? calendar.availableReward : std::max(1, calendar.lastReward);
    const int n = static_cast<int>(dailyRewardsUI.size());
    day = std::clamp(day, 1, n);
    // Half of what the row is wider than the view. A row of 1652 in a view of 1000 gives 326: day
    // 1 sits at -708 and would need a shift of 708, which is held at 326. A row that fits gives 0.
    float slack = std::max(0.0f, group->size().x - view->size().x) / 2;
    // The same formula places the tiles in Initialize; the two must change together.
    float tile_x = (day - 1 - (n - 1) / 2.0f) * tileSpacing;
    group->set_anchored_position({std::clamp(-tile_x, -slack, slack), group->anchored_position().y});
}

// [SECTION] Leaving and the test controls

void DailyRewardsInterface::CrossCloseButton() {
    engine().scenes().load("SplashScreen");
    // The time scale belongs to the engine's clock, not to this scene, so it is put back to normal
    // for the hub.
    engine().clock().set_time_scale(1);
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    // Changes the field only; the next claim stores it. Just after a claim, one click offers the
    // next day, while two clicks make 48 hours and start the calendar again.
    rewards().debugTime += 24;
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    rewards().debugTime += 1;
    UpdateUI();
}

void DailyRewardsInterface::OnResetClick() {
    // The time of the last claim stays stored, so the wait is still measured from it.
    engine().store().remove(keys::LastReward);
    rewards().debugTime = 0;
    UpdateUI();
}

// A calendar made anew by the load reads the stored offset, so steps added since the last claim
// are dropped.
void DailyRewardsInterface::OnReloadClick() { engine().scenes().load(object().scene().name()); }

const engine::Members<DailyRewardsInterface> DailyRewardsInterface::members{
    engine::field("readyToClaim", &DailyRewardsInterface::readyToClaim),
    engine::field("isDebug", &DailyRewardsInterface::isDebug),
    engine::op("UpdateUI", &DailyRewardsInterface::UpdateUI),
    engine::op("OnClaimClick", &DailyRewardsInterface::OnClaimClick),
    engine::op("OnCloseRewardClick", &DailyRewardsInterface::OnCloseRewardClick),
    engine::op("CrossCloseButton", &DailyRewardsInterface::CrossCloseButton),
    engine::op("OnAdvanceDayClick", &DailyRewardsInterface::OnAdvanceDayClick),
    engine::op("OnAdvanceHourClick", &DailyRewardsInterface::OnAdvanceHourClick),
    engine::op("OnResetClick", &DailyRewardsInterface::OnResetClick),
    engine::op("OnReloadClick", &DailyRewardsInterface::OnReloadClick),
};

void DailyRewardsInterface::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
