// The daily-rewards calendar in its scene: the day offered for every stored state and clock
// (the next day, a missed day, after the last day, a clock behind the last claim, a damaged stored
// time), what a claim pays and stores, the time left that counts down, the tiles' states, the
// scroll to the day to claim, the test controls and the way back to the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/daily_reward_ui.hpp"
#include "game/rewards/daily_rewards.hpp"
#include "game/rewards/daily_rewards_interface.hpp"
#include "game/rewards/rewards_fixture.hpp"

namespace {

using game::DailyRewards;
using game::DailyRewardsInterface;
using State = game::DailyRewardUI::DailyRewardState;

// The claim time most cases below count from, in the layout the calendar stores: seven fraction
// digits and a UTC offset. It is compared with stored strings character by character, so a claim
// made at this moment must write exactly this text.
constexpr const char* kMondayTen = "2026-12-21T10:00:00.0000000+00:00";

// Both pointers are null until open_calendar runs and are fetched again on each call, so they
// belong to the scene loaded last. The store lives as long as the fixture, which lets a test
// reopen the calendar and read back what an earlier claim wrote.
class Calendar : public testing_support::RewardsFixture, public testing::Test {
public:
    // Starting from 1000 lets a payout be read off the balance: day 1 pays 50 and leaves 1050.
    Calendar() { store.set_int("Coins", 1000); }

    // Builds the scene; `before_start` runs before its first frame (scene settings).
    void open_calendar(const std::function<void()>& before_start = {}) {
        engine.scenes().load_now("Daily Rewards Landscape");
        // The window is looked up before `before_start` runs, because a callback may set fields on
        // it, as the debug test does with isDebug. The calendar's own instance is read after the
        // first frame.
        window = &get("DailyRewardsInterface").require<DailyRewardsInterface>();
        if (before_start) before_start();
        frames(1);
        calendar = DailyRewards::instance;
        ASSERT_NE(calendar, nullptr);
    }
    // An empty time or a zero offset leaves the stored key as it is instead of clearing it. A test
    // that calls this in a loop must therefore remove those keys first, or a row inherits them
    // from the row before; LastReward is written on each call.
    void stored(int last_reward, const std::string& last_time, int debug_hours = 0) {
        store.set_int("LastReward", last_reward);
        if (!last_time.empty()) store.set_string("LastRewardTime", last_time);
        if (debug_hours) store.set_int("DebugTime", debug_hours);
    }
    State state(int day) { return get("Day" + std::to_string(day)).require<game::DailyRewardUI>().state; }
    bool logged(const std::string& text) { return engine::Log::instance().contains(text); }

