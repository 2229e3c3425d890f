// The hub's online entry: the reachability test of the entry panel, the balance test of its play
// button, and the matchmaking that searches, draws and stores the opponent, then requests
// "OnlinePlayer" and takes the 500-coin fee in the same step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/animator.hpp"
#include "game/online/opponents.hpp"
#include "hub_fixture.hpp"

namespace {

using game::loadingBarControl;
using game::PlayerSelectionScript;
using testing_support::HubFixture;
namespace online = game::online;

class OnlineEntry : public ::testing::Test, public HubFixture {
protected:
    OnlineEntry() { stub_scene("OnlinePlayer"); }

    // From the home panel through the mode selection to the online entry's play button.
    // `draws` are queued for the matchmaking once the hub has started.
    void tap_into_search(std::initializer_list<int> draws = {}) {
        open_home();
        for (int d : draws) engine.random().queue_int(d);
        tap("PlayPage");
        tap("SelectionPanel/Online");
        ASSERT_TRUE(shown("GameEnterPanel"));
        run(3.1);  // the cover over the entry
        tap("GameEnterPanel/Card/PlayButton");
    }
    // Runs frames until `done` holds (at most `limit` seconds); the real time it then reads.
    double run_until(const std::function<bool()>& done, double limit = 10) {
        double end = engine.clock().real_time() + limit;
        while (!done() && engine.clock().real_time() < end) frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return engine.clock().real_time();
    }
    std::string shown_name() { return text("onlineOtherplayername"); }
    std::string picture() { return get("onlineOtherplayerImage").require<engine::Image>().sprite.name; }
    bool picture_animates() {
        auto* a = get("onlineOtherplayerImage").get<engine::Animator>();
        return a && a->enabled();
    }
};

TEST_F(OnlineEntry, TheSearchShowsEveryNameThenTheDrawnOpponentThenLoadsTheMatchAndTakesTheFee) {
    // Game time frozen by a paused screen does not hold the matchmaking: it waits in real time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        store.set_int("Coins", 500);
        store.remove("oppname");
        tap_into_search({23, 27});  // the opponent, the picture
        engine.clock().set_time_scale(scale);
        const double started = engine.clock().real_time();
        EXPECT_TRUE(shown("ConnectingPanel"));

        // 38 names, one every 0.05 s, in the search order; the picture flips meanwhile.
        std::vector<std::string> names{shown_name()};
        std::vector<std::string> pictures{picture()};
        while (engine.clock().real_time() < started + 1.9 - 0.02) {
            frames(1);
            if (shown_name() != names.back()) names.push_back(shown_name());
            if (picture() != pictures.back()) pictures.push_back(picture());
            EXPECT_TRUE(picture_animates());
        }
        EXPECT_EQ(names, std::vector<std::string>(online::search_order().begin(), online::search_order().end()));
        EXPECT_GT(pictures.size(), 5u) << "the search picture animates";
        EXPECT_FALSE(store.has("oppname"));

        // The choice, at 1.9 s: name 23, a picture of 21 to 30, both stored; the picture holds.
        frames(3);
        EXPECT_FALSE(picture_animates());
        EXPECT_EQ(shown_name(), online::opponent_names()[23]);
        EXPECT_EQ(store.get_string("oppname"), online::opponent_names()[23]);
        EXPECT_EQ(store.get_string("opppic"), "27");
        EXPECT_EQ(picture(), "Pics/27");

        // 4 s with the opponent on screen; the fee goes in the step that requests the match.
        double loaded = run_until([&] {
            if (scene() == "SplashScreen") { EXPECT_EQ(coins(), 500) << "nothing is taken before the load"; }
            return scene() == "OnlinePlayer";
        });
        EXPECT_NEAR(loaded - started, 5.9, 0.02);
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(platform.toasts.back(), "500 Coins Deducted");
        engine.clock().set_time_scale(1);
        platform.toasts.clear();
    }
}

TEST_F(OnlineEntry, ABalanceBelowTheFeeStartsNoSearch) {
    store.set_int("Coins", 499);
    tap_into_search();
    EXPECT_EQ(platform.toasts, (std::vector<std::string>{"Not Enough Coins"}));
    EXPECT_FALSE(shown("ConnectingPanel"));
    run(7);
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_EQ(coins(), 499);
    EXPECT_FALSE(store.has("oppname"));
}

