// The match against the computer as a player meets it: into "ComputerPlay" from the hub for its
// fee, what the scene holds and shows, the quit panel that freezes the computer, and every way
// out, the restart landing on the hub's computer entry.
#include <gtest/gtest.h>

#include "game/computer/dice_computer.hpp"
#include "game/computer/pins_computer.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/hub/loading_bar_control.hpp"
#include "scenes/scenes.hpp"

namespace {

using game::DiceComputer;
using testing_support::HubFixture;

// Shared start for the tests below. A test either walks in through the hub with enter_match, which
// costs the fee, or loads "ComputerPlay" directly and keeps its stored coins.
class Game : public HubFixture {
public:
    // The name and picture number stored here are what the match scene later shows as "Ada" and
    // "avatar/5". The reset comes before any scene loads, because the game keeps match state in
    // class statics that would otherwise carry over from the test before.
    Game() {
        scenes::register_all_scenes(engine.scenes());
        engine.classes().reset_all();
        store.set_string("username", "Ada");
        store.set_int("userpic", 5);
    }
    // Steps frame by frame until the home panel is up on the splash scene, giving up after 300
    // frames. The helpers return void because ASSERT needs it, and a failed ASSERT ends only the
    // helper, not the test that called it.
    void launch() {
        engine.scenes().load_now(scenes::kFirstScene);
        for (int i = 0; i < 300 && !(scene() == "SplashScreen" && shown("HomePanel")); ++i) frames(1);
        ASSERT_TRUE(shown("HomePanel"));
    }
    // From the hub's computer entry into the match, waiting out the entry's cover.
    void play_from_entry() {
        ASSERT_TRUE(shown("ComputerGameEnterPanel"));
        run(3.05);
        tap("ComputerGameEnterPanel/Card/PlayButton");
        frames(2);
        ASSERT_EQ(scene(), "ComputerPlay");
    }
    // Goes through the hub's own buttons, so the 300 coin fee is taken on the way.
    void enter_match() {
        launch();
        tap("PlayPage");
        tap("SelectionPanel/VsComputer");
        play_from_entry();
    }
};

TEST(ComputerPlay, TheHubsEntryTakesItsFeeAndSeatsYellowAgainstRed) {
    Game g;
    g.launch();
    // A colour left switched on from an earlier choice: the entry must still seat only yellow and
    // red, which the missing GreenPin1 proves.
    game::PlayerSelectionScript::GreenColorEnable = true;
    g.tap("PlayPage");
    g.tap("SelectionPanel/VsComputer");
    g.play_from_entry();
    // The fixture's 1000 coins less the fee of 300.
    EXPECT_EQ(g.store.get_int("Coins"), 700);
    EXPECT_EQ(g.platform.toasts.back(), "300 Coins Deducted");
    EXPECT_TRUE(game::PlayerSelectionScript::YellowColorEnable);
    EXPECT_TRUE(game::PlayerSelectionScript::RedColorEnable);
    for (const char* token : {"YellowPin1", "YellowPin4", "RedPin1", "RedPin4"}) EXPECT_TRUE(g.shown(token)) << token;
    EXPECT_EQ(g.find("GreenPin1"), nullptr) << "the board has the two seats only";
}

TEST(ComputerPlay, HoldsWhatItsComponentsNameAndShowsThePlayerAndTheComputer) {
    Game g;
    // Loading the scene directly takes no fee, so the label must show this number unchanged.
    g.store.set_int("Coins", 4321);
    g.engine.scenes().load_now("ComputerPlay");
    g.frames(1);
    // Being found does not mean being shown: LosePanel is in this list and is checked as hidden
    // further down.
    for (const char* name : {"Dice", "Yellowhead", "Redhead", "explode_2", "RealDice", "YellowDice", "RedDice", "Yellowplayer",
                             "Redplayer", "DatabaseImage", "DiceImage1", "DiceImage2", "DiceImage3", "TimerImage", "QuickPanel",
                             "ExtraTurn", "Pinkilled", "explosion", "PinClearPartical", "WinningPanel", "LosePanel",
                             "DontClickPanel", "QuitPanel", "backgroundforinterstital"})
        EXPECT_NE(g.find(name), nullptr) << name;
    EXPECT_NE(g.get("Dice").get<DiceComputer>(), nullptr);
    for (const char* token : {"YellowPin1", "RedPin3"}) {
        EXPECT_NE(g.get(token).get<game::PinsComputer>(), nullptr) << token;
        // Children count from 0, so this is the token's second child.
        EXPECT_EQ(g.get(token).child(1)->tag(), "PinBlinker") << token;
    }
    EXPECT_FALSE(g.shown("DontClickPanel"));
    EXPECT_FALSE(g.shown("LosePanel"));
    EXPECT_EQ(g.text("onlineusername"), "Ada");
    EXPECT_EQ(g.text("onlineusername1"), "Ada");
    EXPECT_EQ(g.get("OnlineProfilePic").require<engine::Image>().sprite.name, "avatar/5");
    EXPECT_EQ(g.get("OnlineProfilePic1").require<engine::Image>().sprite.name, "avatar/5");
    EXPECT_EQ(g.text("coinstext"), "4321");
    EXPECT_EQ(g.text("Redplayer/SeatName"), "COMPUTER");
    EXPECT_EQ(g.get("Redplayer/SeatPicture").require<engine::Image>().sprite.name, "avatar/computer");
}

TEST(ComputerPlay, TheQuitPanelFreezesTheComputerAndTheTimer) {
    Game g;
    g.engine.scenes().load_now("ComputerPlay");
    g.frames(1);
    g.engine.random().queue_int(2);  // YELLOW: nobody can leave the base
    g.tap("Dice");
    g.engine.random().queue_float(8.5f);
    // Stops on the frame the turn passes to RED, so the half second that follows is measured from
    // the start of the computer's turn.
    for (int i = 0; i < 600 && g.get("Dice").require<DiceComputer>().CurrentPlayer != "RED"; ++i) g.frames(1);
    g.run(0.5);
    g.tap("PauseButton");
    ASSERT_TRUE(g.shown("QuitPanel"));
    // A copy of the static timer, compared exactly afterwards, since a frozen timer must not move
    // at all.
    const float timer = DiceComputer::timeLeft;
    // Far longer than the computer's 1.5 s wait, so a wait that ran on during the pause would end
    // in a roll here.
    g.run(5);
    EXPECT_EQ(DiceComputer::timeLeft, timer);
    EXPECT_TRUE(DiceComputer::DiceClick) << "the computer does not roll";
    g.tap("QuitPanel/Frame/Resume");
    // 0.5 s before the pause plus 0.9 s makes 1.4 s, just short of the roll; the next 0.2 s brings
    // it to 1.6 s. Had the pause restarted the wait, the roll would not have come by then.
    g.run(0.9);
    EXPECT_TRUE(DiceComputer::DiceClick) << "the half second before the pause counts";
    g.run(0.2);
    EXPECT_FALSE(DiceComputer::DiceClick) << "it rolls 1.5 s of game time after its turn began";
}

TEST(ComputerPlay, EveryWayOutLandsOnTheHubWithTimeRunningAndTheRestartOnTheComputerEntry) {
    const struct {
        const char* panel;  // shown first; nullptr for the pause button's quit panel
        const char* button;
        // The expected RestartString; "null" is that very text, not a null pointer.
        const char* request;
    } cases[] = {
        {nullptr, "QuitPanel/Frame/Home", "null"},        {nullptr, "QuitPanel/Frame/Restart", "ComputerRestart"},
        {"WinningPanel", "WinningPanel/Exits/Home", "null"}, {"WinningPanel", "WinningPanel/Exits/Restart", "ComputerRestart"},
        {"LosePanel", "LosePanel/Exits/Home", "null"},       {"LosePanel", "LosePanel/Exits/Restart", "ComputerRestart"},
    };
    for (const auto& c : cases) {
        // A fresh game for each case, so every one starts from the same balance and pays its own
        // first fee.
        Game g;
        g.enter_match();
        if (c.panel) {
            g.get(c.panel).set_active(true);
            g.engine.clock().set_time_scale(0);  // as the end panels leave it
        } else {
            g.tap("PauseButton");
            g.run(3.05);
        }
        g.tap(c.button);
        // Read straight after the tap, before the frames that bring the hub up.
        EXPECT_EQ(game::loadingBarControl::RestartString, c.request) << c.button;
        EXPECT_EQ(g.engine.clock().time_scale(), 1.0) << c.button;
        g.frames(2);
        ASSERT_EQ(g.scene(), "SplashScreen") << c.button;
        // Compared as a string, because == on two char pointers would compare addresses.
        const bool restart = std::string(c.request) == "ComputerRestart";
        // Checks both directions: a restart must open the computer entry, and Home must leave it
        // closed.
        EXPECT_EQ(g.shown("ComputerGameEnterPanel"), restart) << c.button;
        if (restart) {
            g.play_from_entry();
            // 1000 less two fees of 300, one for each entry.
            EXPECT_EQ(g.store.get_int("Coins"), 400) << "the fee again";
            EXPECT_EQ(DiceComputer::Yellowpincounter + DiceComputer::Redpincounter, 0);
        }
    }
}

}  // namespace
