// The hub component: its start (defaults, coin and level texts, theme, restart requests), the
// splash and cover routines, the back key, the profile name, the entries and their fees, links,
// sharing, toasts and quitting.
#include "game/hub/loading_bar_control.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/clipboard.hpp"
#include "engine/ui/controls.hpp"
#include "game/hub/share_chooser.hpp"
#include "game/hub/links.hpp"
#include "hub_fixture.hpp"

namespace {

using game::loadingBarControl;
using game::PlayerSelectionScript;
using testing_support::HubFixture;

// Drives the hub the way a player would, through taps, the back key and direct calls on the
// component, then reads the outcome from the store, the visible panels, the current scene and the
// toasts and links the platform recorded. A case seeds the store, the restart request or the seat
// flags first, because the hub reads them as it starts. It then opens the hub on its splash with
// open_hub, or goes on to the home panel with open_home. Scene changes and fees land in a later
// frame, so cases run frames before checking them. Target scenes must be stubbed, or the entry is
// refused.
class Hub : public ::testing::Test, public HubFixture {};

TEST_F(Hub, AFreshStartWritesTheDefaultsAndShowsThem) {
    open_hub();
    EXPECT_EQ(store.get_int("Coins"), 1000);
    EXPECT_EQ(store.get_int("Levels"), 1);
    // The value checked next is 0, which an absent key could also read as, so the key's presence
    // is checked separately.
    EXPECT_TRUE(store.has("Theme"));
    EXPECT_EQ(store.get_int("Theme"), 0);
    for (const char* coins : {"HomePanel/Coins/CoinText", "SelectionPanel/Coins/CoinText",
                              "PlayerSelectionPanel/Coins/CoinText", "OfflineGameEnterPanel/Coins/CoinText",
                              "ComputerGameEnterPanel/Coins/CoinText", "GameEnterPanel/Coins/CoinText"})
        EXPECT_EQ(text(coins), "1000") << coins;
    EXPECT_EQ(text("LevelText"), "1");
    EXPECT_EQ(text("LevelText1"), "1");
    // The eight backgrounds share one sprite chosen by the stored theme: theme 0 gives "bg/0", and
    // theme 5 in the next test gives "bg/5".
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(get("Background" + std::to_string(i)).require<engine::Image>().sprite.name, "bg/0");
}

TEST_F(Hub, StoredValuesAreKeptAndTheLevelFollowsTheBalance) {
    store.set_int("Coins", 10001);
    // This level is deliberately stale. With 10,001 coins the hub must work out level 3 itself and
    // write it back, not show the stored 1.
    store.set_int("Levels", 1);
    store.set_int("Theme", 5);
    open_hub();
    EXPECT_EQ(coins(), 10001);
    EXPECT_EQ(store.get_int("Levels"), 3);
    EXPECT_EQ(text("LevelText"), "3");
    EXPECT_EQ(get("Background1").require<engine::Image>().sprite.name, "bg/5");
    EXPECT_EQ(store.get_int("Theme"), 5);

    // A 200-coin fee shows at the next refresh: 9,801 coins is level 2.
    store.set_int("Coins", 9801);
    // No frame runs between this call and the checks, so opening the profile panel must itself
    // recompute the level, store it and update the slider and both texts.
    hub().ProfilePanelActive();
    EXPECT_EQ(store.get_int("Levels"), 2);
    EXPECT_EQ(get("LevelsSlider").require<engine::Slider>().value(), 2.0f);
    EXPECT_EQ(text("LevelsSliderText"), "2");
    EXPECT_EQ(text("LevelText1"), "2");
}

// A balance of 100 belongs to no level bracket, so the start neither resets the level to 1 nor
// clears it. The stored 7 stays and is shown, while the coin text still follows the real balance.
TEST_F(Hub, ABalanceOutsideEveryBracketKeepsTheStoredLevel) {
    store.set_int("Coins", 100);
    store.set_int("Levels", 7);
    open_hub();
    EXPECT_EQ(store.get_int("Levels"), 7);
    EXPECT_EQ(text("LevelText"), "7");
    EXPECT_EQ(text("HomePanel/Coins/CoinText"), "100");
}

TEST_F(Hub, TheSplashFillsItsBarInTwelveStepsThenShowsHome) {
    open_hub();
    EXPECT_TRUE(shown("Splashpanel"));
    EXPECT_FALSE(shown("HomePanel"));
    EXPECT_FALSE(shown("SelectionPanel"));
    auto& bar = get("SplashSlider").require<engine::Slider>();
    std::vector<float> steps;
    // The cap of 200 frames turns a splash that hangs into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 200 && !shown("HomePanel"); ++frame) {
        float before = bar.value();
        frames(1);
        // Only changes are recorded, so the list holds one entry per step however many frames pass
        // between two steps.
        if (bar.value() != before) steps.push_back(bar.value());
        // The home panel must wait for a full bar. A bar at 0.99 after eleven steps is still too
        // early.
        if (bar.value() < 1.0f) { EXPECT_FALSE(shown("HomePanel")); }
    }
    ASSERT_EQ(steps.size(), 12u);
    // Eleven steps of 0.09 add up to 0.99. A twelfth would reach 1.08, but the bar ends at exactly
    // 1, so the last value is compared without a tolerance while the summed ones allow for float
    // rounding.
    EXPECT_NEAR(steps[0], 0.09f, 1e-6);
    EXPECT_NEAR(steps[10], 0.99f, 1e-5);
    EXPECT_EQ(steps[11], 1.0f);
    EXPECT_TRUE(shown("HomePanel"));
    EXPECT_TRUE(get("Splashpanel").active_self()) << "the splash stays under the home panel";
    // Each step waits 0.09 s of real time: a frozen game clock does not hold it.
    EXPECT_GE(engine.clock().real_time(), 12 * 0.09);
}

