// Whether a frame must be drawn, and where: every kind of change on screen draws, an unchanged
// frame draws nothing, small changes add up until they show, and a new window size or a lost
// picture draws the whole target.
#include "engine/gfx/shown_frame.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/runtime/scene_drawer.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// A world with a camera, a token under a board, sparks; a canvas with a ring, a label and a button.
struct Screen : testing_support::EngineFixture {
    // Each frame goes from the drawer into the list, and the list is then compared with what shown
    // holds as the picture on screen.
    SceneDrawer drawer;
    DrawList list;
    ShownFrame shown;
    // The camera's size of 5 makes the view 10 world units high, so 720 pixels give 72 pixels a
    // unit.
    Viewport vp = letterbox(1280, 720, {1920, 1080});

    // These point into the loaded scene, which owns the objects; the tests change the picture
    // through them.
    Camera* camera = nullptr;
    GameObject* board = nullptr;
    SpriteRenderer* token = nullptr;
    ParticleSystem* sparks = nullptr;
    GameObject* panel = nullptr;
    Image* ring = nullptr;
    Text* label = nullptr;
    Button* button = nullptr;

    Screen() {
        engine.default_art().particle = "spark";
        load([this](Scene& s) {
            camera = &s.create("Camera").add<Camera>(5.0f);
            board = &s.create("Board");
            board->add<SpriteRenderer>(Sprite{"board"}, Vec2{6, 6});
            // A child of the board, so a change to the board's scale or activity reaches the token
            // too.
            token = &board->add_child("Token").add<SpriteRenderer>(Sprite{"token"}, Vec2{0.5f, 0.5f}, 5);
            sparks = &s.create("Sparks").add<ParticleSystem>();
            GameObject& canvas = s.create("Canvas");
            canvas.add<Canvas>();
            panel = &canvas.add_child("Panel");
            panel->add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{600, 0}, Vec2{400, 300});
            GameObject& r = panel->add_child("Ring");
            r.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{140, 140});
            ring = &r.add<Image>(Sprite{"timer"});
            ring->fill_method = FillMethod::Radial360;
            ring->fill_amount = 0.5f;
            GameObject& l = panel->add_child("Label");
            l.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 100}, Vec2{300, 60});
            label = &l.add<Text>("12", 40.0f);
            GameObject& b = canvas.add_child("Button");
            b.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{-600, 0}, Vec2{200, 100});
            b.add<Image>(Sprite{"button"});
            button = &b.add<Button>();
        });
        // One frame is run and remembered whole, so that a test starts with nothing left to draw.
        frames(1);
        show();
    }

    // Builds the frame's list and shows it whole.
    void show() {
        drawer.build(engine, vp, list);
        // The third argument is the part that was really drawn. Here it is the whole target, so
        // every item counts as shown at its present place.
        shown.remember(list, vp, target_of(vp));
    }
    // Steps a frame and compares it without remembering it. Calls in a row therefore all measure
    // against the last remembered picture, and changes between them add up.
    PixelRect next_damage() {
        frames(1);
        drawer.build(engine, vp, list);
        return shown.damage(list, vp);
    }
    PixelRect whole() const { return target_of(vp); }
};

struct ShownFrameFixture : ::testing::Test, Screen {};

