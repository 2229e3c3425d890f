// Rewards arrive in sight: a paid video on the home panel, a claimed prize of the wheel and a claim
// of the calendar make coins fly from where the reward came from to the balance, a "+N" rise under
// it, and its number count up from the old balance to the new one; then everything settles on the
// stored balance, the rules' own coin text in view again. A fee shows at once.
#include "game/hub/coin_counter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "engine/platform/desktop_rewarded_video.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/rewards_fixture.hpp"
#include "scenes/advert_clip.hpp"

namespace {

using game::CoinCounter;

// Held in a base of its own so that the video client outlives the engine's scenes, as in the game.
struct VideoHolder {
    std::unique_ptr<engine::DesktopRewardedVideo> video;
};

class Arrivals : public VideoHolder, public testing_support::RewardsFixture {
public:
    Arrivals() {
        video = std::make_unique<engine::DesktopRewardedVideo>(engine, app::video_config("com.zorvane.ludo"));
        video->set_clip_builder(scenes::build_advert_clip);
        desktop.set_rewarded_video(video.get());
        store.set_int("Coins", 1000);
    }
    CoinCounter& counter(const std::string& badge) { return get(badge).require<CoinCounter>(); }
    // The first flying coin that shows, or nullptr.
    engine::GameObject* flying(const CoinCounter& c) {
        for (engine::Image* coin : c.Coins)
            if (coin->object().active_in_scene()) return &coin->object();
        return nullptr;
    }
    static engine::Vec2 middle(engine::GameObject& o) { return o.require<engine::RectTransform>().screen_rect().center(); }
    static float apart(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

struct Case {
    const char* what;
    const char* badge;
    int gain;
    std::function<void(Arrivals&)> open, reward;
};

const Case kCases[] = {
    {"a video watched to the end, on the home panel", "HomePanel/Coins", 300,
     [](Arrivals& f) {
         f.open(scenes::kFirstScene);
         f.frames(2);
         f.run(2.6);  // the home panel, its video loaded
         f.tap("HomePanel/RewardButton");
     },
     [](Arrivals& f) {
         for (int i = 0; i < 60 * 20 && f.coins() == 1000; ++i) f.frames(1);  // the clip runs to its end
     }},
    {"a claimed prize of the wheel", "Canvas/Coins", 250,
     [](Arrivals& f) { f.open("SpinWheel"); },
     [](Arrivals& f) {
         f.engine.random().queue_float(40);  // the slice at 90 degrees: Coin x250
         f.tap("SpinButton");
         f.run(5.05);
         f.tap("ClaimButton");
     }},
    {"a claim of the calendar's first day", "Canvas/Coins", 50,
     [](Arrivals& f) { f.open("Daily Rewards Landscape"); },
     [](Arrivals& f) { f.tap("buttonClaim"); }},
};

TEST(CoinArrivals, CoinsFlyToTheBalanceWhichCountsUpAndSettlesOnTheStoredOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arrivals f;
        c.open(f);
        CoinCounter& counter = f.counter(c.badge);
        EXPECT_EQ(counter.Shown->text, "1000");
        c.reward(f);
        ASSERT_EQ(f.coins(), 1000 + c.gain);
        if (counter.Covers) {
            EXPECT_EQ(counter.Covers->text, std::to_string(1000 + c.gain)) << "the rules' text holds the balance at once";
        }

        // Under way: the old balance shown, the gain under the badge, a coin flying to the badge.
        ASSERT_TRUE(counter.counting());
        EXPECT_LE(counter.shown_balance(), 1000 + c.gain / 10);
        ASSERT_TRUE(counter.Plus->object().active_in_scene());
        EXPECT_EQ(counter.Plus->text, "+" + std::to_string(c.gain));
        engine::GameObject* coin = f.flying(counter);
        ASSERT_NE(coin, nullptr);
        const engine::Vec2 target = Arrivals::middle(*counter.Target);
        const float first = Arrivals::apart(Arrivals::middle(*coin), target);
        f.run(0.3);
        EXPECT_LT(Arrivals::apart(Arrivals::middle(*coin), target), first) << "the coin comes nearer the badge";

        // Counting: between the two balances, drawn over the rules' text.
        f.run(CoinCounter::kFlySeconds + CoinCounter::kCountSeconds / 2 - 0.3);
        EXPECT_GT(counter.shown_balance(), 1000);
        EXPECT_LT(counter.shown_balance(), 1000 + c.gain);
        EXPECT_EQ(counter.Shown->text, std::to_string(counter.shown_balance()));
        if (counter.Covers) {
            EXPECT_EQ(counter.Covers->color.a, 0);
        }

        f.run(2);
        EXPECT_FALSE(counter.counting());
        EXPECT_EQ(counter.shown_balance(), 1000 + c.gain);
        EXPECT_FALSE(counter.Plus->object().active_in_scene());
        EXPECT_EQ(f.flying(counter), nullptr);
        if (counter.Covers) {
            EXPECT_GT(counter.Covers->color.a, 0) << "the rules' text is in view again";
            EXPECT_FALSE(counter.Shown->object().active_in_scene());
        } else {
            EXPECT_EQ(counter.Shown->text, std::to_string(1000 + c.gain));
        }
    }
}

TEST(CoinArrivals, AFallingBalanceShowsAtOnce) {
    Arrivals f;
    f.open("SpinWheel");
    CoinCounter& counter = f.counter("Canvas/Coins");
    f.store.set_int("Coins", 700);
    f.frames(1);
    EXPECT_FALSE(counter.counting());
    EXPECT_EQ(counter.Shown->text, "700");
    EXPECT_FALSE(counter.Plus->object().active_in_scene());
}

}  // namespace
