/*
 * Keeps the calendar's clock and decides which day may be claimed. start sets the clock, checks
 * the stored claim and then tells the listeners; update moves the clock on with real time.
 * CheckRewards works out availableReward and lastReward from the store, and ClaimPrize writes a
 * claim there and checks again, so the stored keys, not the fields, carry the state from one visit
 * to the next.
 */
#include "game/rewards/daily_rewards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/coins.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {
constexpr double kDay = 24.0 * 3600;
}

// [SECTION] Lifecycle and the clock

void DailyRewards::awake() {
    if (instance && instance != this) {
        object().destroy();  // a kept instance serves this visit
        return;
    }
    instance = this;
    // Only an object without a parent is kept; a child lives and goes with its parent.
    if (isSingleton && !object().parent()) engine().scenes().keep_across_loads(object());
}

void DailyRewards::start() {
    // Guards against an instance that gave way in awake: it must not start a clock or tell
    // listeners.
    if (instance != this) return;
    start_clock();
    // The offset is read before the check because elapsed_seconds adds it. onInitialize comes
    // last, so listeners find the clock running and availableReward set.
    debugTime = engine().store().get_int(keys::DebugTime);
    CheckRewards();
    onInitialize();
}

void DailyRewards::on_destroy() {
    // A duplicate that goes away must not clear the pointer to the instance still in use.
    if (instance == this) instance = nullptr;
}

void DailyRewards::start_clock() {
    now = engine().platform().local_time();
    m_nowFraction = 0;
    isInitialized = true;
}

void DailyRewards::update() {
    if (!isInitialized) return;
    // Frame times gather here until they fill a second: 0.75 plus 0.5 makes 1.25, so `now` moves
    // on by 1 and 0.25 stays. Without that remainder the clock would fall behind.
    m_nowFraction += engine().clock().real_delta();
    double whole = std::floor(m_nowFraction);
    if (whole >= 1) {
        now = engine::add_seconds(now, static_cast<std::int64_t>(whole));
        m_nowFraction -= whole;
    }
}

void DailyRewards::on_pause(bool paused) {
    if (!isInitialized) return;
    // Coming back reads the local clock again before the check, so the time spent away counts.
    if (!paused) start_clock();
    CheckRewards();
}

double DailyRewards::elapsed_seconds() const {
    const engine::LocalTime clock = claim_time();
    const std::int64_t offset = static_cast<std::int64_t>(debugTime) * 3600;
    // The part of a second counts only while the clock is not held at an end of the range.
    const bool held = engine::to_unix_seconds(clock) != engine::to_unix_seconds(now) + offset;
    // A claim 90 seconds before the clock with a fraction of 0.25 gives 90.25. A claim later than
    // the clock gives a negative number, which CheckRewards treats as a case of its own.
    return static_cast<double>(engine::to_unix_seconds(clock) - engine::to_unix_seconds(lastRewardTime)) +
           (held ? 0.0 : m_nowFraction);
}

engine::LocalTime DailyRewards::claim_time() const {
    engine::LocalTime first{.year = 1, .month = 1, .day = 1, .utc_offset_minutes = now.utc_offset_minutes};
    engine::LocalTime last{.year = 9999, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59,
                           .utc_offset_minutes = now.utc_offset_minutes};
    const std::int64_t at = engine::to_unix_seconds(now);
    // The cast comes before the multiplication: in 32 bits an offset above 596523 hours would
    // overflow. The limit is applied to the seconds, before a date is made from them.
    const std::int64_t wanted = std::clamp(at + static_cast<std::int64_t>(debugTime) * 3600,
                                           engine::to_unix_seconds(first), engine::to_unix_seconds(last));
    return engine::add_seconds(now, wanted - at);
}

// [SECTION] The rules

void DailyRewards::start_again() {
    // Changes the fields only; the stored claim stays. lastReward has to drop to 0 as well, or the
    // window would still show earlier days as claimed.
    availableReward = 1;
    lastReward = 0;
}

