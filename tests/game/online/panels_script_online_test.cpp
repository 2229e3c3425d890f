// The online match's furniture: names, pictures and coins at scene start, the connection gate,
// the quit panel and the ways out, the rematch against the same opponent, and the emoji and
// mini-profile panels.
#include "game/online/panels_script_online.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/opponents.hpp"
#include "online_fixture.hpp"

namespace {

using game::loadingBarControl;
using online_testing::OnlineFixture;
namespace online = game::online;

class OnlinePanels : public ::testing::Test, public OnlineFixture {};

TEST_F(OnlinePanels, TheSceneStartShowsThePersonTheBalanceAndTheStoredOpponent) {
    start_match();
    for (const char* name : {"onlineusername", "onlineusername1", "onlineusername2", "onlineusername3"})
        EXPECT_EQ(text(name), "Zed") << name;
    for (const char* pic : {"OnlineProfilePic", "OnlineProfilePic1", "OnlineProfilePic2", "OnlineProfilePic3"})
        EXPECT_EQ(picture(pic), "avatar/3") << pic;
    EXPECT_EQ(text("coinstext"), "1234");
    EXPECT_EQ(text("coinstext1"), "1234");
    EXPECT_EQ(text("onlineOtherplayername1"), "NeonKatana");
    EXPECT_EQ(picture("onlineotherplayerpic1"), "Pics/17");
    EXPECT_EQ(text("MiniprofilePanel/Frame/OpponentName"), "NeonKatana");
    EXPECT_EQ(picture("MiniprofilePanel/Frame/OpponentPic"), "Pics/17");
    EXPECT_EQ(text("MiniprofilePanel/Frame/OpponentLevel"),
              "LEVEL " + std::to_string(online::opponent_level("NeonKatana", "17")));
    // The rematch plays the same opponent: its panel and its search show them beside the person.
    for (const std::string place : {"GameEnterPanel/Frame/OpponentPlace", "ConnectingPanel/OpponentPlace"}) {
        EXPECT_EQ(text(place + "/OpponentName"), "NeonKatana") << place;
        EXPECT_EQ(picture(place + "/OpponentPic"), "Pics/17") << place;
    }

    // The texts are not refreshed during the match.
    store.set_int("Coins", 5);
    frames(2);
    EXPECT_EQ(text("coinstext"), "1234");
}

TEST_F(OnlinePanels, WithoutAnyMatchmakingTheOpponentIsEmpty) {
    store.remove("oppname");
    store.remove("opppic");
    start_match();
    EXPECT_EQ(text("onlineOtherplayername1"), "");
    EXPECT_EQ(picture("onlineotherplayerpic1"), "Pics/");
}

TEST_F(OnlinePanels, TheGateFreezesTheMatchWhileOfflineAndResumesItInTheFirstReachableFrame) {
    start_match();
    ASSERT_FALSE(shown("ConnectionFailedPanel"));
    platform.online = false;
    frames(1);
    EXPECT_TRUE(shown("ConnectionFailedPanel"));
    EXPECT_EQ(timescale(), 0);
    // Something else setting time running while offline is undone in the next frame.
    engine.clock().set_time_scale(1);
    frames(1);
    EXPECT_EQ(timescale(), 0);
    platform.online = true;
    frames(1);
    EXPECT_FALSE(shown("ConnectionFailedPanel"));
    EXPECT_EQ(timescale(), 1);

    // Online, the gate leaves the time scale to the panels.
    panels().QuitPanelActive();
    frames(5);
    EXPECT_EQ(timescale(), 0);
    // A drop and a return with the quit panel open set time running with the panel still shown.
    platform.online = false;
    frames(1);
    platform.online = true;
    frames(1);
    EXPECT_EQ(timescale(), 1);
    EXPECT_TRUE(shown("QuitPanel"));
}

TEST_F(OnlinePanels, TheConnectionPanelSaysTheMatchWaitsAndOffersHome) {
    start_match();
    platform.online = false;
    frames(1);
    EXPECT_EQ(text("ConnectionFailedPanel/Frame/Message"), "The match waits for the connection and resumes by itself.");
    tap("ConnectionFailedPanel/Frame/Home");
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_EQ(loadingBarControl::RestartString, "null");
    // Still offline: the gate, which ran after the tap in the same frame, stopped nothing.
    frames(2);
    EXPECT_EQ(timescale(), 1) << "the hub's game time runs";
}

TEST_F(OnlinePanels, TheQuitPanelPausesUnderTheCoverAndEveryWayOutSetsTimeRunning) {
    struct Way {
        const char* button;
        const char* restart;
    };
    for (Way w : {Way{"QuitPanel/Frame/Home", "null"}, Way{"QuitPanel/Frame/Restart", "OnlineRestart"}}) {
        SCOPED_TRACE(w.button);
        loadingBarControl::RestartString = "ComputerRestart";
        start_match();
        tap("PauseButton");
        EXPECT_TRUE(shown("QuitPanel"));
        EXPECT_EQ(timescale(), 0);
        EXPECT_TRUE(shown("backgroundforinterstital"));
        run(2.9);  // real time: the paused game clock does not hold the cover
        EXPECT_TRUE(shown("backgroundforinterstital"));
        run(0.2);
        EXPECT_FALSE(shown("backgroundforinterstital"));
        tap(w.button);
        EXPECT_EQ(scene(), "SplashScreen");
        EXPECT_EQ(loadingBarControl::RestartString, w.restart);
        EXPECT_EQ(timescale(), 1);
    }
    start_match();
    tap("PauseButton");
    run(3.1);
    tap("QuitPanel/Frame/Resume");
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_EQ(timescale(), 1);
}

TEST_F(OnlinePanels, TheRematchCyclesItsNamesForFiveSecondsThenReloadsWithTheSameOpponentAndNoFee) {
    start_match();
    tap("PauseButton");
    run(3.1);
    tap("QuitPanel/Frame/Rematch");
    EXPECT_FALSE(shown("QuitPanel"));
    ASSERT_TRUE(shown("GameEnterPanel"));
    tap("GameEnterPanel/Frame/Close");  // back to the quit panel, still paused
    EXPECT_TRUE(shown("QuitPanel"));
    EXPECT_EQ(timescale(), 0);
    tap("QuitPanel/Frame/Rematch");

    store.set_int("Coins", 700);
    tap("GameEnterPanel/Frame/PlayButton");
    const double started = engine.clock().real_time();
    EXPECT_TRUE(shown("ConnectingPanel"));
    set_text("coinstext", "before the reload");
    std::vector<std::string> names{text("onlineOtherplayername")};
    double reloaded = 0;
    for (int i = 0; i < 600 && !reloaded; ++i) {
        frames(1);
        if (text("coinstext") != "before the reload") {
            reloaded = engine.clock().real_time();
        } else if (text("onlineOtherplayername") != names.back()) {
            names.push_back(text("onlineOtherplayername"));
        }
    }
    // Name 15 first, then names 1 to 15 over and over: 100 names at 0.05 s, 5.0 s in all.
    ASSERT_EQ(names.size(), 100u);
    const auto& list = online::rematch_names();
    EXPECT_EQ(names[0], list[14]);
    for (int k = 1; k <= 99; ++k) EXPECT_EQ(names[k], list[(k - 1) % 15]) << k;
    EXPECT_NEAR(reloaded - started, 5.0, 0.02);

    // The same opponent, the balance as it was, time running.
    frames(1);
    EXPECT_EQ(scene(), "OnlinePlayer");
    EXPECT_EQ(timescale(), 1);
    EXPECT_EQ(coins(), 700);
    EXPECT_EQ(text("coinstext"), "700");
    EXPECT_EQ(text("onlineOtherplayername1"), "NeonKatana");
    EXPECT_EQ(picture("onlineotherplayerpic1"), "Pics/17");
    EXPECT_FALSE(shown("ConnectingPanel"));
    EXPECT_FALSE(shown("GameEnterPanel"));
}

TEST_F(OnlinePanels, ATappedEmojiShowsInTheBubbleForTwoSecondsAndClosesThePanel) {
    start_match();
    EXPECT_FALSE(shown("EmojiBubble"));
    tap("EmojiButton");
    ASSERT_TRUE(shown("Emojipanel"));
    tap("Emojipanel/Frame/Emoji3");
    EXPECT_FALSE(shown("Emojipanel"));
    EXPECT_TRUE(shown("EmojiBubble"));
    EXPECT_EQ(picture("EmojiBubble/Emoji"), "emoji/3");
    run(1.0);
    // A second emoji takes the bubble over and has its own two seconds.
    tap("EmojiButton");
    tap("Emojipanel/Frame/Emoji5");
    EXPECT_EQ(picture("EmojiBubble/Emoji"), "emoji/5");
    run(1.95);
    EXPECT_TRUE(shown("EmojiBubble"));
    run(0.1);
    EXPECT_FALSE(shown("EmojiBubble"));

    tap("EmojiButton");
    tap("Emojipanel/Frame/Close");
    EXPECT_FALSE(shown("Emojipanel"));
    EXPECT_FALSE(shown("EmojiBubble"));
}

TEST_F(OnlinePanels, TheOpponentsPictureOpensTheMiniProfile) {
    start_match();
    tap("OpponentPlace");
    ASSERT_TRUE(shown("MiniprofilePanel"));
    EXPECT_EQ(text("MiniprofilePanel/Frame/OnDevice"), online::kOnDeviceLine);
    tap("MiniprofilePanel/Frame/Close");
    EXPECT_FALSE(shown("MiniprofilePanel"));
}

}  // namespace