TEST_F(Hub, TheSplashRunsInRealTime) {
    engine.clock().set_time_scale(0);
    open_hub();
    // With the game clock stopped, only real time can move the splash along; 1.5 s leaves a margin
    // over the 1.08 s its twelve steps need.
    run(1.5);
    EXPECT_TRUE(shown("HomePanel"));
}

TEST_F(Hub, RestartRequestsReopenTheirModeWithoutTheSplash) {
    stub_scene("PlayerScene");
    struct Case {
        const char* restart;
        const char* panel;
        bool online;
    };
    for (Case c : {Case{"offlineRestart", "PlayerSelectionPanel", true}, Case{"ComputerRestart", "ComputerGameEnterPanel", true},
                   Case{"OnlineRestart", "GameEnterPanel", true}}) {
        SCOPED_TRACE(c.restart);
        // The request is a static that the hub reads while it starts, so it has to be set before
        // the hub is opened.
        loadingBarControl::RestartString = c.restart;
        // Red is switched off beforehand so that the later check proves the restart seats it
        // again, and does not merely find a flag left on.
        PlayerSelectionScript::RedColorEnable = false;
        open_hub();
        EXPECT_TRUE(shown(c.panel));
        EXPECT_FALSE(shown("Splashpanel"));
        EXPECT_TRUE(PlayerSelectionScript::YellowColorEnable && PlayerSelectionScript::RedColorEnable);
        // The cover stands over the entry for 3 s of game time.
        EXPECT_TRUE(shown("backgroundforinterstital"));
        // The two runs straddle the end of the cover: it still stands at 2.9 s and is gone at 3.1
        // s.
        run(2.9);
        EXPECT_TRUE(shown("backgroundforinterstital"));
        run(0.2);
        EXPECT_FALSE(shown("backgroundforinterstital"));
        EXPECT_EQ(loadingBarControl::RestartString, c.restart) << "the hub never clears the request";
    }
}

