// The hub as a player meets it: the first launch, the way into a pass-and-play match by taps for
// every seating and back home, the restart through the player selection, and the sound volume
// that the match's effects follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/store/sqlite_store.hpp"
#include "engine/ui/controls.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/hub/loading_bar_control.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/online/opponents.hpp"
#include "scenes/scenes.hpp"

namespace {

using game::PlayerSelectionScript;
using testing_support::HubFixture;

// The hub with the real match scene.
class Game : public HubFixture {
public:
    Game() { scenes::register_match_scenes(engine.scenes()); scenes::register_hub_scenes(engine.scenes()); }

    // Steps one frame at a time until the splash scene shows its home panel, and gives up after
    // 300 frames, so a hub that never gets there fails the assertion instead of hanging the run.
    // It returns void because the ASSERT macros leave a function with a bare return.
    void launch() {
        engine.scenes().load_now(scenes::kFirstScene);
        for (int i = 0; i < 300 && !(scene() == "SplashScreen" && shown("HomePanel")); ++i) frames(1);
        ASSERT_TRUE(shown("HomePanel"));
    }
    // From the home panel to the player selection, waiting out the cover that comes with it.
    void to_player_selection() {
        // Each panel is asserted before the next tap, so a broken step is reported where it
        // happens.
        tap("PlayPage");
        ASSERT_TRUE(shown("SelectionPanel"));
        tap("SelectionPanel/PassAndPlay");
        ASSERT_TRUE(shown("OfflineGameEnterPanel"));
        tap("OfflineGameEnterPanel/Card/ChoosePlayers");
        ASSERT_TRUE(shown("PlayerSelectionPanel"));
        ASSERT_TRUE(shown("backgroundforinterstital"));
        // The cover has to be up on arrival and gone after 3.05 s; the callers tap the panel's
        // buttons straight after this.
        run(3.05);
        ASSERT_FALSE(shown("backgroundforinterstital"));
    }
};

// Which colours play. The table below fills the flags by position, so their order (yellow, red,
// green, blue) must stay as it is.
struct Seats {
    bool yellow, red, green, blue;
};

TEST(HubScenes, PassAndPlayForEverySeatingAndBackHome) {
    // The draw is the random number the seating uses. With two players yellow stays and the draw
    // picks the partner: 1 green, 2 red, 3 blue. With three it picks who sits out: 1 blue, 2
    // green, 3 red. A draw of 0 means that none is queued, as all four play.
    const struct {
        const char* button;  // nullptr: play without choosing
        int draw;
        Seats seats;
    } cases[] = {
        {"TwoPlayerButton", 1, {true, false, true, false}},    {"TwoPlayerButton", 2, {true, true, false, false}},
        {"TwoPlayerButton", 3, {true, false, false, true}},    {"ThreePlayerButton", 1, {true, true, true, false}},
        {"ThreePlayerButton", 2, {true, true, false, true}},   {"ThreePlayerButton", 3, {true, false, true, true}},
        {"FourPlayerButton", 0, {true, true, true, true}},     {nullptr, 0, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button ? c.button : "no choice") + " " + std::to_string(c.draw));
        // A new game for each row: the coins start at 1000 again, so every row expects the same
        // 800.
        Game g;
        g.launch();
        g.to_player_selection();
        if (c.button) {
            // Queued before the tap, so the number is already waiting when the seats are drawn.
            if (c.draw) g.engine.random().queue_int(c.draw);
            g.tap(std::string("PlayerSelectionPanel/") + c.button);
        }
        g.tap("PlayerSelectionPanel/PlayButton");
        g.frames(1);
        ASSERT_EQ(g.scene(), "PlayerScene");
        // 1000 coins at the first launch less the 200 for the match.
        EXPECT_EQ(g.coins(), 800);
        EXPECT_EQ(g.platform.toasts.back(), "200 Coins Deducted");
        g.frames(1);
        EXPECT_EQ(g.text("coinstext"), "800");
        const Seats& s = c.seats;
        // A colour's first pin stands for its whole seat: it is shown only if that colour plays.
        EXPECT_EQ(g.shown("YellowPin1"), s.yellow);
        EXPECT_EQ(g.shown("RedPin1"), s.red);
        EXPECT_EQ(g.shown("GreenPin1"), s.green);
        EXPECT_EQ(g.shown("BluePin1"), s.blue);

        // Home from the paused match: the hub starts normally, with time running.
        g.tap("PauseButton");
        EXPECT_EQ(g.engine.clock().time_scale(), 0.0);
        // The cover over the pause panel goes away even though the match's time stands still.
        g.run(3.05);
        g.tap("QuitPanel/Frame/Home");
        g.frames(1);
        ASSERT_EQ(g.scene(), "SplashScreen");
        // The clock belongs to the engine, not to the scene, so a scale left at 0 would freeze the
        // hub as well.
        EXPECT_EQ(g.engine.clock().time_scale(), 1.0);
        EXPECT_TRUE(g.shown("Splashpanel"));
        g.run(1.5);
        EXPECT_TRUE(g.shown("HomePanel"));
        EXPECT_EQ(g.text("HomePanel/Coins/CoinText"), "800");
    }
}

