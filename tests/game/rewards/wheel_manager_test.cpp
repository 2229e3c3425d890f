// The prize wheel: the weighted pick over fixed draws, the tally of many picks, the spin's length
// and landing angle, the settle before the prize, the prize's growth and its claim, and the
// refusal of a second spin over the first. The small wheel is made of world objects; the scene
// tests use the real "SpinWheel".
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "game/rewards/resource_tracker.hpp"
#include "game/rewards/wheel_manager.hpp"
#include "game/rewards/rewards_fixture.hpp"

namespace {

using game::ITEM_TYPES;
using game::SPIN_DIRECTION;
using game::WheelItem;
using game::WheelManager;
using game::WheelResults;

// A wheel of n slices of the given weights and types, 360 / n degrees apart, without a scene's art.
class SmallWheel : public testing_support::EngineFixture, public testing::Test {
public:
    SmallWheel() { engine.set_platform(&platform); }
    WheelManager& make(const std::vector<float>& weights, const std::vector<ITEM_TYPES>& types = {}) {
        load([&](engine::Scene& s) {
            engine::GameObject& o = s.create("Wheel");
            engine::GameObject& turning = o.add_child("Turning");
            auto& m = o.add<WheelManager>();
            for (std::size_t i = 0; i < weights.size(); ++i) {
                WheelItem item;
                item.dropChance = weights[i];
                item.itemType = i < types.size() ? types[i] : ITEM_TYPES::Coin;
                item.itemObject = &turning.add_child("Slice" + std::to_string(i));
                item.itemObject->transform().set_local_rotation(static_cast<float>(i * (360 / weights.size())));
                m.wheelItems.push_back(item);
            }
            wheel = &m;
        });
        return *wheel;
    }
    float turning_angle() { return wheel->object().child(std::size_t{0})->transform().local_rotation(); }
    int index_of(const WheelItem* item) { return item ? static_cast<int>(item - wheel->wheelItems.data()) : -1; }

