// The end panels of the three match scenes as a player meets them: the ways out inside the
// panel's frame at the window sizes we ship for, the board behind dimmed and out of reach while a
// panel shows, and the balance line of a win, which tells the stored balance before the prize and
// after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/viewport.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/common/match_entry.hpp"
#include "game/match/dice.hpp"
#include "game/match/end_panel.hpp"
#include "game/match/pin_base.hpp"
#include "game/online/dice_online.hpp"
#include "game/online/panels_script_online.hpp"
#include "scenes/match_panels.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Mode {
    const char* scene;
    std::vector<const char*> panels;  // its end panels
    int* yellow_counter;              // YELLOW's finished tokens
    int* die_value;                   // the value the tokens move by
    bool* die_may_roll;
    int prize;
};

const std::vector<Mode>& modes() {
    static const std::vector<Mode> all = {
        {"PlayerScene", {"WinningPanel"}, &game::Dice::Yellowpincounter, &game::Dice::DiceCurrentValue, &game::Dice::DiceClick, 200},
        {"ComputerPlay", {"WinningPanel", "LosePanel"}, &game::DiceComputer::Yellowpincounter,
         &game::DiceComputer::DiceCurrentValue, &game::DiceComputer::DiceClick, 300},
        {"OnlinePlayer", {"WinningPanel", "LosePanel"}, &game::DiceOnline::Yellowpincounter, &game::DiceOnline::DiceCurrentValue,
         &game::DiceOnline::DiceClick, 500},
    };
    return all;
}

class Match : public testing_support::HubFixture {
public:
    explicit Match(const Mode& mode, int coins = 1000) : m_mode(mode) {
        scenes::register_all_scenes(engine.scenes());
        engine.classes().reset_all();
        store.set_string("username", "Ada");
        store.set_int("userpic", 2);
        store.set_int("Coins", coins);
        store.set_string("oppname", "NeonKatana");
        store.set_string("opppic", "17");
        engine.scenes().load_now(mode.scene);
        frames(1);
    }
    ~Match() { engine.classes().reset_all(); }

    // Shows the panel as the match's routine does (time stopped, as the two-seat matches leave it).
    void show(const std::string& panel) {
        get(panel).set_active(true);
        if (std::string(m_mode.scene) != "PlayerScene") engine.clock().set_time_scale(0);
    }
    game::PinBase& pin(const std::string& name) { return get(name).require<game::PinBase>(); }
    void put(const std::string& name, int square) {
        game::PinBase& p = pin(name);
        p.pinAtHome = false;
        p.PinisMoving = false;
        p.PinCurrentNumber = p.PinFinalvalue = square;
        p.transform().set_position(p.Path->child(static_cast<std::size_t>(square))->transform().position());
    }

private:
    const Mode& m_mode;
};

// [SECTION] Layout

struct PixelRect {
    int x0, y0, x1, y1;
};
// Where a screen element lands in a window of w x h pixels: rounded outwards for what must fit,
// inwards for what it must fit in.
PixelRect pixels(engine::Rect logical, int w, int h, bool outwards) {
    engine::Viewport vp = engine::letterbox(w, h, {1920, 1080});
    engine::Rect r = vp.to_pixel_rect(logical);
    auto lo = [&](float v) { return static_cast<int>(outwards ? std::floor(v) : std::ceil(v)); };
    auto hi = [&](float v) { return static_cast<int>(outwards ? std::ceil(v) : std::floor(v)); };
    return {lo(r.x), lo(r.y), hi(r.x + r.w), hi(r.y + r.h)};
}

TEST(EndPanels, TheWaysOutSitInsideTheFrameWithRoomAroundThemAtEveryWindowSize) {
    constexpr int kSizes[][2] = {{640, 360}, {1280, 720}, {1920, 1080}};
    for (const Mode& mode : modes()) {
        for (const char* name : mode.panels) {
            Match g(mode);
            g.show(name);
            g.run(1);  // grown in
            engine::GameObject& panel = g.get(name);
            engine::Rect frame = panel.child("Frame")->require<engine::RectTransform>().screen_rect();
            // The picture's box, as it is drawn: below its trophy (a quarter of the frame's shorter
            // side), inside its margin and trim, and above its shadow.
            const float top = 0.26f * std::min(frame.w, frame.h), s = std::min(frame.w, frame.h - top);
            const float side = (0.04f + 0.035f) * s, bottom = side + 0.04f * s;
            const engine::Rect box{frame.x + side, frame.y + top + side, frame.w - 2 * side, frame.h - top - side - bottom};

            engine::GameObject& row = *panel.child("Exits");
            std::vector<engine::Rect> buttons;
            for (std::size_t i = 0; i < row.child_count(); ++i)
                buttons.push_back(row.child(i)->require<engine::RectTransform>().screen_rect());
            ASSERT_GE(buttons.size(), 2u) << mode.scene << " " << name;
            std::sort(buttons.begin(), buttons.end(), [](auto& a, auto& b) { return a.x < b.x; });
            const engine::Rect balance = panel.child("Balance")->require<engine::RectTransform>().screen_rect();

            for (auto [w, h] : kSizes) {
                const std::string where = std::string(mode.scene) + " " + name + " at " + std::to_string(w) + "x" + std::to_string(h);
                const int room = 8;  // pixels, even at the smallest size
                PixelRect in = pixels(box, w, h, false);
                for (const engine::Rect& b : buttons) {
                    PixelRect p = pixels(b, w, h, true);
                    EXPECT_GE(p.x0 - in.x0, room) << where;
                    EXPECT_GE(in.x1 - p.x1, room) << where;
                    EXPECT_GE(in.y1 - p.y1, room) << where << ": the frame's bottom border";
                    EXPECT_GE(p.y0 - pixels(balance, w, h, true).y1, 0) << where << ": under the balance line";
                }
                for (std::size_t i = 1; i < buttons.size(); ++i)
                    EXPECT_GE(pixels(buttons[i], w, h, true).x0 - pixels(buttons[i - 1], w, h, true).x1, room) << where;
            }
        }
    }
}

