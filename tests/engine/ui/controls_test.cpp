// Screen controls with a pointer: slider and scrollbar taps and drags, input field focus, editing and
// the end of an edit, and the button's pressed moment.
#include "engine/ui/controls.hpp"
#include "engine/ui/toast.hpp"

#include <gtest/gtest.h>

#include "engine/core/i18n.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

struct ControlsTest : ::testing::Test, testing_support::EngineFixture {
    GameObject* canvas = nullptr;

    // An element centred at `at` (logical screen, y down) of the given size.
    GameObject& element(Scene& s, const std::string& name, Vec2 at, Vec2 size) {
        if (!canvas) {
            canvas = &s.create("Canvas");
            canvas->add<Canvas>();
        }
        GameObject& o = canvas->add_child(name);
        o.add<RectTransform>(Vec2{0, 1}, Vec2{at.x, -at.y}, size);
        return o;
    }
    // A press, a move with the button down, a release, each followed by one frame.
    void press(Vec2 p) {
        engine.input().push_press(p);
        frames(1);
    }
    void move(Vec2 p) {
        engine.input().push_move(p);
        frames(1);
    }
    void release(Vec2 p) {
        engine.input().push_release(p);
        frames(1);
    }
};

// A slider 600 wide and 60 tall at x 700..1300: its handle's centre runs from 730 to 1270.
TEST_F(ControlsTest, SliderFollowsADragThatStartsOnItAndStopsOnRelease) {
    Slider* slider = nullptr;
    std::vector<float> seen;
    load([&](Scene& s) { slider = &element(s, "volume", {1000, 500}, {600, 60}).add<Slider>(); });
    slider->on_value_changed.add([&](float v) { seen.push_back(v); });

    press({1000, 500});
    EXPECT_EQ(slider->value(), 0) << "a press alone may still become a tap or a drag";
    move({1270, 900});  // dragging may leave the slider's rectangle
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    move({600, 520});  // past the left end: clamped
    EXPECT_NEAR(slider->value(), 0.0f, 1e-4f);
    move({865, 500});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    release({865, 500});
    press({1200, 800});  // a drag that starts elsewhere passes over the slider: not its drag
    move({1200, 500});
    release({1200, 500});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ControlsTest, SliderTakesATapAtItsPoint) {
    Slider* slider = nullptr;
    load([&](Scene& s) {
        slider = &element(s, "volume", {1000, 500}, {600, 60}).add<Slider>();
        slider->min_value = 0;
        slider->max_value = 10;
    });
    engine.input().push_tap({1135, 510});
    frames(1);
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
}

// In a right-to-left language the slider is mirrored with its screen: its least value at the right.
TEST_F(ControlsTest, AMirroredSliderRunsFromItsRightEnd) {
    i18n::bind_catalogs(LUDO_LOCALE_DIR);
    ASSERT_TRUE(i18n::use_language("ar"));
    Slider* slider = nullptr;
    load([&](Scene& s) {
        slider = &element(s, "volume", {1000, 500}, {600, 60}).add<Slider>();
        slider->min_value = 0;
        slider->max_value = 10;
    });
    // Laid out at 920 (1920 - 1000), from 620 to 1220: its track from 650 to 1190.
    engine.input().push_tap({785, 510});
    frames(1);
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    engine.input().push_tap({1189, 510});
    frames(1);
    EXPECT_NEAR(slider->value(), 0.0f, 0.05f);
    i18n::use_language("en");
}