// A pass-and-play restart comes back with the full table marked, whatever number of seats the
// previous match used.
TEST_F(Hub, AnOfflineRestartShowsFourSeats) {
    loadingBarControl::RestartString = "offlineRestart";
    open_hub();
    for (const char* mark : {"YellowColorCircle/Mark", "RedColorCircle/Mark", "GreenColorCircle/Mark", "BlueColorCircle/Mark"})
        EXPECT_TRUE(shown(mark)) << mark;
}

TEST_F(Hub, TheBackKeyClosesTheTopmostOfItsPanels) {
    open_home();
    const struct {
        const char* open;
        const char* panel;
    } closes[] = {
        {"RateUsPanelActive", "RateUsPanel"}, {"ProfilePanelActive", "ProfilePanel"},
        {"PrivacyPanelActive", "PrivacyPanel"}, {"SettingPanelActive", "SettingPanel"},
        {"QuitPanelActive", "QuitPanel"},
    };
    // The inspector collects the component's operations by name, which lets the table pair each
    // opener with its panel as plain strings.
    engine::Inspector in;
    hub().inspect(in);
    // Each panel is first opened alone, so a failure here points at that panel's own handling and
    // not at the order between panels.
    for (const auto& c : closes) {
        in.find_op(c.open)->call({});
        frames(1);
        ASSERT_TRUE(shown(c.panel)) << c.panel;
        back_key();
        EXPECT_FALSE(shown(c.panel)) << c.panel;
    }

    // One panel per press, in the order rate, profile, privacy, settings, quit.
    for (const auto& c : closes) in.find_op(c.open)->call({});
    // The table's order is also the closing order. After the second press, for example, closed is
    // 1: entries 0 and 1 are hidden, while privacy, settings and quit must still be open.
    for (std::size_t closed = 0; closed < std::size(closes); ++closed) {
        back_key();
        for (std::size_t i = 0; i < std::size(closes); ++i)
            EXPECT_EQ(shown(closes[i].panel), i > closed) << closes[i].panel << " after " << closed + 1 << " presses";
    }
}

TEST_F(Hub, TheBackKeyLeavesOtherPanelsAndNeverOpensTheQuitPanel) {
    open_home();
    // With none of its five panels open, the key does nothing: it neither leaves the home panel
    // nor offers to quit.
    back_key();
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_TRUE(shown("HomePanel"));
    hub().MoreGamesPanelActive();
    hub().CountryPanelActive();
    hub().OfflineGameEnterPanelActive();
    hub().PlayerSelectionPanelActive();
    back_key();
    for (const char* panel : {"MoreGamesPanel", "Countrypanel", "PlayerSelectionPanel"}) EXPECT_TRUE(shown(panel)) << panel;
}

TEST_F(Hub, TheProfileNameIsStoredByConfirmAndBackKeyButNotByTheCross) {
    store.set_string("username", "Player1234");
    open_home();
    auto& field = get("Field").require<engine::InputField>();

    tap("ProfileBadge");
    ASSERT_TRUE(shown("ProfilePanel"));
    EXPECT_EQ(field.text(), "Player1234");
    // Typing changes only the field. The stored name and the badge change when the panel is closed
    // by a route that confirms, and the cross is not one of them.
    field.set_text("Crossed");
    tap("ProfilePanel/Frame/Close");
    EXPECT_FALSE(shown("ProfilePanel"));
    EXPECT_EQ(store.get_string("username"), "Player1234");
    EXPECT_EQ(text("ProfileBadge/Name"), "Player1234");

    tap("ProfileBadge");
    EXPECT_EQ(field.text(), "Player1234") << "the panel shows the stored name again";
    field.set_text("Backed");
    // The back key stores the typed text before it closes the panel, so it counts as a
    // confirmation here, and both name labels follow at once.
    back_key();
    EXPECT_EQ(store.get_string("username"), "Backed");
    EXPECT_EQ(text("ProfileBadge/Name"), "Backed");
    EXPECT_EQ(text("username1"), "Backed");

    tap("ProfileBadge");
    field.set_text("");
    tap("ProfilePanel/Frame/Confirm");
    EXPECT_FALSE(shown("ProfilePanel"));
    EXPECT_TRUE(store.has("username"));
    EXPECT_EQ(store.get_string("username"), "") << "stored as typed, even empty";
}