// [SECTION] The board behind

TEST(EndPanels, WhileAPanelShowsTheBoardIsDimmedAndTapsOnItReachNothing) {
    for (const Mode& mode : modes()) {
        for (const char* name : mode.panels) {
            const std::string where = std::string(mode.scene) + " " + name;
            {  // Without a panel the same taps roll the die and move a token: the points are live.
                Match g(mode);
                ASSERT_TRUE(*mode.die_may_roll);
                g.tap("Dice");
                EXPECT_FALSE(*mode.die_may_roll) << where << ": the die rolls";
            }
            Match g(mode);
            g.show(name);
            engine::Image& dim = g.get(name).require<engine::Image>();
            EXPECT_TRUE(dim.raycast_target);
            g.tap("Dice");  // on the panel's first frame, while it grows in
            EXPECT_TRUE(*mode.die_may_roll) << where << ": the die was not rolled";
            g.run(1);
            EXPECT_NEAR(dim.color.a, game::EndPanelLook::kDimAlpha, 1e-4) << where;

            g.put("YellowPin1", 10);
            *mode.die_value = 3;
            g.pin("YellowPin1").show_marker(true);
            g.tap("YellowPin1");
            EXPECT_EQ(g.pin("YellowPin1").PinFinalvalue, 10) << where << ": the token did not move";
            g.tap("Dice");
            EXPECT_TRUE(*mode.die_may_roll) << where;
        }
    }
}

// [SECTION] The balance line

TEST(EndPanels, AWinShowsTheStoredBalanceBeforeThePrizeAndCountsUpToTheBalanceAfterIt) {
    for (const Mode& mode : modes()) {
        Match g(mode, 2345);
        *mode.yellow_counter = 3;
        g.put("YellowPin1", 50);
        *mode.die_value = 6;
        g.pin("YellowPin1").show_marker(true);
        const int before = g.store.get_int("Coins");
        g.pin("YellowPin1").PinClick();  // the fourth finish
        const int after = g.store.get_int("Coins");
        ASSERT_EQ(after, before + mode.prize) << mode.scene;

        for (int i = 0; i < 400 && !g.shown("WinningPanel"); ++i) g.frames(1);
        ASSERT_TRUE(g.shown("WinningPanel")) << mode.scene;
        EXPECT_EQ(g.text("WinningPanel/Balance/BalanceBefore"), std::to_string(before)) << mode.scene;
        EXPECT_EQ(g.text("WinningPanel/Balance/BalanceAfter"), std::to_string(before)) << mode.scene << ": it counts from there";
        int shown = before;
        for (int i = 0; i < 120; ++i) {
            g.frames(1);
            int now = std::stoi(g.text("WinningPanel/Balance/BalanceAfter"));
            EXPECT_GE(now, shown) << mode.scene << ": counting up";
            EXPECT_LE(now, after) << mode.scene;
            shown = now;
        }
        EXPECT_EQ(g.text("WinningPanel/Balance/BalanceAfter"), std::to_string(after)) << mode.scene;
        EXPECT_EQ(g.text("WinningPanel/Balance/BalanceBefore"), std::to_string(before)) << mode.scene;
        EXPECT_EQ(g.text("coinstext"), "2345") << mode.scene << ": the corner's balance waits for the next start";
        EXPECT_GT(g.get("WinningPanel/Confetti").require<engine::ParticleSystem>().particles().size(), 0u) << mode.scene;
    }
}

