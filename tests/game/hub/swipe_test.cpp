// The menu carousel: settling on the nearest page, gliding to a tapped indicator, the highlight;
// at rest once settled, and nothing it would still do then shows.
#include "game/hub/swipe.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::GameObject;

// These go into the carousel's colors in this order: index 0 is for indicators of pages out of
// view, index 1 for the page in view.
const engine::Color kOff{0.5f, 0.5f, 0.5f, 1}, kOn{1, 0.8f, 0, 1};

// Three pages on a carousel away from the pointer, three indicators and a scrollbar.
class Carousel : public ::testing::Test, public testing_support::EngineFixture {
protected:
    // Pages are the children of the carousel's own object and indicators the children of Dots, so
    // both are reached by child index. The scrollbar and the indicator row are assigned while the
    // scene is built, before the first frame runs the carousel, which works from them.
    void SetUp() override {
        load([this](engine::Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.add<engine::Canvas>();
            canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});
            GameObject& area = canvas.add_child("Carousel");
            area.add<engine::RectTransform>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{0, 0}, engine::Vec2{1200, 400});
            sw = &area.add<game::swipe>();
            sw->colors = {kOff, kOn};
            for (int i = 0; i < 3; ++i) area.add_child("Page" + std::to_string(i)).add<engine::RectTransform>();
            GameObject& dots = canvas.add_child("Dots");
            dots.add<engine::RectTransform>(engine::Vec2{0.5f, 0.1f}, engine::Vec2{0, 0}, engine::Vec2{300, 40});
            for (int i = 0; i < 3; ++i) {
                GameObject& dot = dots.add_child("Dot" + std::to_string(i));
                dot.add<engine::RectTransform>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{(i - 1) * 60.0f, 0}, engine::Vec2{40, 40});
                dot.add<engine::Image>();
                auto& b = dot.add<engine::Button>();
                b.on_click.add([this, &b] { sw->WhichBtnClicked(&b); });
                indicators.push_back(&b);
            }
            GameObject& bar_object = canvas.add_child("Bar");
            bar_object.add<engine::RectTransform>(engine::Vec2{0.5f, 0.05f}, engine::Vec2{0, 0}, engine::Vec2{300, 10});
            bar = &bar_object.add<engine::Scrollbar>();
            sw->scrollbar = &bar_object;
            sw->imageContent = &dots;
        });
        frames(1);
    }
    // A finger holds the carousel at `value`, then lets go.
    void release_at(float value) {
        // The press comes before the value is set, since a carousel that nobody holds would
        // already be settling during the frame.
        engine.input().push_press(kOnCarousel);
        bar->set_value(value);
        frames(1);
        // The release is only queued: the caller's next frame handles it and already takes the
        // first settling step.
        engine.input().push_release(kOnCarousel);
    }
    // The middle of the 1200 by 400 carousel, which therefore spans x 360 to 1560 and y 340 to
    // 740.
    static constexpr engine::Vec2 kOnCarousel{960, 540};
    float page_scale(int i) { return sw->object().child(i)->transform().local_scale().x; }
    engine::Color dot_colour(int i) { return sw->imageContent->child(i)->get<engine::Image>()->color; }

    game::swipe* sw = nullptr;
    engine::Scrollbar* bar = nullptr;
    std::vector<engine::Button*> indicators;
};

TEST_F(Carousel, AReleasedCarouselSettlesOnTheNearestPage) {
    // Three pages rest at 0, 0.5 and 1, so the borders between them are 0.25 and 0.75: 0.2 falls
    // back to 0 while 0.3 goes on to 0.5.
    const struct {
        float released, settles;
    } cases[] = {{0.3f, 0.5f}, {0.2f, 0.0f}, {0.7f, 0.5f}, {0.8f, 1.0f}, {0.05f, 0.0f}};
    for (const auto& c : cases) {
        release_at(c.released);
        // Each frame leaves nine tenths of the distance, so after 120 frames about three
        // millionths of it remain, far below the tolerance.
        frames(120);
        EXPECT_NEAR(bar->value(), c.settles, 1e-3) << "released at " << c.released;
    }
}

TEST_F(Carousel, ItClosesATenthOfTheDistanceEachFrame) {
    release_at(0.3f);
    frames(1);
    // From 0.3 the page at 0.5 is 0.2 away, so the first step is 0.02; the next is a tenth of the
    // remaining 0.18, giving 0.338.
    EXPECT_NEAR(bar->value(), 0.3f + 0.1f * 0.2f, 1e-5);
    frames(1);
    EXPECT_NEAR(bar->value(), 0.32f + 0.1f * 0.18f, 1e-5);
}

TEST_F(Carousel, ThePageInViewGrowsAndItsIndicatorLightsUp) {
    release_at(0.5f);
    frames(200);
    EXPECT_NEAR(page_scale(1), 1.0f, 1e-3);
    EXPECT_NEAR(page_scale(0), 0.8f, 1e-3);
    EXPECT_NEAR(sw->imageContent->child(1)->transform().local_scale().x, 1.2f, 1e-3);
    // Scaling a page leaves its z scale at 0, so nothing may rely on that component being 1.
    EXPECT_EQ(sw->object().child(1)->transform().local_scale().z, 0.0f);
    EXPECT_EQ(dot_colour(1), kOn);
    EXPECT_EQ(dot_colour(0), kOff);
    EXPECT_EQ(dot_colour(2), kOff);
}