TEST_F(Hub, TheComputerEntryTakesItsFeeAndSeatsYellowAndRed) {
    stub_scene("ComputerPlay");
    // The balance equals the fee, the lowest that is let in: 300 - 300 leaves 0.
    store.set_int("Coins", 300);
    open_home();
    // A draw of 3 seats yellow and blue, so red is off before the entry. The match against the
    // computer must replace that choice with yellow and red.
    engine.random().queue_int(3);
    get("PlayerSelection").require<PlayerSelectionScript>().TwoPlayer();  // YELLOW, BLUE
    hub().LoadComputerScene();
    frames(1);
    EXPECT_EQ(scene(), "ComputerPlay");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(platform.toasts.back(), "300 Coins Deducted");
    EXPECT_TRUE(PlayerSelectionScript::YellowColorEnable && PlayerSelectionScript::RedColorEnable);
}

// Taps on PLAY quicker than the match can load, all in one frame (a burst of clicks, or clicks
// queued while a frame stalls) or in the frames before the swap: the first starts the match, and
// the others do nothing.
TEST_F(Hub, EveryPlayButtonTakesOneFeeHoweverOftenItIsTapped) {
    struct Entry {
        const char* scene;
        // A pointer to the member function that opens the panel lets one loop cover all four play
        // buttons.
        void (loadingBarControl::*open)();
        const char* button;
        int fee;
    };
    const Entry entries[] = {
        {"PlayerScene", &loadingBarControl::OfflineGameEnterPanelActive, "OfflineGameEnterPanel/Card/QuickPlay", 200},
        {"PlayerScene", &loadingBarControl::PlayerSelectionPanelActive, "PlayerSelectionPanel/PlayButton", 200},
        {"ComputerPlay", &loadingBarControl::ComputerGameEnterPanelActive, "ComputerGameEnterPanel/Card/PlayButton", 300},
        {"OnlinePlayer", &loadingBarControl::GameEnterPanelActive, "GameEnterPanel/Card/PlayButton", 500},
    };
    const std::vector<std::vector<int>> bursts = {{3}, {5}, {1, 1}, {2, 3}};  // taps in each frame
    for (const Entry& e : entries)
        for (const std::vector<int>& burst : bursts) {
            SCOPED_TRACE(std::string(e.button) + ", " + std::to_string(burst.front()) + " taps first");
            stub_scene(e.scene);
            store.set_int("Coins", 1000);
            // The count at the end covers the whole toast list, so messages from the previous
            // round have to go first.
            platform.toasts.clear();
            open_home();
            (hub().*e.open)();
            run(3.1);  // the cover over the entry
            engine::Vec2 at;
            // The button's position is taken once, before the first tap, because the button may be
            // gone by the time the later taps of the burst are sent.
            ASSERT_TRUE(engine.screen_point_of(get(e.button), &at));
            for (int taps : burst) {
                // Taps are pushed straight into the input queue so that several arrive within a
                // single frame: {2, 3} sends two in one frame and three in the next.
                for (int i = 0; i < taps; ++i) engine.input().push_tap(at);
                frames(1);
            }
            // The online entry searches for an opponent for several seconds before it loads, so
            // the loop waits for the scene itself, up to a limit of 600 frames.
            for (int i = 0; i < 600 && scene() != e.scene; ++i) frames(1);
            EXPECT_EQ(scene(), e.scene);
            // A second fee would show in the balance: the 200-coin entries must leave 800, and 600
            // would mean two were taken.
            EXPECT_EQ(coins(), 1000 - e.fee) << "one match, one fee";
            EXPECT_EQ(std::count(platform.toasts.begin(), platform.toasts.end(), std::to_string(e.fee) + " Coins Deducted"), 1);
        }
}

