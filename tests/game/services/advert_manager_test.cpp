/*
 * Plays the rewarded-video flow through the hub as a player would: a tap on the reward button, the
 * client's load and clip, then the payout the manager makes when the reward event comes in. Most
 * cases go launch, let_it_load, tap_reward, in that order, because a tap shows the clip only once
 * a load has finished. Times given to run are game seconds, and the clip ends at 15 of them. The
 * log is one instance shared by the whole process, so its history is cleared before an action
 * whose lines are looked for.
 */
#include "game/services/advert_manager.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/common/settings_keys.hpp"
#include "game/hub/splash_onetime.hpp"
#include "game/services/advert_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::DesktopRewardedVideo;
using State = engine::DesktopRewardedVideo::State;
using testing_support::AdvertFixture;

TEST(AdvertManager, OfflineATapSaysSoAndRequestsNothing) {
    AdvertFixture f;
    f.launch();
    // The video is ready before the connection goes, so the refusal comes from the connection
    // check and not from a missing video.
    f.let_it_load();
    int loads = f.client->loads_requested();
    f.platform.online = false;
    engine::Log::instance().clear_history();
    f.tap_reward();
    EXPECT_EQ(f.last_toast(), "Check internet connection!");
    EXPECT_TRUE(engine::Log::instance().contains("Error. Check internet connection!"));
    EXPECT_EQ(f.client->loads_requested(), loads);
    EXPECT_FALSE(f.clip_shown());
}

TEST(AdvertManager, ATapBeforeAnyLoadSaysNotReadyAndStartsOneThenTheNextTapShowsTheClip) {
    AdvertFixture f;
    f.platform.online = false;  // the hub's own request fails
    f.launch();
    // With the 1.5 seconds of launch this makes about 2.6, short of the three at which the manager
    // makes a request of its own, so the client is still Idle when the tap comes.
    f.run(1.1);
    ASSERT_EQ(f.state(), State::Idle);
    f.platform.online = true;
    f.tap_reward();
    EXPECT_EQ(f.last_toast(), "Rewarded Video Not Ready!");
    EXPECT_EQ(f.state(), State::Loading);
    EXPECT_FALSE(f.clip_shown());
    f.let_it_load();
    f.tap_reward();
    EXPECT_TRUE(f.clip_shown());
    EXPECT_EQ(f.state(), State::Showing);
}

TEST(AdvertManager, AVideoWatchedToItsEndPaysExactly300AndTheHubFollows) {
    AdvertFixture f;
    f.launch();
    f.let_it_load();
    ASSERT_EQ(f.coins(), 1000);
    ASSERT_EQ(f.text("LevelText"), "1");
    engine::Log::instance().clear_history();
    f.tap_reward();
    // Stops just short of the clip's end; the 0.2 seconds further down carry it to 15.1, so the
    // payment is pinned to the end of the clip.
    f.run(14.9);
    EXPECT_EQ(f.coins(), 1000);  // nothing on the show itself
    f.run(0.2);
    // The amount comes from the manager and not from the event: 1000 + 300 = 1300, where the
    // client's own figure would give 1010.
    EXPECT_EQ(f.coins(), 1300);  // the client reported 10
    EXPECT_TRUE(engine::Log::instance().contains("HandleRewardBasedVideoRewarded event received for 10 coins"));
    for (const char* text : {"HomePanel/Coins/CoinText", "SelectionPanel/Coins/CoinText"}) EXPECT_EQ(f.text(text), "1300");
    EXPECT_EQ(f.text("LevelText"), "2");
    EXPECT_EQ(f.store.get_int("Levels"), 2);
    EXPECT_FALSE(f.clip_shown());
    EXPECT_EQ(f.state(), State::Loading);  // the next video is on its way
}

TEST(AdvertManager, AVideoClosedEarlyPaysNothingAndTheNextTapRequestsAnother) {
    AdvertFixture f;
    f.launch();
    f.let_it_load();
    f.tap_reward();
    f.run(6);
    f.tap("RewardedVideo/Close");
    // Goes well past the 15 seconds at which the clip would have paid, so a reward still pending
    // after the close would show up here.
    f.run(20);
    EXPECT_EQ(f.coins(), 1000);
    EXPECT_EQ(f.state(), State::Idle);  // no request follows a video closed without its reward
    f.tap_reward();
    EXPECT_EQ(f.last_toast(), "Rewarded Video Not Ready!");
    EXPECT_EQ(f.state(), State::Loading);
}

TEST(AdvertManager, LeavingForTheLinkIsLoggedAndTheVideoStillPays) {
    AdvertFixture f;
    f.launch();
    f.let_it_load();
    engine::Log::instance().clear_history();
    f.tap_reward();
    f.run(3);
    f.tap("RewardedVideo/LearnMore");
    EXPECT_EQ(f.platform.links, std::vector<std::string>{"https://example.com/ludo"});
    EXPECT_TRUE(engine::Log::instance().contains("HandleRewardBasedVideoLeftApplication event received"));
    EXPECT_TRUE(f.clip_shown());
    // 3 + 12.1 = 15.1 seconds since the tap: following the link neither stops the clip nor sets it
    // back.
    f.run(12.1);
    EXPECT_EQ(f.coins(), 1300);
}