    DailyRewardsInterface* window = nullptr;
    DailyRewards* calendar = nullptr;
};

TEST_F(Calendar, AFreshInstallClaimsDayOneAndThenWaitsADay) {
    set_clock("2026-12-21T10:00:00");
    open_calendar();
    EXPECT_EQ(calendar->availableReward, 1);
    EXPECT_TRUE(window->readyToClaim);
    EXPECT_EQ(state(1), State::UNCLAIMED_AVAILABLE);
    EXPECT_EQ(state(2), State::UNCLAIMED_UNAVAILABLE);
    EXPECT_TRUE(shown("Day1/highlight"));
    tap("buttonClaim");
    EXPECT_EQ(coins(), 1050);
    EXPECT_EQ(store.get_int("LastReward"), 1);
    // At least one frame has run since the clock was set, yet the expected text has a zero
    // fraction: the claim is stored to the whole second.
    EXPECT_EQ(store.get_string("LastRewardTime"), kMondayTen);
    EXPECT_EQ(store.get_int("DebugTime"), 0);
    ASSERT_TRUE(shown("panelReward"));
    EXPECT_EQ(text("panelReward/Frame/textReward"), "You got 50 Coins!");
    EXPECT_EQ(get("panelReward/Frame/imageReward").require<engine::Image>().sprite.name, "reward/coins/1");
    EXPECT_EQ(state(1), State::CLAIMED);
    EXPECT_TRUE(shown("Day1/tick"));
    EXPECT_FALSE(window->readyToClaim);
    // The time left is cut down to whole seconds, not rounded up, so just after the claim it
    // already reads one second short of 24 hours.
    EXPECT_EQ(text("textTimeDue"), "Come back in 23:59:59 for your next reward");
    tap("panelReward/Frame/buttonCloseReward");
    EXPECT_FALSE(shown("panelReward"));
    run(1.0);
    EXPECT_EQ(text("textTimeDue"), "Come back in 23:59:58 for your next reward");

    // A second claim on the same day pays nothing and says why in the log.
    engine::Log::instance().clear_history();
    tap("buttonClaim");  // not interactable: nothing happens
    // Calling the handler directly goes past the disabled button and reaches the refusal behind
    // it. The log was cleared above, so the error found below can come only from this second
    // attempt.
    window->OnClaimClick();
    EXPECT_EQ(coins(), 1050);
    EXPECT_TRUE(logged("Error! The player is trying to claim the same reward twice."));
    EXPECT_FALSE(shown("panelReward"));
}

// The rows fit one rule: count whole 24-hour spans from the last claim to the clock plus the test
// offset, dropping the remainder. Zero spans offer nothing, one offers the following day, and
// other counts start over at day 1. With a claim at Monday 10:00, 47:59:59 later is one span, so
// day 3 leads to day 4; 48 h is two, so day 1. A clock 8 h behind still gives zero, while 24 h
// behind gives minus one and day 1.
TEST_F(Calendar, TheDayOfferedFollowsTheLastClaimAndTheClock) {
    const struct {
        const char* what;
        int last_reward;
        const char* last_time;  // "" for none stored
        int debug_hours;
        const char* clock;
        int offered;  // 0: nothing may be claimed
        int pays;
    } cases[] = {
        {"a new player", 0, "", 0, "2026-12-21T10:00:00", 1, 50},
        {"the same day", 1, kMondayTen, 0, "2026-12-22T09:59:59", 0, 0},
        {"the next day", 1, kMondayTen, 0, "2026-12-22T10:00:00", 2, 100},
        {"just under 48 h", 3, kMondayTen, 0, "2026-12-23T09:59:59", 4, 200},
        {"48 h: a missed day", 3, kMondayTen, 0, "2026-12-23T10:00:00", 1, 50},
        {"day 7 pays 350", 6, kMondayTen, 0, "2026-12-22T11:00:00", 7, 350},
        {"after day 7", 7, kMondayTen, 0, "2026-12-22T11:00:00", 1, 50},
        {"the test offset counts", 1, kMondayTen, 24, "2026-12-21T12:00:00", 2, 100},
        {"clock 8 h behind", 3, kMondayTen, 0, "2026-12-21T02:00:00", 0, 0},
        {"clock 24 h behind", 3, kMondayTen, 0, "2026-12-20T10:00:00", 1, 50},
        {"another offset", 2, "2026-12-21T10:00:00.0000000+02:00", 0, "2026-12-22T08:00:00", 3, 150},
        {"a day the calendar lacks", 9, kMondayTen, 0, "2026-12-22T10:00:00", 1, 50},
    };
    for (const auto& c : cases) {
        // The store carries over between rows, so the balance is reset and the two keys that
        // stored() may skip are removed.
        store.set_int("Coins", 1000);
        store.remove("LastRewardTime");
        store.remove("DebugTime");
        stored(c.last_reward, c.last_time, c.debug_hours);
        set_clock(c.clock);
        open_calendar();
        EXPECT_EQ(calendar->availableReward, c.offered) << c.what;
        EXPECT_EQ(window->readyToClaim, c.offered > 0) << c.what;
        engine::Log::instance().clear_history();
        // The handler is called directly because the rows that offer nothing leave the button
        // without effect; those rows must log the refusal and leave the balance at 1000.
        window->OnClaimClick();
        EXPECT_EQ(coins(), 1000 + c.pays) << c.what;
        EXPECT_EQ(logged("trying to claim the same reward twice"), c.offered == 0) << c.what;
        if (c.offered > 0) {
            EXPECT_EQ(store.get_int("LastReward"), c.offered) << c.what;
            EXPECT_EQ(calendar->availableReward, 0) << c.what << ": nothing more until the next day";
            // A claim keeps the test offset: the row with 24 still has 24 stored afterwards.
            EXPECT_EQ(store.get_int("DebugTime"), c.debug_hours) << c.what;
        }
    }
}

TEST_F(Calendar, AStoredTimeThatDoesNotParseIsKeptAndDayOneOffered) {
    stored(4, "Monday morning");
    set_clock("2026-12-21T10:00:00");
    // Cleared before the scene opens, since the unreadable time is reported while the calendar
    // loads.
    engine::Log::instance().clear_history();
    open_calendar();
    EXPECT_TRUE(logged("Monday morning"));
    EXPECT_EQ(store.get_string("LastRewardTime"), "Monday morning") << "nothing but LastReward is ever deleted";
    EXPECT_EQ(calendar->availableReward, 1);
    // Days 2 to 4 matter most here: the stored LastReward of 4 would show them as claimed if it
    // still counted once the time failed to parse.
    for (int day = 2; day <= 7; ++day) EXPECT_EQ(state(day), State::UNCLAIMED_UNAVAILABLE) << day;
    tap("buttonClaim");
    EXPECT_EQ(coins(), 1050);
    EXPECT_EQ(store.get_string("LastRewardTime"), kMondayTen);
    // Reopening on the same store shows that the claim replaced the unreadable text with a time
    // that parses; otherwise day 1 would be offered again.
    open_calendar();
    EXPECT_EQ(calendar->availableReward, 0) << "the claim's time reads back";
}

// A stored time made to drive the terminal, forge a log line and fill the log: its line shows it
// escaped, on one line, cut with its length.
TEST_F(Calendar, AHostileStoredTimeIsLoggedEscapedOnOneLineAndCut) {
    // The value mixes escape bytes, a bell and a line break with a tail of 1,048,576 characters,
    // so both the escaping and the cut are exercised.
    const std::string hostile = "\x1b[2J\x1b]0;owned\x07\nerror rewards: forged line" + std::string(1 << 20, 'x');
    stored(4, hostile);
    engine::Log::instance().clear_history();
    open_calendar();
    std::vector<std::string> about;
    for (const std::string& line : engine::Log::instance().lines())
        if (line.find("LastRewardTime") != std::string::npos) about.push_back(line);
    ASSERT_FALSE(about.empty());
    for (const std::string& line : about) {
        EXPECT_LT(line.size(), 400u);
        // The cast matters where char is signed: a byte of 0x80 or above would be negative there
        // and be mistaken for a control character.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
        // The doubled backslashes look for the escapes as printable text, such as a backslash
        // followed by x1b, not for the bytes themselves.
        EXPECT_NE(line.find("\\x1b[2J\\x1b]0;owned\\x07\\nerror rewards: forged line"), std::string::npos);
        // The length given after the cut is that of the whole stored value, not of the shortened
        // text.
        EXPECT_NE(line.find("... (" + std::to_string(hostile.size()) + " bytes)"), std::string::npos);
    }
    EXPECT_FALSE(logged("\nerror rewards: forged line"));
}

// A test offset that carries the clock past the years a stored time can name: the claim's time
// stays at the end of that range, so it reads back, and the same day cannot be claimed again.
TEST_F(Calendar, AClaimTimeAlwaysReadsBackWhateverTheTestOffset) {
    const struct {
        int debug_hours;
        const char* written;
    } cases[] = {
        {100000000, "9999-12-31T23:59:59.0000000+00:00"},    // about 11,400 years ahead
        {INT32_MAX, "9999-12-31T23:59:59.0000000+00:00"},
        {-100000000, "0001-01-01T00:00:00.0000000+00:00"},
        {INT32_MIN, "0001-01-01T00:00:00.0000000+00:00"},
    };
    for (const auto& c : cases) {
        store.set_int("Coins", 1000);
        // Without LastReward and its time each row starts as a new player, so the first claim pays
        // day 1.
        store.remove("LastReward");
        store.remove("LastRewardTime");
        store.set_int("DebugTime", c.debug_hours);
        set_clock("2026-12-21T10:00:00");
        // The first pass pays 50 and stores the time held at the end of the range. The later
        // passes reach that same end, find no time gone by and pay nothing. If the stored time did
        // not parse, day 1 would come back on each opening and the balance would reach 1150.
        for (int claim = 0; claim < 3; ++claim) {
            open_calendar();
            window->OnClaimClick();
        }
        EXPECT_EQ(coins(), 1050) << c.debug_hours << ": one claim pays, the others find nothing to claim";
        EXPECT_EQ(store.get_string("LastRewardTime"), c.written) << c.debug_hours;
        EXPECT_TRUE(engine::parse_round_trip(store.get_string("LastRewardTime")).has_value());
        EXPECT_EQ(store.get_int("DebugTime"), c.debug_hours);
    }
}

// The clock stands 24.5 hours after the claim of day 3, so day 4 is open and the days on either
// side show the other two states.
TEST_F(Calendar, TilesShowClaimedAvailableAndComingDays) {
    stored(3, kMondayTen);
    set_clock("2026-12-22T10:30:00");
    open_calendar();
    const State expected[] = {State::CLAIMED,
                              State::CLAIMED,
                              State::CLAIMED,
                              State::UNCLAIMED_AVAILABLE,
                              State::UNCLAIMED_UNAVAILABLE,
                              State::UNCLAIMED_UNAVAILABLE,
                              State::UNCLAIMED_UNAVAILABLE};
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(state(day), expected[day - 1]) << day;
        std::string tile = "Day" + std::to_string(day);
        EXPECT_EQ(text(tile + "/textDay"), "Day " + std::to_string(day));
        EXPECT_EQ(text(tile + "/textReward"), std::to_string(50 * day));
        EXPECT_EQ(shown(tile + "/tick"), day <= 3);
        EXPECT_EQ(shown(tile + "/highlight"), day == 4);
    }
    auto& claimed = get("Day1/imageRewardBackground").require<engine::Image>();
    auto& coming = get("Day5/imageRewardBackground").require<engine::Image>();
    // Only a difference between the two backgrounds is required, so the colours themselves can
    // change without breaking this test.
    EXPECT_FALSE(claimed.color == coming.color);
}