TEST_F(Hub, EntriesIntoScenesNotThereYetChangeNothing) {
    // The balance covers every fee, so a refusal here can come only from the scenes, which this
    // test does not stub.
    store.set_int("Coins", 5000);
    open_home();
    engine::Log::instance().clear_history();
    // This leaves red off. A refused entry must not seat yellow and red, so the flag is checked to
    // be still off below.
    engine.random().queue_int(1);
    get("PlayerSelection").require<PlayerSelectionScript>().TwoPlayer();  // GREEN, YELLOW
    hub().LoadComputerScene();
    hub().loadSceneOnline();
    hub().loadSceneDailyReward();
    hub().loadSceneSpinWheel();
    // Fees and loads take effect in a later frame, so checking at once could miss a wrong one.
    frames(2);
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_EQ(coins(), 5000);
    EXPECT_TRUE(platform.toasts.empty());
    EXPECT_FALSE(PlayerSelectionScript::RedColorEnable);
    for (const char* name : {"\"ComputerPlay\"", "\"OnlinePlayer\"", "\"Daily Rewards Landscape\"", "\"SpinWheel\""})
        EXPECT_TRUE(engine::Log::instance().contains(name)) << name;
}

TEST_F(Hub, RefusalsAreToasts) {
    stub_scene("ComputerPlay");
    stub_scene("SpinWheel");
    // One coin below the computer entry's fee of 300.
    store.set_int("Coins", 299);
    open_home();
    hub().LoadComputerScene();
    platform.online = false;
    hub().loadSceneSpinWheel();
    hub().GameEnterPanelActive();
    hub().ThemeSelectionPanelActive();
    frames(2);
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_EQ(coins(), 299);
    EXPECT_FALSE(shown("GameEnterPanel"));
    EXPECT_FALSE(shown("ThemeSelectionPanel"));
    // The list is in call order: the computer entry lacks coins, the spin wheel and the online
    // entry lack a network, and the theme panel has its own message.
    EXPECT_EQ(platform.toasts, (std::vector<std::string>{"Not Enough Coins", "Check internet connection!",
                                                         "Check internet connection!", "Coming Soon...!"}));
    platform.online = true;
    // The same call succeeds once the network is back, which shows that the connection was the
    // only obstacle.
    hub().loadSceneSpinWheel();
    frames(1);
    EXPECT_EQ(scene(), "SpinWheel");
}

TEST_F(Hub, LinksOpenTheStoreAndPolicyPages) {
    open_home();
    tap("RateButton");
    tap("RateUsPanel/Frame/Go");
    hub().OnClickMoregames();
    hub().OnClickPrivacyPolicy();
    ASSERT_EQ(platform.links.size(), 3u);
    EXPECT_EQ(platform.links[0], "https://play.google.com/store/apps/details?id=com.zorvane.ludo");
    EXPECT_EQ(platform.links[1].rfind("https://play.google.com/store/apps/developer?id=", 0), 0u);
    EXPECT_EQ(platform.links[2].rfind("https://", 0), 0u);
    EXPECT_EQ(hub().body, platform.links[0]) << "the shared text is the store page";
}

