// The game without a pointer: every screen of the hub opened and left by the keyboard alone, and
// again by a gamepad alone (its d-pad, A and B), and a whole match against the computer played by
// each, the draws queued as tests/scripts/computer_match.ludo queues them. Where a person would
// look for the focus, the ring must be inside the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/ui/controls.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/computer/pins_computer.hpp"
#include "game/hub/hub_fixture.hpp"
#include "scenes/scenes.hpp"

namespace {

using engine::Key;
using engine::KeyPress;
using engine::PadButton;
using testing_support::HubFixture;

enum class Device { Keyboard, Gamepad };
const char* name_of(Device d) { return d == Device::Keyboard ? "keyboard" : "gamepad"; }

class Player : public HubFixture {
public:
    explicit Player(Device device) : m_device(device) {
        scenes::register_all_scenes(engine.scenes());
        engine.classes().reset_all();
    }

    void launch() {
        engine.scenes().load_now(scenes::kFirstScene);
        for (int i = 0; i < 300 && !(scene() == "SplashScreen" && shown("HomePanel")); ++i) frames(1);
        ASSERT_TRUE(shown("HomePanel"));
        run(3.1);  // the splash's cover
    }

    void key(KeyPress k) {
        engine.input().push_key(k);
        frames(1);
    }
    void key(Key k) { key(KeyPress{k}); }
    void pad(PadButton b) {
        engine.input().push_pad(b);
        frames(1);
    }

    engine::GameObject* focused() { return engine.focus().focused(); }
    std::string focused_name() { return focused() ? focused()->name() : "nothing"; }

    // Moves the focus to the object as a person would: Tab after Tab on the keyboard; on the
    // gamepad, the shortest way of d-pad moves there (Left and Right do not move the focus off a
    // control that takes them itself, a slider or a carousel's page).
    void reach(const std::string& path) {
        engine::GameObject& target = get(path);
        frames(1);  // the focus settles where what the last key opened lets it be
        if (!focused()) {
            if (m_device == Device::Keyboard) key(Key::Tab);
            else pad(PadButton::Down);
        }
        if (m_device == Device::Keyboard)
            for (int step = 0; step < 60 && focused() != &target; ++step) key(Key::Tab);
        else
            for (PadButton b : pad_way_to(target)) pad(b);
        ASSERT_EQ(focused(), &target) << "the " << name_of(m_device) << " cannot reach " << path << "; the focus is on "
                                      << focused_name();
        engine::Rect ring;
        ASSERT_TRUE(engine.focus().ring(&ring)) << "no ring shows round " << path;
        EXPECT_TRUE(engine::Rect({0, 0, 1920, 1080}).contains(ring.center())) << path;
    }
    std::vector<PadButton> pad_way_to(const engine::GameObject& target) {
        const auto all = engine.focus().targets();
        const engine::Focus::Target* start = nullptr;
        for (const auto& t : all)
            if (t.object == focused()) start = &t;
        if (!start) return {};
        std::map<const engine::Focus::Target*, std::pair<const engine::Focus::Target*, PadButton>> came;
        std::vector<const engine::Focus::Target*> queue{start};
        came[start] = {nullptr, PadButton::A};
        const std::pair<Key, PadButton> arrows[] = {
            {Key::Up, PadButton::Up}, {Key::Down, PadButton::Down}, {Key::Left, PadButton::Left}, {Key::Right, PadButton::Right}};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const engine::Focus::Target* at = queue[i];
            if (at->object == &target) {
                std::vector<PadButton> way;
                for (const auto* t = at; came[t].first; t = came[t].first) way.insert(way.begin(), came[t].second);
                return way;
            }
            for (auto [arrow, button] : arrows) {
                if ((arrow == Key::Left || arrow == Key::Right) && takes_left_and_right(*at->object)) continue;
                const engine::Focus::Target* next = engine::Focus::neighbour(all, *at, arrow);
                if (next && !came.count(next)) {
                    came[next] = {at, button};
                    queue.push_back(next);
                }
            }
        }
        return {};
    }
    static bool takes_left_and_right(const engine::GameObject& o) {
        for (const engine::GameObject* up = &o; up; up = up->parent())
            for (const auto& c : up->components())
                if (dynamic_cast<engine::FocusKeys*>(c.get())) return true;
        return false;
    }
    // Reaches the object and presses it (Enter, or the gamepad's A).
    void press(const std::string& path) {
        reach(path);
        if (m_device == Device::Keyboard) key(Key::Enter);
        else pad(PadButton::A);
    }
    // The back key: Escape, or the gamepad's B.
    void back() {
        if (m_device == Device::Keyboard) key(Key::Back);
        else pad(PadButton::B);
    }