TEST_F(ControlsTest, DisabledSliderIgnoresThePointer) {
    Slider* slider = nullptr;
    load([&](Scene& s) { slider = &element(s, "volume", {1000, 500}, {600, 60}).add<Slider>(); });
    slider->interactable = false;
    press({1100, 500});
    move({1200, 500});
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(ControlsTest, VerticalScrollbarDragsFromTheBottomUp) {
    Scrollbar* bar = nullptr;
    load([&](Scene& s) {
        bar = &element(s, "bar", {1800, 540}, {40, 800}).add<Scrollbar>();
        bar->size = 0.25f;
    });
    // The track runs from y 140 to 940; the handle (200 long) has 600 to travel.
    press({1800, 840});  // handle centre 840: 100 above the lowest centre
    EXPECT_NEAR(bar->value(), 0, 1e-4f);
    move({1800, 540});
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    move({1800, 0});
    EXPECT_NEAR(bar->value(), 1, 1e-4f);
    Rect h = bar->handle_rect({1780, 140, 40, 800});
    EXPECT_NEAR(h.y, 140, 1e-3f);
    EXPECT_NEAR(h.h, 200, 1e-3f);
    release({1800, 0});
    bar->set_value(0);
    h = bar->handle_rect({1780, 140, 40, 800});
    EXPECT_NEAR(h.y + h.h, 940, 1e-3f);
}

TEST_F(ControlsTest, InputFieldEditsWhileFocusedAndEndsOnATapOutside) {
    InputField *name = nullptr, *other = nullptr;
    Button* ok = nullptr;
    std::vector<std::string> ends;
    int clicks = 0;
    load([&](Scene& s) {
        name = &element(s, "name", {960, 300}, {600, 80}).add<InputField>();
        other = &element(s, "other", {960, 500}, {600, 80}).add<InputField>();
        ok = &element(s, "ok", {960, 800}, {300, 100}).add<Button>();
    });
    name->set_text_without_notify("Ann");
    name->on_end_edit.add([&](const std::string& t) { ends.push_back(t); });
    ok->on_click.add([&] { ++clicks; });

    // Typing before the field has the focus goes nowhere.
    engine.input().push_text("x");
    frames(1);
    EXPECT_EQ(name->text(), "Ann");

    engine.input().push_tap({960, 300});
    frames(1);
    ASSERT_TRUE(name->focused());
    engine.input().push_text("a\xC3\xA9");
    engine.input().push_key(Key::Left);
    engine.input().push_key(Key::Backspace);  // removes the "a" before the caret
    frames(1);
    EXPECT_EQ(name->text(), "Ann\xC3\xA9");
    EXPECT_TRUE(ends.empty());

    // A tap inside keeps the edit going.
    engine.input().push_tap({1200, 310});
    frames(1);
    EXPECT_TRUE(name->focused());

    // A tap on another control ends the edit once, and the control still gets its tap.
    engine.input().push_tap({960, 800});
    frames(1);
    EXPECT_FALSE(name->focused());
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "Ann\xC3\xA9");

    // A tap on nothing at all ends it too; moving to the other field ends the first.
    engine.input().push_tap({960, 300});
    frames(1);
    engine.input().push_tap({960, 500});
    frames(1);
    EXPECT_FALSE(name->focused());
    EXPECT_TRUE(other->focused());
    engine.input().push_tap({100, 1000});
    frames(1);
    EXPECT_FALSE(other->focused());
    EXPECT_EQ(ends.size(), 2u);
}

// With a limit, a paste goes in as far as it fits, a set text is cut, and the field says so.
TEST_F(ControlsTest, InputFieldCutsWhatGoesOverItsLimitAndSaysSo) {
    InputField* field = nullptr;
    load([&](Scene& s) { field = &element(s, "name", {960, 300}, {600, 80}).add<InputField>(); });
    field->character_limit = 5;
    field->cut_message = engine::msg("too long");
    struct Case {
        std::string start, typed, result;
        bool told;
    };
    const Case cases[] = {
        {"", "abc", "abc", false},
        {"ab", "c\xC3\xA9\xE2\x82\xACxyz", "abc\xC3\xA9\xE2\x82\xAC", true},  // cut after a whole code point
        {"abcde", "f", "abcde", true},
        {"", std::string(100000, 'q'), "qqqqq", true},
    };
    for (const Case& c : cases) {
        engine.toasts() = ToastQueue{};
        field->set_text_without_notify(c.start);
        field->focus();
        engine.input().push_text(c.typed);
        frames(1);
        EXPECT_EQ(field->text(), c.result) << c.typed.substr(0, 20);
        EXPECT_EQ(engine.toasts().last(), c.told ? "too long" : "") << c.typed.substr(0, 20);

        engine.toasts() = ToastQueue{};
        field->set_text(c.start + c.typed);
        EXPECT_EQ(field->text(), c.result);
        EXPECT_EQ(engine.toasts().last(), c.told ? "too long" : "");
    }
}

TEST_F(ControlsTest, ButtonShowsPressedForAMomentOfRealTime) {
    Button* b = nullptr;
    load([&](Scene& s) { b = &element(s, "b", {960, 540}, {300, 100}).add<Button>(); });
    engine.clock().set_time_scale(0);  // a paused match still shows its buttons pressed
    engine.input().push_tap({960, 540});
    frames(1);
    double now = engine.clock().real_time();
    EXPECT_GT(b->pressed_until, now);
    EXPECT_LT(b->pressed_until, now + 0.5);
}

}  // namespace