TEST_F(Hub, SharingOpensTheChooserWithTheSharedText) {
    open_home();
    tap("ShareButton");
    ASSERT_TRUE(shown("ShareViaPanel"));
    EXPECT_EQ(text("ShareViaPanel/Frame/Title"), "SHARE VIA") << "the chooser's title, in the panels' capitals";
    EXPECT_EQ(text("ShareTitle"), "LUDO ZORVANE");
    // The subject ends in a line break, which separates it from the page address when both are
    // copied to the clipboard as one text.
    const std::string subject = "Hey, I am playing Ludo Zorvane, an awesome new board game. Give it a try and enjoy!\n";
    EXPECT_EQ(hub().subject, subject);
    const std::string page = "https://play.google.com/store/apps/details?id=com.zorvane.ludo";

    tap("ShareViaPanel/Frame/Clipboard");
    EXPECT_EQ(engine.clipboard().last_text(), subject + page);
    EXPECT_FALSE(shown("ShareViaPanel"));

    tap("ShareButton");
    tap("ShareViaPanel/Frame/EMail");
    ASSERT_FALSE(platform.links.empty());
    const std::string& mail = platform.links.back();
    EXPECT_EQ(mail.rfind("mailto:?subject=Hey%2C%20I%20am%20playing", 0), 0u) << mail;
    // The mail subject must lose that final line break, which would otherwise appear as %0A just
    // before the body.
    EXPECT_EQ(mail.find("%0A&body="), std::string::npos) << "the subject is one line: " << mail;
    // The body is the title, an empty line (two encoded line breaks) and the page address.
    EXPECT_NE(mail.find("enjoy%21&body=LUDO%20ZORVANE%0A%0Ahttps%3A%2F%2Fplay.google.com"), std::string::npos) << mail;
    EXPECT_EQ(platform.toasts, std::vector<std::string>{"Copied to clipboard"});

    // Without a mail program the message goes to the clipboard, and the player is told.
    platform.can_open_links = false;
    platform.toasts.clear();
    engine.clipboard().set_text("");
    tap("ShareButton");
    tap("ShareViaPanel/Frame/EMail");
    EXPECT_EQ(engine.clipboard().last_text(), subject + page);
    EXPECT_EQ(platform.toasts, std::vector<std::string>{game::ShareChooser::kNoMail});
    EXPECT_FALSE(shown("ShareViaPanel"));
}

TEST_F(Hub, ALinkThatCannotOpenIsCopiedAndThePlayerTold) {
    open_home();
    platform.can_open_links = false;
    const struct {
        const char* opens;
        const char* panel;
        const char* address_starts;
    } cases[] = {
        {"RateButton", "RateUsPanel", "https://play.google.com/store/apps/details?id=com.zorvane.ludo"},
        {"MoreButton", "MoreGamesPanel", "https://play.google.com/store/apps/developer?id="},
        {"PrivacyButton", "PrivacyPanel", "https://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        platform.toasts.clear();
        engine.clipboard().set_text("");
        tap(c.opens);
        tap(std::string(c.panel) + "/Frame/Go");
        // The platform records a link even when it cannot open it, so the last entry is the
        // address that was attempted and can be compared with the clipboard.
        ASSERT_FALSE(platform.links.empty());
        EXPECT_EQ(platform.links.back().rfind(c.address_starts, 0), 0u) << platform.links.back();
        EXPECT_EQ(engine.clipboard().last_text(), platform.links.back());
        EXPECT_EQ(platform.toasts, std::vector<std::string>{game::links::kCannotOpen});
        // All three panels are closed after each round, so none is left lying over the next
        // button.
        hub().RateUsPanelDeActive();
        hub().MoreGamesPanelDeActive();
        hub().PrivacyPanelDeActive();
        frames(1);
    }
    // A link that opens says nothing and leaves the clipboard alone.
    platform.can_open_links = true;
    platform.toasts.clear();
    // A marker text shows whether the clipboard was touched; an empty one could not tell an
    // untouched clipboard from one that was cleared.
    engine.clipboard().set_text("mine");
    hub().OnClickPrivacyPolicy();
    EXPECT_TRUE(platform.toasts.empty());
    EXPECT_EQ(engine.clipboard().last_text(), "mine");
}

TEST_F(Hub, TheQuitPanelQuitsOrCloses) {
    open_home();
    // The quit panel must set the clock running again. Its cover lasts 3 s of game time, so under
    // a frozen clock the buttons would stay blocked.
    engine.clock().set_time_scale(0);
    tap("QuitButton");
    EXPECT_TRUE(shown("QuitPanel"));
    EXPECT_EQ(engine.clock().time_scale(), 1.0);
    run(3.1);  // the cover takes every tap until it goes
    tap("QuitPanel/Frame/Stay");
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_EQ(platform.quits, 0);
    tap("QuitButton");
    // The cover returns each time the panel opens, so the second visit has to wait again before
    // its button can be tapped.
    run(3.1);
    tap("QuitPanel/Frame/Go");
    EXPECT_EQ(platform.quits, 1);
}

}  // namespace