TEST(AdvertManager, TheRewardedCalledGateRefusesAndRequestsNothing) {
    // Both signs are tried, so a gate that looked only for values above zero would fail on -1.
    for (int gate : {1, -1}) {
        AdvertFixture f;
        f.launch();
        f.let_it_load();
        f.store.set_int("rewardedcalled", gate);
        // The toast is the same as for a video not yet loaded, where a tap does start a load; the
        // unchanged count is what tells the two refusals apart.
        int loads = f.client->loads_requested();
        f.tap_reward();
        EXPECT_EQ(f.last_toast(), "Rewarded Video Not Ready!") << gate;
        EXPECT_EQ(f.client->loads_requested(), loads) << gate;
        EXPECT_FALSE(f.clip_shown()) << gate;
    }
}

TEST(AdvertManager, TestIdsSetInTheSceneInitialiseWithTheTestAppThenRequestTheRealUnit) {
    AdvertFixture f;
    f.engine.scenes().register_scene("TestIdsFirst", [](engine::Scene& s) {
        // The flag decides only the app id used at initialisation. It is cleared by the time the
        // hub is up, and the request goes out with the real unit.
        s.create("AdvertManager").add<game::AdvertManager>().TestIds = true;
        s.create("SplashOnetime").add<game::SplashOnetime>();
    });
    f.launch("TestIdsFirst");
    EXPECT_EQ(f.client->app_id(), game::advert_ids::kTestAppId);
    EXPECT_FALSE(f.manager()->TestIds);
    EXPECT_EQ(f.client->last_unit_id(), game::advert_ids::kRewardedUnitId);
    EXPECT_TRUE(f.platform.never_sleep);
}

TEST(AdvertManager, TheRequestCarriesTheFixedValues) {
    AdvertFixture f;
    f.launch();
    const engine::AdRequest& r = f.client->last_request();
    EXPECT_EQ(f.client->last_unit_id(), game::advert_ids::kRewardedUnitId);
    // The outer parentheses keep the macro from splitting the braced list at its comma; the
    // one-element list below needs none.
    EXPECT_EQ(r.test_devices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, engine::Gender::Male);
    EXPECT_EQ(r.birthday, (engine::CalendarDate{1985, 1, 1}));
    EXPECT_FALSE(r.child_directed_tagged);
    EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

TEST(AdvertManager, TheFirstRequestOfItsOwnComesAfterThreeSecondsOfGameTime) {
    AdvertFixture f;
    // Loaded by hand because launch would use up 1.5 of the three seconds measured here.
    f.engine.scenes().load_now(scenes::kFirstScene);
    f.frames(2);
    ASSERT_EQ(f.client->loads_requested(), 1);  // the hub's start
    // With the scale at zero five seconds of running add no game time, so a wait counted in real
    // time would make its request here.
    f.engine.clock().set_time_scale(0);
    f.run(5);
    EXPECT_EQ(f.client->loads_requested(), 1);
    f.engine.clock().set_time_scale(1);
    f.run(2.9);
    EXPECT_EQ(f.client->loads_requested(), 1);
    f.run(0.2);
    EXPECT_EQ(f.client->loads_requested(), 2);
}

TEST(AdvertManager, ARewardIsPaidOncePerShownVideoOnTheMainThreadWhateverTheClientRaises) {
    AdvertFixture f;
    f.launch();
    f.let_it_load();
    auto raise_reward_from_a_worker = [&f] {
        // The amount 5 differs from both the configured 10 and the 300 paid, so a payout taken
        // from the event would be noticed. The join makes sure the event has been raised before
        // the caller goes on.
        std::thread worker([&f] { f.client->raise(engine::VideoEvent::Rewarded, {"", {5, "coins"}}); });
        worker.join();
    };
    raise_reward_from_a_worker();  // nothing was shown
    // Events from a worker are handled in the next frame; without this one the balance would be
    // unchanged whether or not the reward was refused.
    f.frames(1);
    EXPECT_EQ(f.coins(), 1000);

    f.tap_reward();
    raise_reward_from_a_worker();
    EXPECT_EQ(f.coins(), 1000);  // not on the worker: on the main thread, in the next frame
    f.frames(1);
    EXPECT_EQ(f.coins(), 1300);
    // The second of three reward events for one shown video: the worker's first has paid, and this
    // one and the clip's own must add nothing.
    raise_reward_from_a_worker();
    f.run(16);  // and the clip's own reward at its end
    EXPECT_EQ(f.coins(), 1300);
}

TEST(AdvertManager, TheRewardIsPaidInWhateverSceneIsLoaded) {
    AdvertFixture f;
    f.stub_scene("Elsewhere");
    f.launch();
    f.let_it_load();
    f.tap_reward();
    // The hub goes away while the clip is playing, so the payout and the next request cannot
    // depend on its objects.
    f.engine.scenes().load("Elsewhere");
    f.run(15.1);
    EXPECT_EQ(f.scene(), "Elsewhere");
    EXPECT_EQ(f.coins(), 1300);
    EXPECT_EQ(f.state(), State::Loading);  // the next video is requested there too
}

TEST(AdvertManager, TheWheelsRewardButtonShowsTheVideoToo) {
    AdvertFixture f;
    scenes::register_wheel_scene(f.engine.scenes());
    f.launch();
    f.let_it_load();
    f.tap("WheelPage");
    f.frames(1);
    ASSERT_EQ(f.scene(), "SpinWheel");
    f.tap("RewardLinkPlace/RewardButton");
    EXPECT_TRUE(f.clip_shown());
    f.run(15.1);
    EXPECT_EQ(f.coins(), 1300);
}

TEST(AdvertManager, ALaterSecondManagerNeitherReplacesTheFirstNorPaysAgain) {
    AdvertFixture f;
    f.engine.scenes().register_scene("WithAnother", [](engine::Scene& s) { s.create("Another").add<game::AdvertManager>(); });
    f.launch();
    game::AdvertManager* first = f.manager();
    f.let_it_load();
    f.tap_reward();
    // The second manager arrives while the first one's clip is playing. If both answered the
    // reward, the balance would be 1600.
    f.engine.scenes().load("WithAnother");
    f.run(16);
    EXPECT_EQ(f.manager(), first);
    EXPECT_EQ(f.coins(), 1300);
}

TEST(AdvertManager, WithoutAManagerTheRewardButtonStillAnswers) {
    AdvertFixture f;
    f.open_home();  // the hub on its own: no first scene, no manager
    f.tap_reward();
    EXPECT_EQ(f.last_toast(), "Rewarded Video Not Ready!");
    EXPECT_EQ(f.coins(), 1000);
}

}  // namespace