TEST_F(OnlineEntry, ABalanceSpentDuringTheSearchTakesNothingAndTheMatchStillStarts) {
    store.set_int("Coins", 500);
    tap_into_search();
    run(3);
    store.set_int("Coins", 499);
    run_until([&] { return scene() == "OnlinePlayer"; });
    EXPECT_EQ(coins(), 499);
    EXPECT_EQ(platform.toasts.back(), "Not Enough Coins");
}

TEST_F(OnlineEntry, TheDrawnIndexChoosesThePictureRange) {
    struct Case {
        int index;
        int picture;      // queued
        const char* stored;  // what the draw gives: a queued value out of range is refused
        bool fits;
        bool logged;      // "Sprite name ..." for the second range only
    };
    const Case cases[] = {
        {0, 11, "11", true, false},  {18, 20, "20", true, false}, {18, 21, "20", false, false},
        {19, 21, "21", true, true},  {19, 20, "21", false, true}, {39, 30, "30", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        store.set_int("Coins", 1000);
        engine::Log::instance().clear_history();
        open_home();
        engine.random().queue_int(c.index);
        engine.random().queue_int(c.picture);
        hub().loadSceneOnline();
        run(2);
        std::string error;
        EXPECT_EQ(engine.random().take_error(&error), !c.fits) << error;
        EXPECT_EQ(store.get_string("oppname"), online::opponent_names()[c.index]);
        EXPECT_EQ(store.get_string("opppic"), c.stored);
        EXPECT_EQ(picture(), std::string("Pics/") + c.stored);
        // The line names the picture, as it was loaded from its path.
        EXPECT_EQ(engine::Log::instance().contains(std::string("Sprite name ") + c.stored), c.logged);
        EXPECT_FALSE(engine::Log::instance().contains("Sprite name Pics/"));
    }
}

TEST_F(OnlineEntry, TheMatchSeatsYellowAndRedWhateverThePassAndPlayChoiceLeft) {
    store.set_int("Coins", 1000);
    open_home();
    engine.random().queue_int(1);
    get("PlayerSelection").require<PlayerSelectionScript>().TwoPlayer();  // GREEN, YELLOW
    ASSERT_FALSE(PlayerSelectionScript::RedColorEnable);
    hub().loadSceneOnline();
    run_until([&] { return scene() == "OnlinePlayer"; });
    EXPECT_TRUE(PlayerSelectionScript::YellowColorEnable && PlayerSelectionScript::RedColorEnable);
}

TEST_F(OnlineEntry, OfflineTheEntryOnlyTellsThePlayer) {
    open_home();
    platform.online = false;
    tap("PlayPage");
    tap("SelectionPanel/Online");
    EXPECT_FALSE(shown("GameEnterPanel"));
    EXPECT_FALSE(shown("backgroundforinterstital"));
    EXPECT_EQ(platform.toasts, (std::vector<std::string>{"Check internet connection!"}));
    EXPECT_TRUE(engine::Log::instance().contains("Error. Check internet connection!"));
    EXPECT_TRUE(shown("SelectionPanel")) << "the player stays where they were";
}

TEST_F(OnlineEntry, AnOnlineRestartWhileOfflineLandsOnTheHomePanelAfterTheMessage) {
    platform.online = false;
    loadingBarControl::RestartString = "OnlineRestart";
    open_hub();
    EXPECT_EQ(platform.toasts, (std::vector<std::string>{"Check internet connection!"}));
    EXPECT_FALSE(shown("GameEnterPanel"));
    EXPECT_TRUE(shown("HomePanel"));
    // The home panel works: the player can go on from it once the network is back.
    platform.online = true;
    tap("PlayPage");
    tap("SelectionPanel/Online");
    EXPECT_TRUE(shown("GameEnterPanel"));
}

TEST_F(OnlineEntry, TheEntrySaysOpponentsArePlayedOnThisDevice) {
    open_hub();
    EXPECT_EQ(text("GameEnterPanel/Card/OnDevice"), online::kOnDeviceLine);
}

}  // namespace