    WheelManager* wheel = nullptr;
    testing_support::FakePlatform platform{engine};
};

TEST_F(SmallWheel, ThePickWalksTheWeightsInListOrder) {
    const struct {
        std::vector<float> weights;
        float draw;
        int winner;
    } cases[] = {
        {{1, 1, 2}, 0, 0},        {{1, 1, 2}, 1, 0},       {{1, 1, 2}, 1.5f, 1},
        {{1, 1, 2}, 2, 1},        {{1, 1, 2}, 2.01f, 2},   {{1, 1, 2}, 4, 2},
        {{0, 0, 0}, 0, 0},        // all weights 0: the first slice always wins
        {{0, 3, 0}, 0, 0},        // a draw of 0 stops at the first slice, weight or not
        {{0.1f, 0.1f, 0.1f}, 0.1f + 0.1f + 0.1f, 2},  // rounding leaves r above 0: the last slice
    };
    for (const auto& c : cases) {
        make(c.weights);
        engine.random().queue_float(c.draw);
        WheelResults results;
        wheel->PickWinningItem(&results);
        EXPECT_EQ(index_of(wheel->winningItem), c.winner) << "draw " << c.draw;
        ASSERT_EQ(results.itemsWon.size(), 1u);
        EXPECT_EQ(results.itemsWon[0].itemObject, wheel->winningItem->itemObject);
        EXPECT_EQ(engine.random().queued(), 0u);
    }
}

TEST_F(SmallWheel, AnEmptyWheelPicksNothingAndKeepsTheLastWinner) {
    make({1, 1});
    engine.random().queue_float(2);
    wheel->PickWinningItem();
    WheelItem* last = wheel->winningItem;
    ASSERT_NE(last, nullptr);
    std::vector<WheelItem> kept = std::move(wheel->wheelItems);
    wheel->wheelItems.clear();
    wheel->PickWinningItem();
    wheel->SpinTheWheel();
    EXPECT_EQ(wheel->winningItem, last);
    EXPECT_FALSE(wheel->busy());
}

TEST_F(SmallWheel, TenThousandSimulatedPicksFollowTheWeights) {
    make({1, 1, 2}, {ITEM_TYPES::Hammer, ITEM_TYPES::Heart, ITEM_TYPES::Gem});
    engine.random().seed(2024);
    engine::Log::instance().clear_history();
    wheel->SimulateTheWheel(10000);
    std::string report;
    for (const std::string& line : engine::Log::instance().lines())
        if (line.find("Results from ") != std::string::npos) report = line;
    ASSERT_NE(report.find("Results from 10000 won items:\n"), std::string::npos) << report;
    const struct {
        const char* type;
        int expected;
    } rows[] = {{"Hammer", 2500}, {"Heart", 2500}, {"Coin", 0}, {"Brush", 0}, {"Gem", 5000}};
    for (const auto& row : rows) {
        std::smatch m;
        std::regex line(std::string("Found ") + row.type + " (\\d+) time\\(s\\)\\.\n");
        ASSERT_TRUE(std::regex_search(report, m, line)) << row.type << " missing in: " << report;
        // Each share within 3 points of its chance (a quarter, a quarter, a half).
        int found = std::stoi(m[1]);
        EXPECT_NEAR(found / 10000.0, row.expected / 10000.0, 0.03) << row.type << " " << found;
    }
    EXPECT_EQ(report.find("Found None"), std::string::npos);
}

TEST_F(SmallWheel, TheRestAngleIsOneSliceBack) {
    const struct {
        int slices, rest;
    } cases[] = {{8, -45}, {7, -51}, {3, -120}, {1, -360}, {0, 0}};
    for (const auto& c : cases) {
        make(std::vector<float>(c.slices, 1.0f));
        wheel->ResetRotation();
        EXPECT_EQ(turning_angle(), static_cast<float>(c.rest)) << c.slices << " slices";
    }
}

TEST_F(SmallWheel, ASpinComesToRestOnTheWinningSlice) {
    // landing = start - (spinTime x D + target - E), with S = 360 / n and E its even floor.
    const struct {
        int slices, winner;
        SPIN_DIRECTION direction;
        float expected;
    } cases[] = {
        {8, 2, SPIN_DIRECTION::Clockwise, -45 - 3 * 360 - 90 + 44},
        {8, 2, SPIN_DIRECTION::CounterClockwise, -45 + 3 * 360 - 90 + 44},
        {8, 0, SPIN_DIRECTION::Clockwise, -45 - 3 * 360 + 44},
        {7, 2, SPIN_DIRECTION::Clockwise, -51 - 3 * 360 - 102 + 50},
    };
    for (const auto& c : cases) {
        make(std::vector<float>(c.slices, 1.0f));
        wheel->spinDirection = c.direction;
        wheel->spinCurves = {WheelManager::CreateSampleAnimation()};
        wheel->object().child(std::size_t{0})->transform().set_local_rotation(123);
        engine.random().queue_float(static_cast<float>(c.winner) + 0.5f);
        wheel->SpinTheWheel();
        EXPECT_EQ(turning_angle(), static_cast<float>(-(360 / c.slices))) << "the first frame starts at the rest angle";
        run(3.1);
        EXPECT_EQ(index_of(wheel->winningItem), c.winner);
        EXPECT_NEAR(turning_angle(), c.expected, 1e-3) << c.slices << " slices, winner " << c.winner;
    }
}

TEST_F(SmallWheel, AnEmptyCurveListWarnsOnceAndKeepsTheExampleCurve) {
    make({1, 1, 1, 1});
    int fired = 0;
    wheel->onReward.add([&] { ++fired; });
    engine::Log::instance().clear_history();
    const std::string warning = "No spin animation curves defined! Creating and using an example curve...";
    auto warnings = [&] {
        int n = 0;
        for (const std::string& line : engine::Log::instance().lines()) n += line.find(warning) != std::string::npos;
        return n;
    };
    for (int spin = 1; spin <= 2; ++spin) {
        wheel->SpinTheWheel();
        run(4.1);
        EXPECT_EQ(fired, spin);
        // The prize is shown and claimed between the spins (the wheel refuses a spin before that).
        wheel->wheelItems[0].itemTemplate = wheel->wheelItems[1].itemTemplate = wheel->wheelItems[2].itemTemplate =
            wheel->wheelItems[3].itemTemplate = [](engine::GameObject* parent, engine::Scene&) -> engine::GameObject& {
            engine::GameObject& o = parent->add_child("Copy");
            o.add_child("Picture");
            return o;
        };
        wheel->StartReward();
        wheel->ClaimReward();
    }
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(wheel->spinCurves.size(), 1u);
}

// [SECTION] The real wheel scene

class WheelScene : public testing_support::RewardsFixture, public testing::Test {
public:
    void open_wheel() {
        open("SpinWheel");
        manager = &get("WheelManager").require<WheelManager>();
    }
    float wheel_angle() { return get("WheelManager/Wheel").transform().local_rotation(); }
    std::string counter(int i) { return text("textMeshes" + std::to_string(i)); }
    // The scene's slice table: prefix sums 20, 34, 43, 57, 60, 74, 78, 79.
    void rig_slice(int k) {
        const float draws[] = {10, 30, 40, 50, 59, 70, 77, 78.5f};
        engine.random().queue_float(draws[k]);
    }
    // A spin by a tap on the spin control, up to the prize shown and grown.
    void spin_to_prize(int slice) {
        rig_slice(slice);
        tap("SpinButton");
        run(5.05);
        ASSERT_TRUE(shown("ClaimButton"));
    }