// The row moves to centre the offered tile and stops at its ends. Seven tiles of 236 make 1652,
// and (1652 - 500) / 2 = 576 is the furthest shift. Day 6 lies two tiles right of the middle,
// giving -472; day 7 would need -708 and is held at -576, as day 1 is at 576.
TEST_F(Calendar, TheRowScrollsToTheDayToClaim) {
    const struct {
        int last_reward;
        float x;  // the row's offset in a view 500 wide: 7 tiles of 236 leave 576 to either side
    } cases[] = {{0, 576}, {5, -472}, {6, -576}};
    for (const auto& c : cases) {
        store.remove("LastRewardTime");
        stored(c.last_reward, c.last_reward ? kMondayTen : "");
        set_clock("2026-12-22T10:30:00");
        // The narrower view is set through the callback so that it is in place before the first
        // frame.
        open_calendar([&] { get("scrollRect").require<engine::RectTransform>().set_size_delta({500, 360}); });
        EXPECT_FLOAT_EQ(get("dailyRewardsGroup").require<engine::RectTransform>().anchored_position().x, c.x)
            << "after day " << c.last_reward;
    }
    // The scene's own view holds the whole row: it stays centred.
    store.remove("LastRewardTime");
    // Day 6 is offered again, as in the second row above, but with the view left at its own size
    // the offset is 0 instead of -472.
    stored(5, kMondayTen);
    open_calendar();
    EXPECT_FLOAT_EQ(get("dailyRewardsGroup").require<engine::RectTransform>().anchored_position().x, 0);
}

