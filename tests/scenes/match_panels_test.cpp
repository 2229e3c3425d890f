// The pass-and-play match's panels: what they show when the match starts, the quit panel's pause
// and the two ways out of the match.
#include "scenes/match_panels.hpp"

#include <gtest/gtest.h>

#include "game/hub/loading_bar_control.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/match/panels_script.hpp"

namespace {

// Drives the pass-and-play panels by taps in a scene that holds only them and their script. SetUp
// fills the store before it loads the scene, because the name, picture and balance are read when
// the match starts. The scene goes by the name "PlayerScene", so a test can load it again after a
// way out has left it. Pausing raises a cover that outlives the tap, so tests that press a button
// behind it first run the clock past its end.
class MatchPanels : public ::testing::Test, public testing_support::HubFixture {
protected:
    void SetUp() override {
        store.set_string("username", "Ada");
        store.set_int("userpic", 3);
        store.set_int("Coins", 4321);
        load(
            [](engine::Scene& s) {
                auto& panels = s.create("Panels").add<game::PanelsScript>();
                scenes::add_match_panels(s, panels, {"offlineusername", "OflineProfilePic", "offlineusername1",
                                                     "OflineProfilePic1", "RestartOfflineScene"});
            },
            "PlayerScene");
        frames(1);
    }
    game::PanelsScript& panels() { return get("Panels").require<game::PanelsScript>(); }
};

TEST_F(MatchPanels, ShowThePlayerAndTheBalanceOnceAtTheStart) {
    EXPECT_EQ(text("offlineusername"), "Ada");
    EXPECT_EQ(text("offlineusername1"), "Ada");
    EXPECT_EQ(get("OflineProfilePic").require<engine::Image>().sprite.name, "avatar/3");
    EXPECT_EQ(get("OflineProfilePic1").require<engine::Image>().sprite.name, "avatar/3");
    EXPECT_EQ(text("coinstext"), "4321");
    store.set_int("Coins", 4521);
    frames(5);
    EXPECT_EQ(text("coinstext"), "4321") << "a win during the match shows at the next start";
}

TEST_F(MatchPanels, TheQuitPanelPausesGameTimeWhileTheCoverRunsInRealTime) {
    tap("PauseButton");
    EXPECT_TRUE(shown("QuitPanel"));
    EXPECT_EQ(engine.clock().time_scale(), 0.0);
    EXPECT_TRUE(shown("backgroundforinterstital"));
    // 2.95 s and then 0.1 s more bracket the cover's three seconds: still up at 2.95, gone by
    // 3.05. Game time stands still here, so a cover timed by it would never go.
    run(2.95);
    EXPECT_TRUE(shown("backgroundforinterstital"));
    run(0.1);
    EXPECT_FALSE(shown("backgroundforinterstital"));
    double game_time = engine.clock().game_time();
    tap("QuitPanel/Frame/Resume");
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_EQ(engine.clock().time_scale(), 1.0);
    EXPECT_EQ(engine.clock().game_time(), game_time) << "no game time passed while paused";
}

TEST_F(MatchPanels, TheWaysOutSetTheRestartRequestAndTimeRunning) {
    const struct {
        const char* button;
        const char* request;
    } cases[] = {{"QuitPanel/Frame/Restart", "offlineRestart"}, {"QuitPanel/Frame/Home", "null"}};
    for (const auto& c : cases) {
        // The case before ended in SplashScreen, so each one needs a fresh match.
        engine.scenes().load_now("PlayerScene");
        frames(1);
        tap("PauseButton");
        run(3.05);
        tap(c.button);
        // The request and the time scale are checked right after the tap, the new scene only after
        // one more frame. "null" is a plain string here, not a null pointer.
        EXPECT_EQ(game::loadingBarControl::RestartString, c.request);
        EXPECT_EQ(engine.clock().time_scale(), 1.0);
        frames(1);
        EXPECT_EQ(scene(), "SplashScreen") << c.button;
        EXPECT_EQ(shown("PlayerSelectionPanel"), std::string(c.request) == "offlineRestart");
    }
}

TEST_F(MatchPanels, TheCoverTakesTapsWhileItIsShown) {
    tap("PauseButton");
    tap("QuitPanel/Frame/Resume");
    // The same tap is sent twice, and only the one after 3.05 s may close the panel.
    EXPECT_TRUE(shown("QuitPanel")) << "the tap landed on the cover";
    run(3.05);
    tap("QuitPanel/Frame/Resume");
    EXPECT_FALSE(shown("QuitPanel"));
}

}  // namespace