    Device m_device;
};

// One way into a screen and out of it again, step by step.
struct Step {
    enum { Press, Back, Shown, Gone, Run, Scene, Turn } what;
    std::string name;
    double seconds = 0;
};
Step press(const std::string& n) { return {Step::Press, n}; }
Step back() { return {Step::Back, ""}; }
Step shown(const std::string& n) { return {Step::Shown, n}; }
Step gone(const std::string& n) { return {Step::Gone, n}; }
Step wait(double s) { return {Step::Run, "", s}; }
Step in_scene(const std::string& n) { return {Step::Scene, n}; }
// Right on a focused page of the carousel: the next page comes into view with the focus.
Step turn() { return {Step::Turn, "the carousel"}; }

void play(Player& p, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        switch (s.what) {
            case Step::Press: p.press(s.name); break;
            case Step::Back: p.back(); break;
            case Step::Shown: ASSERT_TRUE(p.shown(s.name)) << s.name << " is not shown; focus " << p.focused_name(); break;
            case Step::Gone: ASSERT_FALSE(p.shown(s.name)) << s.name << " is still shown"; break;
            case Step::Run: p.run(s.seconds); break;
            case Step::Scene:
                p.frames(2);
                ASSERT_EQ(p.scene(), s.name);
                break;
            case Step::Turn:
                if (p.m_device == Device::Keyboard) p.key(Key::Right);
                else p.pad(PadButton::Right);
                p.run(1.5);
                break;
        }
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(KeyboardPlay, EveryScreenOfTheHubOpensAndClosesByTheKeyboardAndByAGamepad) {
    const std::vector<std::vector<Step>> walks = {
        {press("ProfileBadge"), shown("ProfilePanel"), back(), gone("ProfilePanel"), shown("HomePanel")},
        {press("ProfileBadge"), press("ProfilePanel/Frame/Country"), shown("Countrypanel"),
         press("Countrypanel/Frame/Close"), gone("Countrypanel"), press("ProfilePanel/Frame/Close"), gone("ProfilePanel")},
        {press("ProfileBadge"), press("ProfilePanel/Frame/DiceStatistics"), shown("DiceStatisticsPanel"), back(),
         gone("DiceStatisticsPanel"), shown("ProfilePanel"), press("ProfilePanel/Frame/Confirm"), gone("ProfilePanel")},
        {press("HomePanel/Settings"), shown("SettingPanel"), press("SettingPanel/Frame/Privacy"), shown("PrivacyPanel"),
         back(), gone("PrivacyPanel"), shown("SettingPanel"), back(), gone("SettingPanel")},
        {press("HomePanel/RateButton"), shown("RateUsPanel"), press("RateUsPanel/Frame/Stay"), gone("RateUsPanel")},
        {press("HomePanel/MoreButton"), shown("MoreGamesPanel"), press("MoreGamesPanel/Frame/Close"), gone("MoreGamesPanel")},
        {press("HomePanel/PrivacyButton"), shown("PrivacyPanel"), press("PrivacyPanel/Frame/Stay"), gone("PrivacyPanel")},
        {press("HomePanel/CountryButton"), shown("Countrypanel"), press("Countrypanel/Frame/Flag5"), gone("Countrypanel")},
        {press("HomePanel/QuitButton"), shown("QuitPanel"), back(), gone("QuitPanel")},
        {press("HomePanel/ShareButton"), shown("ShareViaPanel"), press("ShareViaPanel/Frame/Close"), gone("ShareViaPanel")},
        {press("PlayPage"), shown("SelectionPanel"), press("SelectionPanel/PassAndPlay"), shown("OfflineGameEnterPanel"),
         press("OfflineGameEnterPanel/Card/ChoosePlayers"), wait(3.1), shown("PlayerSelectionPanel"),
         press("PlayerSelectionPanel/Back"), gone("PlayerSelectionPanel"), press("SelectionPanel/VsComputer"), wait(3.1),
         shown("ComputerGameEnterPanel"), press("ComputerGameEnterPanel/Card/Hard"), press("ComputerGameEnterPanel/Card/Close"),
         shown("HomePanel"), press("PlayPage"), press("SelectionPanel/Online"), wait(3.1), shown("GameEnterPanel"),
         press("GameEnterPanel/Card/Close"), gone("GameEnterPanel"), press("SelectionPanel/Back"), shown("HomePanel")},
        {press("PlayPage"), back(), shown("SelectionPanel"), press("SelectionPanel/Back"), shown("HomePanel")},
        {turn(), press("WheelPage"), in_scene("SpinWheel"), press("CloseButton"), in_scene("SplashScreen")},
        {turn(), turn(), press("RewardsPage"), in_scene("Daily Rewards Landscape"), press("buttonCloseWindow"),
         in_scene("SplashScreen")},
    };
    for (Device device : {Device::Keyboard, Device::Gamepad})
        for (const auto& walk : walks) {
            SCOPED_TRACE(std::string(name_of(device)) + ", from " + walk.front().name);
            Player p(device);
            p.launch();
            p.reach("PlayPage");
            play(p, walk);
        }
}

// The settings by keys: the sliders move a tenth with Left and Right, the switch turns, and the
// name typed in the profile is kept when the back key closes it.
TEST(KeyboardPlay, SlidersSwitchesAndTheNameByKeys) {
    Player p(Device::Keyboard);
    p.store.set_float("SoundSavedValue", 0.5f);
    p.launch();
    p.press("HomePanel/Settings");
    p.reach("SoundSlider");
    p.key(Key::Right);
    p.key(Key::Right);
    EXPECT_NEAR(p.store.get_float("SoundSavedValue"), 0.7f, 1e-4f);
    p.press("SettingPanel/Frame/QuickMoves");
    EXPECT_EQ(p.store.get_int("QuickMoves"), 1);
    p.back();
    ASSERT_TRUE(p.shown("HomePanel"));

    p.press("ProfileBadge");
    p.reach("ProfilePanel/Frame/Field");
    p.key(Key::SelectAll);
    p.engine.input().push_text("Zo\xC3\xAB");
    p.frames(1);
    p.back();
    EXPECT_EQ(p.store.get_string("username"), "Zo\xC3\xAB");
    EXPECT_EQ(p.text("HomePanel/ProfileBadge/Name"), "Zo\xC3\xAB");
}

// The carousel turns with Left and Right while a page has the focus, and the focus goes with the
// page in view; the wheel turns it too.
TEST(KeyboardPlay, TheCarouselTurnsByKeysAndByTheWheel) {
    Player p(Device::Keyboard);
    p.launch();
    p.reach("PlayPage");
    auto& bar = p.get("CarouselScrollbar").require<engine::Scrollbar>();
    p.key(Key::Right);
    p.run(2);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
    EXPECT_EQ(p.focused_name(), "WheelPage");
    p.key(Key::Right);
    p.key(Key::Right);  // the last page: it stays
    p.run(2);
    EXPECT_NEAR(bar.value(), 1.0f, 1e-3f);
    EXPECT_EQ(p.focused_name(), "RewardsPage");

    engine::Vec2 on_carousel{960, 400};
    p.engine.input().push_wheel({on_carousel, 1, 0});  // up: the page before
    p.frames(1);
    p.run(2);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
    for (int i = 0; i < 4; ++i) p.engine.input().push_wheel({on_carousel, 0.25f, 0});  // a touchpad's small steps
    p.frames(1);
    p.run(2);
    EXPECT_NEAR(bar.value(), 0.0f, 1e-3f);
}

// A whole match against the computer: YELLOW's four tokens each walk 56 squares in four turns
// (6-6-5 three times, then 6-5 into the finish); RED rolls a 1 each turn and cannot leave its
// base. On the keyboard Space rolls and a token's number key and Enter move it; on the gamepad A
// does both, the focus going to the die when it may be rolled and to the token last moved.
TEST(KeyboardPlay, AWholeMatchAgainstTheComputerByTheKeyboardAndByAGamepad) {
    for (Device device : {Device::Keyboard, Device::Gamepad}) {
        SCOPED_TRACE(name_of(device));
        Player p(device);
        p.store.set_int("Coins", 1000);
        p.engine.scenes().load_now("ComputerPlay");
        p.frames(1);
        auto& dice = p.get("Dice").require<game::DiceComputer>();
        auto until = [&](auto done, double seconds) {
            double end = p.engine.clock().real_time() + seconds;
            while (!done() && p.engine.clock().real_time() < end) p.frames(1);
            return done();
        };
        if (device == Device::Gamepad) {
            p.pad(PadButton::A);  // the first press shows where the focus is
            ASSERT_EQ(p.focused_name(), "Dice");
        }
        for (int n = 1; n <= 4; ++n) {
            const std::string token = "YellowPin" + std::to_string(n);
            auto& pin = p.get(token).require<game::PinsComputer>();
            for (int turn = 1; turn <= 4; ++turn) {
                SCOPED_TRACE(token + ", turn " + std::to_string(turn));
                ASSERT_TRUE(until([&] { return dice.CurrentPlayer == "YELLOW" && p.shown("Yellowhead"); }, 30));
                const std::vector<int> rolls = turn < 4 ? std::vector<int>{6, 6, 5} : std::vector<int>{6, 5};
                for (int value : rolls) {
                    p.engine.random().queue_int(value);
                    if (device == Device::Keyboard) p.key(Key::Space);
                    else p.pad(PadButton::A);
                    p.run(0.6);
                }
                ASSERT_EQ(p.store.get_string("DatabaseforDice"), turn < 4 ? "665" : "650");
                const int moves = turn == 1 ? 3 : static_cast<int>(rolls.size());
                for (int m = 0; m < moves; ++m) {
                    if (device == Device::Keyboard) {
                        p.key(KeyPress{Key::Number, false, n});
                        p.key(Key::Enter);
                    } else {
                        ASSERT_EQ(p.focused_name(), token);
                        p.pad(PadButton::A);
                    }
                    p.run(1.1);
                }
                const int squares[] = {11, 28, 45, 56};
                ASSERT_TRUE(until([&] { return pin.PinCurrentNumber == squares[turn - 1] && !pin.PinisMoving; }, 3));
                if (turn == 4) break;  // a finish: YELLOW plays on
                p.engine.random().queue_float(9);
                p.engine.random().queue_int(1);
                p.engine.random().queue_float(9);
                ASSERT_TRUE(until([&] { return dice.CurrentPlayer == "RED"; }, 10));
            }
        }
        EXPECT_EQ(game::DiceComputer::Yellowpincounter, 4);
        EXPECT_EQ(p.store.get_int("Coins"), 1300);
        p.run(3.1);
        ASSERT_TRUE(p.shown("WinningPanel"));
        p.press("WinningPanel/Exits/Home");
        p.frames(2);
        EXPECT_EQ(p.scene(), "SplashScreen");
    }
}

// The gamepad's Start pauses the match and resumes it; the back key closes the pause panel too.
TEST(KeyboardPlay, StartPausesTheMatchAndResumesIt) {
    Player p(Device::Gamepad);
    p.engine.scenes().load_now("ComputerPlay");
    p.frames(1);
    p.pad(PadButton::Start);
    ASSERT_TRUE(p.shown("QuitPanel"));
    EXPECT_EQ(p.engine.clock().time_scale(), 0);
    p.run(3.1);  // the cover over the panel
    p.pad(PadButton::Start);
    EXPECT_FALSE(p.shown("QuitPanel"));
    EXPECT_EQ(p.engine.clock().time_scale(), 1);
    p.pad(PadButton::Start);
    p.run(3.1);
    p.pad(PadButton::B);
    EXPECT_FALSE(p.shown("QuitPanel"));
    EXPECT_EQ(p.engine.clock().time_scale(), 1);
}

}  // namespace