TEST(HubScenes, ARestartReopensThePlayerSelectionWithFourSeats) {
    Game g;
    g.launch();
    g.to_player_selection();
    // A draw of 2 seats yellow and red only, so the four marks after the restart cannot be left
    // over from this match.
    g.engine.random().queue_int(2);
    g.tap("PlayerSelectionPanel/TwoPlayerButton");
    g.tap("PlayerSelectionPanel/PlayButton");
    g.frames(2);
    ASSERT_EQ(g.scene(), "PlayerScene");

    g.tap("PauseButton");
    g.run(3.05);
    g.tap("QuitPanel/Frame/Restart");
    g.frames(1);
    ASSERT_EQ(g.scene(), "SplashScreen");
    // A static member, so its value outlives the change of scene from the match to the hub.
    EXPECT_EQ(game::loadingBarControl::RestartString, "offlineRestart");
    EXPECT_TRUE(g.shown("PlayerSelectionPanel"));
    EXPECT_FALSE(g.shown("Splashpanel"));
    for (const char* mark : {"YellowColorCircle/Mark", "RedColorCircle/Mark", "GreenColorCircle/Mark", "BlueColorCircle/Mark"})
        EXPECT_TRUE(g.shown(mark)) << mark;
    g.run(3.05);
    g.tap("PlayerSelectionPanel/PlayButton");
    g.frames(2);
    ASSERT_EQ(g.scene(), "PlayerScene");
    // Both matches are paid for: 1000 - 200 - 200 = 600.
    EXPECT_EQ(g.coins(), 600);
    for (const char* pin : {"YellowPin1", "RedPin1", "GreenPin1", "BluePin1"}) EXPECT_TRUE(g.shown(pin)) << pin;
}

TEST(HubScenes, TheWinningPanelLeadsHomeOrIntoANewMatch) {
    for (const char* exit : {"Home", "Restart"}) {
        Game g;
        g.launch();
        // Goes straight into the match, past the menus, as only the way out is tested here.
        g.hub().loadScene();
        g.frames(2);
        ASSERT_EQ(g.scene(), "PlayerScene");
        // The panel is switched on by hand instead of playing a match to its end.
        g.get("WinningPanel").set_active(true);
        g.tap(std::string("WinningPanel/Exits/") + exit);
        g.frames(1);
        EXPECT_EQ(g.scene(), "SplashScreen");
        EXPECT_EQ(g.shown("PlayerSelectionPanel"), std::string(exit) == "Restart");
    }
}

