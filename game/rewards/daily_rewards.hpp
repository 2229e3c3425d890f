#pragma once
// The daily-rewards calendar's state and rules, in scene "Daily Rewards Landscape": one reward
// may be claimed per day; a claim on the day after the last one moves on to the next reward,
// missing a whole day starts again from the first, and so does the day after the last reward.
// Every claim of day d adds 50 x d coins (days 1 to 7). The state lives in three stored keys:
// "LastRewardTime" (the claim's local time, round-trip text), "LastReward" and "DebugTime".
//
// The screen's clock `now` starts from the local clock when the screen starts and runs on with
// real time; `debugTime` (whole hours, the test controls' offset) is added to it.
//
// Mended on purpose:
// - A stored time that does not parse is logged and dropped: day 1 may be claimed.
// - A clock behind the last claim by less than 24 hours offers nothing yet; by 24 hours or more
//   the calendar starts again at day 1. Neither locks the player out nor skips ahead.
// - A stored "LastReward" outside 0..N counts as 0, so the calendar never offers a day it lacks.
//
// Sections: the calendar entry; fields in the order of the calendar's table; operations.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/controls.hpp"

namespace game {

// One entry of the calendar.
struct Reward {
    std::string unit;
    int reward = 0;
    engine::Sprite sprite;
};

class DailyRewards : public engine::Behaviour {
public:
    // The shared instance: the first one created, until it goes.
    static inline DailyRewards* instance = nullptr;

    // [SECTION] Fields
    std::vector<Reward> rewards;  // day 1 first
    engine::LocalTime lastRewardTime{};
    int availableReward = 0;  // the day that may be claimed now; 0 while none
    int lastReward = 0;
    bool keepOpen = false;
    engine::Event<int> onClaimPrize;
    int debugTime = 0;  // hours
    engine::LocalTime now{};
    bool isInitialized = false;
    // On: the instance survives scene loads and later ones remove themselves. Off here, so each
    // visit starts its clock from the local clock.
    bool isSingleton = false;
    // Told when the clock has started and the rewards were checked.
    engine::Event<> onInitialize;

    // [SECTION] Operations
    void CheckRewards();
    void ClaimPrize();

    // (now + debugTime) - lastRewardTime, in seconds.
    double elapsed_seconds() const;
    // 24 hours + (lastRewardTime - now) - debugTime, in seconds.
    double time_left_seconds() const { return 24.0 * 3600 - elapsed_seconds(); }
    // The coins a claim of calendar day `day` adds.
    static int coins_for_day(int day) { return day >= 1 && day <= 7 ? 50 * day : 0; }

    void awake() override;
    void start() override;
    void update() override;
    void on_pause(bool paused) override;
    void on_destroy() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<DailyRewards> members;

private:
    void start_clock();
    void start_again();
    // The screen's clock plus the test offset, kept within the years a stored time can name
    // (0001 to 9999): a claim time beyond them would not read back.
    engine::LocalTime claim_time() const;

    double m_nowFraction = 0;  // the part of a second the clock has run past `now`
};

}  // namespace game