TEST_F(Carousel, ATappedIndicatorHighlightsAtOnceAndTheCarouselGlidesThere) {
    engine::Vec2 at;
    ASSERT_TRUE(engine.screen_point_of(*sw->imageContent->child(2), &at));
    engine.input().push_tap(at);
    frames(1);
    // The target is set in the frame that handles the tap; the colour is checked one frame later.
    EXPECT_EQ(sw->settling_on(), 1.0f);
    frames(1);
    EXPECT_EQ(dot_colour(2), kOn);
    EXPECT_EQ(sw->imageContent->child(2)->name(), ".") << "the tapped indicator gives up its mark";
    // Two steps of a tenth from 0 reach at most 0.19, where a jump would read 1.
    EXPECT_LT(bar->value(), 0.5f) << "a glide, not a jump";
    frames(240);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-3);

    // A second tap finds only the newly tapped indicator.
    ASSERT_TRUE(engine.screen_point_of(*sw->imageContent->child(0), &at));
    // If the first indicator tapped still counted as tapped, the carousel could stay at 1 instead
    // of coming back to 0.
    engine.input().push_tap(at);
    frames(240);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-3);
    EXPECT_EQ(dot_colour(0), kOn);
}

TEST_F(Carousel, PagesLieSideBySideFromTheScrollbar) {
    bar->set_value(0.5f);
    // The finger holds the carousel so that the frame lays the pages out from the scrollbar value
    // as set.
    engine.input().push_press(kOnCarousel);
    frames(1);
    auto x = [&](int i) { return sw->object().child(i)->get<engine::RectTransform>()->anchored_position().x; };
    EXPECT_FLOAT_EQ(x(1), 0);
    EXPECT_FLOAT_EQ(x(0), -sw->page_spacing);
    EXPECT_FLOAT_EQ(x(2), sw->page_spacing);
}

TEST_F(Carousel, ADragOnTheCarouselMovesTheScrollbar) {
    engine.input().push_press(kOnCarousel);
    frames(1);
    // The whole range of the scrollbar covers two page spacings, so a drag of one spacing to the
    // left moves it from 0 to 0.5. The press has a frame of its own first, so that the move counts
    // as a drag from there.
    engine.input().push_move({kOnCarousel.x - sw->page_spacing, kOnCarousel.y});
    frames(1);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
    engine.input().push_release({kOnCarousel.x - sw->page_spacing, kOnCarousel.y});
    frames(120);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
}

TEST_F(Carousel, AFingerHeldElsewhereLeavesItSettling) {
    bar->set_value(0.3f);  // off its page, as a finger on it would leave it
    engine.input().push_press({10, 10});  // but the finger is off the carousel
    frames(120);
    // 0.3 is nearer to 0.5, yet it returns to 0: setting the scrollbar without a finger on the
    // carousel does not choose a new page, so the earlier target stands.
    EXPECT_NEAR(bar->value(), 0.0f, 1e-3) << "only a finger on the carousel holds it";
    // This point lies inside the carousel, so what counts is where the press began, not where the
    // finger is now.
    engine.input().push_move({500, 500});  // a drag from there does not reach it either
    frames(1);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-3);
    engine.input().push_release({500, 500});
    frames(1);
}

TEST_F(Carousel, OnceSettledItIsAtRestAndWhatItWouldStillDoDoesNotShow) {
    // The scrollbar value comes first, then scale, indicator scale and x position for each page,
    // so indices 3, 6 and 9 are positions.
    auto layout = [&] {
        std::vector<float> out{bar->value()};
        for (int i = 0; i < 3; ++i) {
            out.push_back(page_scale(i));
            out.push_back(sw->imageContent->child(i)->transform().local_scale().x);
            out.push_back(sw->object().child(i)->get<engine::RectTransform>()->anchored_position().x);
        }
        return out;
    };
    auto frames_until_rest = [&] {
        int n = 0;
        // The limit turns a carousel that never rests into a failed check instead of an endless
        // loop.
        while (!sw->at_rest() && n < 2000) {
            frames(1);
            ++n;
        }
        return n;
    };
    release_at(0.3f);
    EXPECT_FALSE(sw->at_rest()) << "released between two pages";
    int settling = frames_until_rest();
    // After 30 steps 0.2 has shrunk only to about 0.0085, still a visible offset, so resting
    // sooner would stop it short of its page.
    EXPECT_GT(settling, 30);
    EXPECT_LT(settling, 2000);
    EXPECT_FALSE(engine.steps_each_frame()) << "nothing else steps here";
    // Frames it would still run change nothing a pixel of a 4K screen shows (2 px per unit).
    std::vector<float> rested = layout();
    frames(600);
    std::vector<float> later = layout();
    // Multiples of 3 are the positions, in screen units, and index 0, the scrollbar value; they
    // may drift by 0.01, which is 0.02 pixels at 2 pixels a unit. Scales get the tighter bound.
    for (std::size_t i = 0; i < rested.size(); ++i) EXPECT_NEAR(later[i], rested[i], i % 3 == 0 ? 0.01f : 1e-4f) << i;

    // A tap on an indicator: moving again until it has glided there.
    engine::Vec2 at;
    ASSERT_TRUE(engine.screen_point_of(*sw->imageContent->child(2), &at));
    engine.input().push_tap(at);
    frames(1);
    EXPECT_FALSE(sw->at_rest());
    // The tap has to wake the engine's stepping as well as the carousel, or the glide would not
    // run on.
    EXPECT_TRUE(engine.steps_each_frame());
    frames_until_rest();
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4);
    EXPECT_EQ(dot_colour(2), kOn);
    // A finger held on it keeps it stepping.
    engine.input().push_press(kOnCarousel);
    frames(1);
    // It has already settled on its page, so the finger alone is what keeps it from resting.
    EXPECT_FALSE(sw->at_rest());
    engine.input().push_release(kOnCarousel);
    frames(1);
}

}  // namespace