TEST(ShownFrameTest, EveryKindOfChangeOnScreenDrawsTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        // Where it is false the size of the damage is not checked, just that there is some.
        bool local;  // only a part of the target is drawn again
    };
    const Case cases[] = {
        {"a token moves", [](Screen& t) { t.token->transform().set_local_position({1, 0.5f, 0}); }, true},
        {"a token turns", [](Screen& t) { t.token->transform().set_local_rotation(20); }, true},
        {"its parent grows", [](Screen& t) { t.board->transform().set_local_scale({1.1f, 1.1f, 1}); }, false},
        {"a token is hidden", [](Screen& t) { t.token->object().set_active(false); }, false},
        {"a panel is hidden", [](Screen& t) { t.panel->set_active(false); }, false},
        {"a component is switched off", [](Screen& t) { t.token->set_enabled(false); }, false},
        {"another sprite", [](Screen& t) { t.token->sprite.name = "token/other"; }, true},
        {"another colour", [](Screen& t) { t.token->color = {1, 0, 0, 1}; }, true},
        {"a fade", [](Screen& t) { t.ring->color.a = 0.5f; }, true},
        {"the ring drains", [](Screen& t) { t.ring->fill_amount = 0.45f; }, true},
        {"another text", [](Screen& t) { t.label->text = "11"; }, true},
        {"a text's colour", [](Screen& t) { t.label->color = {1, 1, 0, 1}; }, true},
        {"a pressed button", [](Screen& t) { t.button->pressed_until = t.engine.clock().real_time() + 1; }, true},
        {"sparks fly", [](Screen& t) { t.sparks->play(); }, false},
        {"a toast", [](Screen& t) { t.engine.toasts().show("Not enough coins"); }, false},
        {"the ground's colour", [](Screen& t) { t.camera->set_background({0, 0, 1, 1}); }, false},
        {"the camera moves", [](Screen& t) { t.camera->transform().set_position({1, 0, -10}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each case, so that one change cannot show up as damage in the next.
        Screen t;
        // The control step: without it, damage that was there anyway would pass for the effect of
        // the change.
        ASSERT_TRUE(t.next_damage().empty()) << "an unchanged frame draws nothing";
        c.change(t);
        PixelRect damage = t.next_damage();
        EXPECT_FALSE(damage.empty());
        if (c.local) {
            // A quarter of 1280 x 720 is 230400 pixels, far more than a token of 0.5 units, which
            // is 36 pixels on a side.
            EXPECT_LT(damage.area(), t.whole().area() / 4);
        }
    }
}

TEST_F(ShownFrameFixture, AMoveDrawsWhereTheTokenWasAndWhereItIs) {
    // Taken before next_damage(), which rebuilds the list and with it the token's item.
    PixelRect before;
    for (const DrawItem& i : list.items)
        if (i.text && *i.text == "token") before = bounds_of(i, vp);
    token->transform().set_local_position({2, 0, 0});
    PixelRect damage = next_damage();
    PixelRect after;
    for (const DrawItem& i : list.items)
        if (i.text && *i.text == "token") after = bounds_of(i, vp);
    EXPECT_TRUE(damage.contains(before));
    EXPECT_TRUE(damage.contains(after));
    // The damage is a single rectangle: a move of 2 units is 144 pixels, so it also covers the gap
    // between the two places.
    EXPECT_EQ(damage, before.united(after));
}

TEST_F(ShownFrameFixture, ChangesTooSmallToSeeAddUpUntilTheyShow) {
    // 72 pixels a world unit: 1/2000 of a unit is 0.036 pixels, under a sixteenth of a pixel.
    Vec3 p = token->transform().local_position();
    token->transform().set_local_position({p.x + 0.0005f, p.y, p.z});
    EXPECT_TRUE(next_damage().empty());
    // Something else is drawn meanwhile, far from the token: the token's small move is not lost.
    label->text = "11";
    PixelRect damage = next_damage();
    ASSERT_FALSE(damage.empty());
    // Just the label's area is remembered as drawn, so the token's shown place stays the original
    // one. Remembering the new place here would leave each later step at 0.036 pixels, and a slow
    // drift would never be drawn.
    shown.remember(list, vp, damage);
    // Above the threshold of 1/16 = 0.0625 pixels, though this step alone is as small as the
    // first.
    token->transform().set_local_position({p.x + 0.001f, p.y, p.z});  // 0.072 pixels from what is shown
    EXPECT_FALSE(next_damage().empty());
}

TEST_F(ShownFrameFixture, ANewWindowSizeOrALostPictureDrawsTheWholeTarget) {
    EXPECT_TRUE(next_damage().empty());
    shown.forget();  // the window was exposed, or the renderer lost its textures
    EXPECT_EQ(next_damage(), whole());
    // Makes the picture current again, so that the new window size is the one reason left for a
    // full draw.
    show();
    vp = letterbox(1000, 800, {1920, 1080});
    EXPECT_EQ(next_damage(), whole());
    // The target is the whole window, bars included: a 1920 x 1080 picture in 1000 x 800 fills
    // just 562.5 pixels of the height.
    EXPECT_EQ(whole(), (PixelRect{0, 0, 1000, 800}));
}

TEST(PixelRectTest, UnionIntersectionAndContainment) {
    // The values are x, y, width and height, so b ends at 15 on both axes, which gives the 15 x 15
    // union and the 5 x 5 overlap.
    PixelRect a{0, 0, 10, 10}, b{5, 5, 10, 10}, none;
    EXPECT_EQ(a.united(b), (PixelRect{0, 0, 15, 15}));
    EXPECT_EQ(a.intersected(b), (PixelRect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersected(PixelRect{20, 20, 5, 5}).empty());
    // An empty rectangle adds nothing. Counting its corner at 0, 0 would stretch the result to 15
    // x 15.
    EXPECT_EQ(none.united(b), b);
    // Ends at 2 + 8 = 10, right on a's edge, and still counts as inside.
    EXPECT_TRUE(a.contains(PixelRect{2, 2, 8, 8}));
    EXPECT_FALSE(a.contains(b));
    EXPECT_FALSE(a.contains(none));
}

}  // namespace