    WheelManager* manager = nullptr;
};

TEST_F(WheelScene, ASpinLastsThreeSecondsAndThePrizeComesOneSecondLater) {
    open_wheel();
    EXPECT_EQ(wheel_angle(), -45);
    ASSERT_EQ(manager->wheelItems.size(), 8u);
    rig_slice(2);  // the slice at 90 degrees
    tap("SpinButton");
    frames(178);  // 2.98 s after the tap's frame
    float turning = wheel_angle();
    frames(1);
    EXPECT_NE(wheel_angle(), turning) << "still turning just before 3 s";
    frames(1);  // 3.00 s
    const float rest = -45 - 3 * 360 - 90 + 44;
    EXPECT_NEAR(wheel_angle(), rest, 1e-3);
    frames(59);  // 3.98 s
    EXPECT_NEAR(wheel_angle(), rest, 1e-3);
    EXPECT_FALSE(shown("ClaimPanel"));
    EXPECT_EQ(manager->rewardDisplay(), nullptr);
    frames(1);  // 4.00 s: onReward
    EXPECT_TRUE(shown("ClaimPanel"));
    ASSERT_NE(manager->rewardDisplay(), nullptr);
    EXPECT_EQ(manager->winningItem, &manager->wheelItems[2]);
}

TEST_F(WheelScene, ThePrizeGrowsToThreeTimesItsScaleWhereTheWheelWas) {
    open_wheel();
    rig_slice(6);  // Gem x10
    tap("SpinButton");
    run(4.02);
    engine::GameObject* display = manager->rewardDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->name(), "rewardDisplay");
    for (const char* part : {"WheelManager/Wheel", "WheelManager/Rim", "WheelManager/Pointer", "WheelManager/HubCap"})
        EXPECT_FALSE(shown(part)) << part;
    engine::GameObject* picture = display->child(std::size_t{0});
    EXPECT_EQ(picture->get<engine::Image>()->sprite.name, "prize/Gem");
    EXPECT_EQ(display->child("PrizeShine"), nullptr) << "the effect comes when the growth ends";
    run(1.0);
    EXPECT_FLOAT_EQ(picture->transform().local_scale().x, 3.0f);
    EXPECT_NE(display->child("PrizeShine"), nullptr);
    // The picture sits where the wheel's centre was.
    engine::Vec2 at;
    ASSERT_TRUE(engine.screen_point_of(*picture, &at));
    EXPECT_NEAR(at.x, 960, 1);
    EXPECT_NEAR(at.y, 540 + 30, 1);
}

TEST_F(WheelScene, TheClaimPaysThroughTheCountersAndRecordsTheWeekday) {
    store.set_int("Coins", 1000);
    open_wheel();
    manager->wheelItems[0].itemValue = 50;  // a Coin prize of 50
    spin_to_prize(0);
    EXPECT_EQ(counter(2), "0");
    tap("ClaimButton");
    EXPECT_EQ(counter(2), "50");
    EXPECT_EQ(coins(), 1050);
    EXPECT_EQ(store.get_string("Day"), "Monday");
    EXPECT_FALSE(shown("SpinButton")) << "the payout hides the spin control";
    EXPECT_FALSE(shown("ClaimPanel"));
    EXPECT_TRUE(shown("ClaimedNote"));
    frames(1);
    EXPECT_EQ(manager->rewardDisplay(), nullptr);
    EXPECT_EQ(get("WheelManager").child_count(), 4u) << "the display is gone";
    EXPECT_FALSE(shown("WheelManager/Wheel")) << "the wheel stays hidden after the claim";
    EXPECT_EQ(wheel_angle(), -45);

    // A second payout of the same kind in the same visit adds the counter's new total.
    get("ResourceTracker").require<game::ResourceTracker>().AddResources(manager->wheelItems[0]);
    EXPECT_EQ(counter(2), "100");
    EXPECT_EQ(coins(), 1150);

    // The claim pays once: a second claim finds no prize shown.
    manager->ClaimReward();
    EXPECT_EQ(coins(), 1150);
}

TEST_F(WheelScene, ANonePrizePaysNothingButStillRecordsTheDay) {
    store.set_int("Coins", 1000);
    set_clock("2026-12-24T09:00:00");  // a Thursday
    open_wheel();
    manager->wheelItems[3].itemType = ITEM_TYPES::None;
    spin_to_prize(3);
    tap("ClaimButton");
    EXPECT_EQ(coins(), 1000);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(counter(i), "0");
    EXPECT_EQ(store.get_string("Day"), "Thursday");
    EXPECT_TRUE(shown("SpinButton")) << "nothing was paid, so the spin control stays";
}

TEST_F(WheelScene, SpinningWithoutClaimingPaysNothingAndRecordsNoDay) {
    store.set_int("Coins", 1000);
    open_wheel();
    manager->ClaimReward();  // nothing shown yet
    spin_to_prize(1);
    tap("CloseButton");
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(store.get_string("Day"), "NoSpinYet");
}

