// From the hub through matchmaking into "OnlinePlayer" and back: a new opponent through the hub's
// online entry costs a new fee and draws a new opponent, and the match's panels show who was drawn.
#include <gtest/gtest.h>

#include "game/online/opponents.hpp"
#include "online_fixture.hpp"

namespace {

using game::loadingBarControl;
using game::PlayerSelectionScript;
using online_testing::OnlineFixture;
namespace online = game::online;

class OnlineFlow : public ::testing::Test, public OnlineFixture {};

TEST_F(OnlineFlow, ANewOpponentGoesThroughTheHubsEntryWithANewDrawAndANewFee) {
    store.set_int("Coins", 1200);
    open_home();
    engine.random().queue_int(5);   // the first opponent
    engine.random().queue_int(14);
    hub().loadSceneOnline();
    run_until([this] { return scene() == "OnlinePlayer"; }, 7);
    frames(1);
    EXPECT_EQ(coins(), 700);
    EXPECT_EQ(text("onlineOtherplayername1"), online::opponent_names()[5]);
    EXPECT_EQ(picture("onlineotherplayerpic1"), "Pics/14");
    EXPECT_EQ(text("coinstext"), "700");

    tap("PauseButton");
    run(3.1);
    PlayerSelectionScript::RedColorEnable = false;  // as a pass-and-play choice would leave it
    tap("QuitPanel/Frame/Restart");
    EXPECT_EQ(loadingBarControl::RestartString, "OnlineRestart");
    frames(1);
    ASSERT_EQ(scene(), "SplashScreen");
    EXPECT_TRUE(shown("GameEnterPanel")) << "the hub reopens the online entry";
    EXPECT_TRUE(PlayerSelectionScript::YellowColorEnable && PlayerSelectionScript::RedColorEnable);
    run(3.1);
    engine.random().queue_int(30);  // another opponent
    engine.random().queue_int(22);
    tap("GameEnterPanel/Card/PlayButton");
    run_until([this] { return scene() == "OnlinePlayer"; }, 7);
    frames(1);
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(text("onlineOtherplayername1"), online::opponent_names()[30]);
    EXPECT_EQ(picture("onlineotherplayerpic1"), "Pics/22");
    EXPECT_EQ(game::DiceOnline::Yellowpincounter, 0);
}

}  // namespace
