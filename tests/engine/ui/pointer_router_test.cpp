// Tap against drag, as on a touch screen: a press and release in place taps, a press that moves
// past the slop drags what it started on and taps nothing, and a panel keeps a drag on it from
// reaching what is behind it.
#include "engine/ui/pointer_router.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// A strip that scrolls when dragged, like the hub's carousel; its cards are buttons.
struct Strip : Behaviour, DragHandler {
    int begins = 0, moves = 0, ends = 0;
    float moved_x = 0;
    float from_x = 0;
    bool takes_taps() const override { return true; }
    void on_drag_begin(Vec2 press, Vec2 now) override {
        ++begins;
        from_x = press.x;
        moved_x = now.x - from_x;
    }
    void on_drag(Vec2 now) override {
        ++moves;
        moved_x = now.x - from_x;
    }
    void on_drag_end(Vec2) override { ++ends; }
};

// The strip with a card on it, a button below it, and a panel over everything with a slider
// (660..1260 wide, its handle running 690..1230).
struct PointerTest : ::testing::Test, testing_support::EngineFixture {
    Strip* strip = nullptr;
    Button *card = nullptr, *button = nullptr;
    Slider* slider = nullptr;
    GameObject* panel = nullptr;
    int card_clicks = 0, button_clicks = 0;

    static GameObject& element(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = parent.add_child(name);
        o.add<RectTransform>(Vec2{0, 1}, Vec2{at.x, -at.y}, size);
        return o;
    }

    void SetUp() override {
        load([this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.add<Canvas>();
            canvas.add<RectTransform>(RectTransform::Stretch{});
            GameObject& strip_object = element(canvas, "Strip", {960, 400}, {1920, 500});
            strip = &strip_object.add<Strip>();
            card = &element(strip_object, "Card", {960, 250}, {500, 400}).add<Button>();
            button = &element(canvas, "Button", {960, 900}, {300, 100}).add<Button>();
            panel = &canvas.add_child("Panel");
            panel->add<RectTransform>(RectTransform::Stretch{});
            panel->add<Image>();  // takes every press: nothing behind it is reachable
            slider = &element(*panel, "Slider", {960, 400}, {600, 60}).add<Slider>();
            panel->set_active(false);
        });
        card->on_click.add([this] { ++card_clicks; });
        button->on_click.add([this] { ++button_clicks; });
        frames(1);
    }

    // Presses at `at`, moves by each offset in its own frame, releases at the last one.
    void gesture(Vec2 at, const std::vector<Vec2>& offsets) {
        engine.input().push_press(at);
        frames(1);
        Vec2 last = at;
        for (Vec2 d : offsets) {
            last = {at.x + d.x, at.y + d.y};
            engine.input().push_move(last);
            frames(1);
        }
        engine.input().push_release(last);
        frames(1);
    }
};

TEST_F(PointerTest, TapsAndDragsAreToldApartByTheSlop) {
    const float slop = engine.input().tap_slop();
    const struct Case {
        const char* what;
        bool panel_shown;
        Vec2 at;
        std::vector<Vec2> moves;
        int card_clicks, button_clicks, strip_drags;
        float slider_value;
    } cases[] = {
        {"press and release in place on a card", false, {960, 400}, {}, 1, 0, 0, 0},
        {"a small wobble on a card", false, {960, 400}, {{slop * 0.6f, 0}, {-slop * 0.5f, slop * 0.5f}}, 1, 0, 0, 0},
        {"a wobble that ends just past the slop", false, {960, 400}, {{slop * 0.5f, 0}, {slop * 1.2f, 0}}, 0, 0, 1, 0},
        {"a long drag from a card drags the strip", false, {960, 400}, {{-100, 0}, {-300, 10}, {-600, 20}}, 0, 0, 1, 0},
        {"a drag that starts on a button taps nothing", false, {960, 900}, {{0, -200}, {0, -500}}, 0, 0, 0, 0},
        {"a drag back to where it started is still a drag", false, {960, 400}, {{-300, 0}, {0, 0}}, 0, 0, 1, 0},
        {"a drag on the panel's slider moves only the slider", true, {960, 400}, {{150, 0}, {270, 0}}, 0, 0, 0, 1},
        {"a drag on the panel beside the slider moves nothing", true, {960, 700}, {{-400, 0}}, 0, 0, 0, 0},
        {"a tap on the panel's slider sets it, the card behind stays", true, {1095, 400}, {}, 0, 0, 0, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card_clicks = button_clicks = 0;
        strip->begins = strip->ends = 0;
        slider->set_value(0);
        panel->set_active(c.panel_shown);
        gesture(c.at, c.moves);
        EXPECT_EQ(card_clicks, c.card_clicks);
        EXPECT_EQ(button_clicks, c.button_clicks);
        EXPECT_EQ(strip->begins, c.strip_drags);
        EXPECT_EQ(strip->ends, c.strip_drags) << "every drag that begins ends at the release";
        EXPECT_NEAR(slider->value(), c.slider_value, 1e-3f);
    }
}

TEST_F(PointerTest, ADragFollowsTheFingerFromWhereItWentDown) {
    engine.input().push_press({960, 400});
    engine.input().push_move({900, 400});
    frames(1);
    EXPECT_EQ(strip->moved_x, -60) << "no lag of the slop's width";
    engine.input().push_move({700, 800});  // far off the strip: still its drag
    frames(1);
    EXPECT_EQ(strip->moved_x, -260);
    engine.input().push_release({700, 800});
    frames(1);
    EXPECT_EQ(card_clicks, 0);
}

TEST_F(PointerTest, AFlickWithinOneFrameIsADrag) {
    engine.input().push_press({960, 400});
    engine.input().push_release({500, 400});
    frames(1);
    EXPECT_EQ(card_clicks, 0);
    EXPECT_EQ(strip->begins, 1);
    EXPECT_EQ(strip->moved_x, -460);
}

TEST_F(PointerTest, AFingerIsHeldOnWhatItPressed) {
    GameObject& strip_object = strip->object();
    engine.input().push_press({960, 400});  // on the card, on the strip
    frames(1);
    EXPECT_TRUE(engine.pointer_held_on(strip_object));
    EXPECT_TRUE(engine.pointer_held_on(card->object()));
    EXPECT_FALSE(engine.pointer_held_on(button->object()));
    engine.input().push_release({960, 400});
    frames(1);
    EXPECT_FALSE(engine.pointer_held_on(strip_object));

    panel->set_active(true);
    engine.input().push_press({960, 400});  // on the panel's slider, over the strip
    frames(1);
    EXPECT_TRUE(engine.pointer_held_on(slider->object()));
    EXPECT_FALSE(engine.pointer_held_on(strip_object));
    engine.input().push_release({960, 400});
    frames(1);
}

TEST_F(PointerTest, APressWhoseElementGoesEndsWithoutATap) {
    engine.input().push_press({960, 400});
    frames(1);
    card->object().destroy();
    frames(1);
    EXPECT_FALSE(engine.pointer_held_on(strip->object()));
    engine.input().push_move({600, 400});
    engine.input().push_release({600, 400});
    frames(1);
    EXPECT_EQ(strip->begins, 0) << "the strip under the gone card does not take its drag";
    EXPECT_EQ(card_clicks, 0);

    // The next press is a fresh one.
    gesture({960, 900}, {});
    EXPECT_EQ(button_clicks, 1);
}

}  // namespace