TEST_F(Calendar, TheNextDayArrivesWhileTheScreenIsOpen) {
    stored(1, kMondayTen);
    set_clock("2026-12-22T09:59:58");
    open_calendar();
    EXPECT_EQ(text("textTimeDue"), "Come back in 00:00:01 for your next reward");
    // Two seconds are needed to reach 10:00:00. After 0.9 s the claim is still closed; the further
    // 1.2 s brings the total to about 2.1 s and opens day 2 without reloading the scene.
    run(0.9);
    EXPECT_FALSE(window->readyToClaim);
    run(1.2);
    EXPECT_TRUE(window->readyToClaim);
    EXPECT_EQ(calendar->availableReward, 2);
    EXPECT_EQ(state(2), State::UNCLAIMED_AVAILABLE);
    tap("buttonClaim");
    EXPECT_EQ(coins(), 1100);
}

TEST_F(Calendar, ReturningFromTheBackgroundReadsTheClockAgain) {
    stored(1, kMondayTen);
    set_clock("2026-12-21T20:00:00");
    open_calendar();
    EXPECT_EQ(calendar->availableReward, 0);
    // The clock jumps from 10 to 25 hours after the claim, and the pause and resume that follow
    // stand for the trip to the background.
    set_clock("2026-12-22T11:00:00");
    engine.set_paused(true);
    engine.set_paused(false);
    frames(1);
    EXPECT_EQ(calendar->availableReward, 2);
    EXPECT_TRUE(window->readyToClaim);
}