TEST(HubScenes, ASoundSliderAtZeroSilencesTheMatches) {
    Game g;
    g.launch();
    g.tap("HomePanel/Settings");
    g.get("SoundSlider").require<engine::Slider>().set_value(0);
    g.tap("SettingPanel/Frame/Close");
    // The second round shows that the silence outlasts a trip home and a new match.
    for (int match = 0; match < 2; ++match) {
        g.hub().loadScene();
        g.frames(2);
        ASSERT_EQ(g.scene(), "PlayerScene");
        // The list of played sounds keeps growing, so this marks where the present match's sounds
        // begin.
        std::size_t before = g.audio().played.size();
        g.run(25);  // the turn timer rolls for an idle seat and the turn passes
        // Without a sound the loop below would check nothing and pass.
        ASSERT_GT(g.audio().played.size(), before) << "the match made no sound at all";
        for (std::size_t i = before; i < g.audio().played.size(); ++i)
            EXPECT_EQ(g.audio().played[i].volume, 0.0f) << g.audio().played[i].clip;
        g.tap("PauseButton");
        g.run(3.05);
        g.tap("QuitPanel/Frame/Home");
        g.frames(1);
        g.run(1.5);
    }
}

TEST(HubScenes, TheFirstLaunchNameStaysOnTheNextLaunch) {
    // The process id in the name keeps test runs at the same time out of each other's files.
    std::string dir = testing::TempDir() + "hub_launch_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::string path = dir + "/settings.db";
    std::filesystem::remove(path);
    std::string first;
    {
        Game g;
        auto store = engine::SqliteStore::open(path);
        // Set before the launch, so that the first launch writes its name, coins and level into
        // the file.
        g.engine.set_store(store.get());
        g.launch();
        first = store->get_string("username");
        EXPECT_EQ(store->get_int("Coins"), 1000);
        EXPECT_EQ(store->get_int("Levels"), 1);
        EXPECT_EQ(g.text("LevelText"), "1");
        EXPECT_EQ(g.text("HomePanel/Coins/CoinText"), "1000");
        EXPECT_EQ(g.text("ProfileBadge/Name"), first);
        g.engine.scenes().load_now("PlayerScene");  // the stores close after the scenes
        // The local store is destroyed before the game, being declared after it, so the engine
        // must let go of its pointer first.
        g.engine.set_store(&g.store);
    }
    // "Player" and four digits make 10 characters. This is checked first, as the digit test below
    // starts at the seventh.
    ASSERT_EQ(first.size(), 10u) << first;
    EXPECT_EQ(first.rfind("Player", 0), 0u) << first;
    EXPECT_TRUE(std::all_of(first.begin() + 6, first.end(), ::isdigit)) << first;
    {
        // A new engine on the same file: the name can only match if it was read back and not made
        // anew.
        Game g;
        auto store = engine::SqliteStore::open(path);
        g.engine.set_store(store.get());
        g.launch();
        EXPECT_EQ(store->get_string("username"), first);
        EXPECT_EQ(g.text("ProfileBadge/Name"), first);
        g.engine.scenes().load_now("PlayerScene");
        g.engine.set_store(&g.store);
    }
    std::filesystem::remove_all(dir);
}

// The way to the online match tells plainly, on its mode card and on its entry, where its
// opponents play (readable: the screens' layout check judges its size and contrast there).
TEST(HubScenes, TheOnlineCardAndEntryTellThatOpponentsPlayOnThisDevice) {
    Game g;
    g.launch();
    g.tap("PlayPage");
    // The card and the entry are both compared with the one constant, so they cannot come to say
    // different things.
    EXPECT_EQ(g.text("SelectionPanel/Online/Line"), game::online::kOnDeviceLine);
    g.tap("SelectionPanel/Online");
    g.run(3.05);
    ASSERT_TRUE(g.shown("GameEnterPanel"));
    EXPECT_TRUE(g.shown("GameEnterPanel/Card/OnDevice"));
    EXPECT_EQ(g.text("GameEnterPanel/Card/OnDevice"), game::online::kOnDeviceLine);
}

}  // namespace