// A settings file edited by hand or written by another program, with the balance and the name
// stored as other types: the hub shows them as they are, and a video adds to the balance that was
// stored instead of writing 300 over it. A balance that is no number counts as absent (the hub's
// default), and what it held is kept in the side file.
TEST(AdvertManager, AVideoAddsToABalanceStoredAsAnotherType) {
    // Each after is shown plus 300. A float is stored as the integer value of its 32 bits, so
    // 1065353216 is 1.0f and the name reads "1".
    const struct {
        const char* coins_row;  // type and value as SQL
        const char* name_row;
        int shown, after;
        const char* name;
    } cases[] = {
        {"'float', 1166127104", "'int', 42", 4150, 4450, "42"},  // 4150.0f
        {"'string', '4150'", "'float', 1065353216", 4150, 4450, "1"},
        {"'int', '4150'", "'string', 'Ann'", 4150, 4450, "Ann"},
        {"'string', 'lots'", "'string', 'Ann'", 1000, 1300, "Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins_row);
        engine::Log::instance().set_echo_stderr(false);
        testing_support::TempDir dir("ludo-types");
        const std::string path = dir.file("settings.db");
        // Opening creates the file with its settings table, and closing it at once leaves it free
        // for the plain SQL below.
        engine::SqliteStore::open(path).reset();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        const std::string sql = std::string("INSERT INTO settings VALUES ('Coins', ") + c.coins_row +
                                "), ('username', " + c.name_row + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        auto file = engine::SqliteStore::open(path);
        // Set before the game gets the store, so that its reads of the mistyped rows already
        // follow the rules.
        file->set_key_rules(game::keys::rule_of);
        {
            // The inner block destroys the fixture, whose engine holds only a plain pointer to the
            // store, before the store is closed.
            AdvertFixture f;
            f.engine.set_store(file.get());
            f.launch();
            EXPECT_EQ(f.text("HomePanel/Coins/CoinText"), std::to_string(c.shown));
            EXPECT_EQ(f.text("ProfileBadge/Name"), c.name);
            f.let_it_load();
            f.tap_reward();
            f.run(15.1);
            EXPECT_EQ(f.text("HomePanel/Coins/CoinText"), std::to_string(c.after));
            f.engine.scenes().load_now("PlayerScene");  // the store outlives the scenes
        }
        file.reset();
        // A fresh open reads the balance back from the file, not from anything the game still
        // held.
        EXPECT_EQ(engine::SqliteStore::open(path)->get_int("Coins"), c.after);
        // Only the 'lots' row shows 1000, the default that replaces a balance that cannot be read
        // as a number.
        if (c.shown == 1000) {
            EXPECT_TRUE(std::filesystem::exists(path + ".set-aside"));
        }
        engine::Log::instance().set_echo_stderr(true);
    }
}