TEST_F(Calendar, TheCloseControlsLeadBackToTheHub) {
    for (const char* control : {"buttonClose", "buttonCloseWindow"}) {
        open_calendar();
        // Time is stopped first so that the check below proves that closing sets the scale back to
        // 1. Each control leaves the scene, hence the fresh opening in each pass.
        engine.clock().set_time_scale(0);
        tap(control);
        EXPECT_EQ(scene(), "SplashScreen") << control;
        EXPECT_EQ(engine.clock().time_scale(), 1) << control;
    }
}

TEST_F(Calendar, TheTestControlsShowOnlyInDebug) {
    open_calendar();
    EXPECT_FALSE(shown("panelDebug"));

    // The flag is set ahead of the first frame, and reopening gives a window that has not yet run
    // with it off.
    open_calendar([&] { window->isDebug = true; });
    ASSERT_TRUE(shown("panelDebug"));
    tap("buttonClaim");
    tap("panelReward/Frame/buttonCloseReward");
    EXPECT_EQ(calendar->availableReward, 0);
    // The offset counts in hours: one hour after the claim is too early, and the added day makes
    // 25, which is past the 24 needed for day 2.
    tap("buttonAdvanceHour");
    EXPECT_EQ(calendar->debugTime, 1);
    EXPECT_EQ(calendar->availableReward, 0);
    tap("buttonAdvanceDay");
    EXPECT_EQ(calendar->debugTime, 25);
    EXPECT_EQ(calendar->availableReward, 2);
    tap("buttonClaim");
    EXPECT_EQ(store.get_int("DebugTime"), 25);
    tap("panelReward/Frame/buttonCloseReward");
    tap("buttonReset");
    EXPECT_FALSE(store.has("LastReward"));
    EXPECT_EQ(calendar->debugTime, 0);
    tap("buttonReloadScene");
    EXPECT_EQ(scene(), "Daily Rewards Landscape");
}

// The message comes from a static function, so no scene or fixture is needed. With an amount of 0
// the unit stands alone and must bring its own article; 1 is the smallest amount that is printed.
TEST(CalendarMessage, NamesTheAmountUnlessItIsBelowOne) {
    EXPECT_EQ(DailyRewardsInterface::claim_message({"Coins", 150, {}}), "You got 150 Coins!");
    EXPECT_EQ(DailyRewardsInterface::claim_message({"a Mystery Box", 0, {}}), "You got a Mystery Box!");
    EXPECT_EQ(DailyRewardsInterface::claim_message({"Gem", 1, {}}), "You got 1 Gem!");
}

TEST_F(Calendar, FromTheHubAndBackWithTheCoinsGrown) {
    open_home();
    hub().loadSceneDailyReward();
    frames(1);
    ASSERT_EQ(scene(), "Daily Rewards Landscape");
    tap("buttonClaim");
    tap("panelReward/Frame/buttonCloseReward");
    tap("buttonClose");
    ASSERT_EQ(scene(), "SplashScreen");
    // The hub shows its home panel some time after the splash scene loads, so the test lets 1.5 s
    // pass before reading the balance, 1000 plus the 50 of day 1.
    run(1.5);
    ASSERT_TRUE(shown("HomePanel"));
    EXPECT_EQ(hub().cointext->text, "1050");
}

}  // namespace