TEST(EndPanels, ALoseShowsTheBalanceAsItStandsAndTheEntryFeeTheMatchCost) {
    const Mode& computer = modes()[1];
    const Mode& online = modes()[2];
    const struct {
        const Mode* mode;
        int fee;
        int coins;  // before the entry
        bool rematch;
        const char* balance;
        const char* fee_line;
    } cases[] = {
        {&computer, 300, 1000, false, "700", "-300 ENTRY FEE"},
        {&online, 500, 1000, false, "500", "-500 ENTRY FEE"},
        {&online, 500, 400, false, "400", "NO ENTRY FEE"},  // the balance no longer covered it
        {&online, 500, 1000, true, "500", "NO ENTRY FEE"},  // a rematch is free
    };
    for (const auto& c : cases) {
        Match g(*c.mode, c.coins);
        game::EnterMatchScene(g.engine, c.mode->scene, c.fee, game::Seats::YellowAndRed);
        g.frames(2);
        if (c.rematch) {
            g.get("Panels").require<game::PanelsScriptOnline>().PlayButton();
            g.run(5.1);
            g.frames(2);
        }
        g.show("LosePanel");
        g.frames(2);
        EXPECT_EQ(g.text("LosePanel/Balance/BalanceAfter"), c.balance) << c.mode->scene << " " << c.coins;
        EXPECT_EQ(g.text("LosePanel/Balance/Fee"), c.fee_line) << c.mode->scene << " " << c.coins;
        const engine::Color shade = g.get("LosePanel/Balance/Fee").require<engine::Text>().color;
        EXPECT_EQ(shade.b < 0.6f, std::string(c.fee_line) != "NO ENTRY FEE") << "a fee lost shows in red, none softly";
        EXPECT_EQ(g.find("LosePanel/Confetti"), nullptr) << "no confetti for a loss";
    }
}

// Leaving a match gives up its entry fee: the quit panel says so, before HOME or a new match.
TEST(EndPanels, TheQuitPanelSaysWhatLeavingCosts) {
    const struct {
        const Mode* mode;
        int fee;
        int coins;  // before the entry
        bool rematch;
        const char* line;
    } cases[] = {
        {&modes()[0], 200, 1000, false, "Leaving gives up the 200 coins this match cost."},
        {&modes()[1], 300, 1000, false, "Leaving gives up the 300 coins this match cost."},
        {&modes()[2], 500, 400, false, "This match cost no entry fee."},  // the balance no longer covered it
        {&modes()[2], 500, 1000, true, "This match cost no entry fee."},  // a rematch is free
    };
    for (const auto& c : cases) {
        Match g(*c.mode, c.coins);
        game::EnterMatchScene(g.engine, c.mode->scene, c.fee,
                              c.fee == 200 ? game::Seats::AsChosen : game::Seats::YellowAndRed);
        g.frames(2);
        if (c.rematch) {
            g.get("Panels").require<game::PanelsScriptOnline>().PlayButton();
            g.run(5.1);
            g.frames(2);
        }
        g.tap("PauseButton");
        g.run(3.1);
        ASSERT_TRUE(g.shown("QuitPanel/Frame/FeeLine")) << c.mode->scene;
        EXPECT_EQ(g.text("QuitPanel/Frame/FeeLine"), c.line) << c.mode->scene << " " << c.coins;
    }
}

// [SECTION] Seeded runs

// A computer match played by the turn timer alone from `seed` until its end panel has stood for
// three seconds: every frame's tokens and confetti, and the game's next draw after it.
struct SeededEnd {
    std::vector<std::string> frames;
    int next_draw = 0;
    bool won = false;
};
SeededEnd play_to_the_end(std::uint64_t seed, bool confetti) {
    Match g(modes()[1]);
    g.engine.random().seed(seed);
    g.engine.scenes().load_now("ComputerPlay");
    if (!confetti) g.get("WinningPanel/Confetti").require<engine::ParticleSystem>().set_enabled(false);
    SeededEnd run;
    const double dt = 0.1;
    double ended_at = -1;
    for (int i = 0; i < 30000 && (ended_at < 0 || g.engine.clock().real_time() < ended_at + 3); ++i) {
        g.engine.frame(dt);
        std::string state;
        for (const char* name : {"YellowPin1", "YellowPin2", "YellowPin3", "YellowPin4", "RedPin1", "RedPin2", "RedPin3", "RedPin4"})
            state += std::to_string(g.pin(name).PinCurrentNumber) + " ";
        if (confetti)
            for (const auto& p : g.get("WinningPanel/Confetti").require<engine::ParticleSystem>().particles())
                state += std::to_string(p.position.x) + "," + std::to_string(p.position.y) + " ";
        run.frames.push_back(state);
        if (ended_at < 0 && g.engine.clock().time_scale() == 0) ended_at = g.engine.clock().real_time();
    }
    EXPECT_GE(ended_at, 0) << "the match ended";
    run.won = g.shown("WinningPanel");
    run.next_draw = g.engine.random().range_int(0, 1 << 30);
    return run;
}

TEST(EndPanels, ASeededMatchRepeatsThroughItsEndPanelAndTheConfettiTakesNoneOfTheGamesDraws) {
    SeededEnd a = play_to_the_end(1, true), b = play_to_the_end(1, true);
    ASSERT_TRUE(a.won) << "the seed plays to a win, under confetti";
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.next_draw, b.next_draw);
    EXPECT_EQ(play_to_the_end(1, false).next_draw, a.next_draw);
}

}  // namespace