TEST_F(WheelScene, TheSpinControlTakesNoTapUntilThePrizeIsClaimed) {
    open_wheel();
    auto& spin = get("SpinButton").require<engine::Button>();
    rig_slice(0);
    tap("SpinButton");
    EXPECT_FALSE(spin.interactable);
    rig_slice(4);  // would be a second spin's draw
    run(1.0);
    tap("SpinButton");
    manager->SpinTheWheel();
    EXPECT_EQ(engine.random().queued(), 1u) << "no second pick";
    run(4.5);  // the prize is up, unclaimed
    tap("SpinButton");
    manager->SpinTheWheel();
    EXPECT_EQ(engine.random().queued(), 1u);
    EXPECT_EQ(manager->winningItem, &manager->wheelItems[0]);
    EXPECT_EQ(get("WheelManager").child_count(), 5u) << "one prize display";
    tap("ClaimButton");
    EXPECT_TRUE(spin.interactable);
    engine.random().clear_queue();
}

TEST_F(WheelScene, TheGateOffersOneSpinPerDay) {
    open_wheel();  // first run ever, a Monday
    EXPECT_TRUE(shown("SpinButton"));
    EXPECT_EQ(store.get_string("Day"), "NoSpinYet");
    open_wheel();
    EXPECT_TRUE(shown("SpinButton")) << "the placeholder is no weekday";
    EXPECT_EQ(last_toast(), "");
    spin_to_prize(0);
    tap("ClaimButton");
    EXPECT_EQ(store.get_string("Day"), "Monday");
    EXPECT_EQ(store.get_string("SpinDate"), "2026-12-21");

    const struct {
        const char* clock;
        bool offered;
    } visits[] = {
        {"2026-12-21T23:59:00", false},  // the claim's Monday
        {"2026-12-22T00:00:10", true},   // Tuesday
        {"2026-12-27T12:00:00", true},   // Sunday
        {"2026-12-28T08:00:00", true},   // Monday a week later: another day
    };
    for (const auto& v : visits) {
        engine.toasts() = engine::ToastQueue{};
        set_clock(v.clock);
        open_wheel();
        EXPECT_EQ(shown("SpinButton"), v.offered) << v.clock;
        EXPECT_EQ(last_toast(), v.offered ? "" : "Already Spin.Try Next Day.") << v.clock;
        EXPECT_EQ(store.get_string("Day"), "Monday");
    }

    // A claim stored without its date (a file from before the date was kept): the weekday alone
    // decides, as it always did.
    store.remove("SpinDate");
    for (const auto& v : {std::pair{"2026-12-28T08:00:00", false}, std::pair{"2026-12-29T08:00:00", true}}) {
        engine.toasts() = engine::ToastQueue{};
        set_clock(v.first);
        open_wheel();
        EXPECT_EQ(shown("SpinButton"), v.second) << v.first;
        EXPECT_EQ(last_toast(), v.second ? "" : "Already Spin.Try Next Day.") << v.first;
    }
}

// Once claimed, the wheel's place shows what was won and when the next spin comes; the day's spin
// line goes with the spin control.
TEST_F(WheelScene, AfterTheClaimTheWheelsPlaceShowsThePrizeWon) {
    const struct {
        int slice;
        const char* picture;
        const char* amount;
    } cases[] = {{2, "prize/Coin", "x250"}, {5, "prize/Brush", "x2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        store.remove("Day");  // a spin today again
        open_wheel();
        EXPECT_TRUE(shown("SpinButton/SpinLine"));
        spin_to_prize(c.slice);
        EXPECT_EQ(text("ClaimPanel/WonAmount"), c.amount);
        tap("ClaimButton");
        ASSERT_TRUE(shown("ClaimedNote"));
        EXPECT_EQ(get("ClaimedNote/Prize").require<engine::Image>().sprite.name, c.picture);
        EXPECT_EQ(text("ClaimedNote/Amount"), c.amount);
        EXPECT_FALSE(shown("SpinButton/SpinLine"));
    }
}

TEST_F(WheelScene, FromTheHubToTheWheelAndBackWithTheCoinsGrown) {
    open_home();
    EXPECT_EQ(hub().cointext->text, "1000");
    hub().loadSceneSpinWheel();
    frames(1);
    ASSERT_EQ(scene(), "SpinWheel");
    manager = &get("WheelManager").require<WheelManager>();
    spin_to_prize(2);  // Coin x250
    tap("ClaimButton");
    tap("CloseButton");
    ASSERT_EQ(scene(), "SplashScreen");
    run(1.5);
    ASSERT_TRUE(shown("HomePanel"));
    EXPECT_EQ(hub().cointext->text, "1250");
}

}  // namespace