// Sorts the time since the stored claim into whole days: none waits, one moves on, more starts
// again. It writes nothing to the store, so it can be called at any time once the clock has
// started.
void DailyRewards::CheckRewards() {
    auto& store = engine().store();
    const int N = static_cast<int>(rewards.size());
    lastReward = store.get_int(keys::LastReward);
    if (lastReward < 0 || lastReward > N) {
        engine::log_warning("rewards", "the stored LastReward " + std::to_string(lastReward) +
                                           " is no day of the calendar; it counts as 0");
        lastReward = 0;
    }
    const std::string text = store.get_string(keys::LastRewardTime);
    if (text.empty()) {
        start_again();  // nothing was ever claimed: a new player may claim day 1
        return;
    }
    auto parsed = engine::parse_round_trip(text);
    if (!parsed) {
        // Offered as if nothing had been claimed; the stored text stays until the next claim
        // writes a time over it (no key but "LastReward" is ever deleted).
        engine::log_error("rewards", "the stored LastRewardTime \"" + engine::printable(text) +
                                         "\" is no time; day 1 may be claimed");
        start_again();
        return;
    }
    lastRewardTime = *parsed;
    const double elapsed = elapsed_seconds();
    engine::log_info("rewards", " Last claim was " + std::to_string(static_cast<long long>(elapsed / 3600)) +
                                    " hours ago.");
    if (elapsed < 0) {
        // The clock reads earlier than the last claim.
        if (-elapsed < kDay) {
            // lastReward keeps its value, so claimed tiles stay claimed. A clock 2 hours behind
            // the claim leaves 24 + 2 = 26 hours to wait.
            availableReward = 0;
        } else {
            start_again();
            engine::log_info("rewards", " Prize reset ");
        }
        return;
    }
    // Counts full spans of 24 hours, not calendar dates: 23:59:59 gives 0, 24 hours up to just
    // under 48 gives 1, and 48 hours gives 2.
    const long long days = static_cast<long long>(elapsed / kDay);
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // With seven rewards, a last claim of day 3 offers day 4, and a last claim of day 7 offers
        // day 1.
        if (lastReward == N) {
            start_again();
        } else {
            availableReward = lastReward + 1;
            engine::log_info("rewards", " Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        start_again();
        engine::log_info("rewards", " Prize reset ");
    }
}

void DailyRewards::ClaimPrize() {
    auto& store = engine().store();
    if (availableReward == 0) {
        engine::log_error("rewards", "Error! The player is trying to claim the same reward twice.");
        CheckRewards();
        return;
    }
    const int day = availableReward;
    // Listeners run before anything is stored. `day` is a copy, so a listener that triggers a new
    // check cannot change which day is written below.
    onClaimPrize(day);
    // start_again offers day 1 even when the calendar has no rewards, so the entry can be missing;
    // the log then names the day alone.
    const Reward* entry = day <= static_cast<int>(rewards.size()) ? &rewards[day - 1] : nullptr;
    engine::log_info("rewards", " Reward [" + (entry ? std::to_string(entry->reward) + " " + entry->unit : std::string("day ") + std::to_string(day)) +
                                    "] Claimed!");
    {
        // The claim and its coins land together, or neither does.
        engine::SettingsTransaction together(store);
        store.set_int(keys::LastReward, day);
        store.set_string(keys::LastRewardTime, engine::format_round_trip(claim_time()));
        // The claim time above includes the offset, so the offset is stored with it. With 24 hours
        // added and then forgotten, the next start would find a claim a day in the future.
        store.set_int(keys::DebugTime, debugTime);
        // The coins follow from the day number, not from the entry's amount, so a change to one
        // needs a matching change to the other.
        coins::add(store, coins_for_day(day));
    }
    // Reads the new claim back: hardly any time has passed since it, so availableReward becomes 0
    // and a second claim is refused.
    CheckRewards();
}

// [SECTION] Inspection

const engine::Members<DailyRewards> DailyRewards::members{
    engine::field("availableReward", &DailyRewards::availableReward),
    engine::field("lastReward", &DailyRewards::lastReward),
    engine::field("keepOpen", &DailyRewards::keepOpen),
    engine::field("debugTime", &DailyRewards::debugTime),
    engine::field("isSingleton", &DailyRewards::isSingleton),
    engine::read_only<DailyRewards>("isInitialized", [](const auto& self) { return engine::Value(self.isInitialized); }),
    engine::read_only<DailyRewards>("now", [](const auto& self) { return engine::Value(engine::format_round_trip(self.now)); }),
    engine::op("CheckRewards", &DailyRewards::CheckRewards),
    engine::op("ClaimPrize", &DailyRewards::ClaimPrize),
};

void DailyRewards::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
