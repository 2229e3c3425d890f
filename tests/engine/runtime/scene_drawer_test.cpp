// What the scene drawer lists for a frame: order, placement in window pixels and looks.
#include "engine/runtime/scene_drawer.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/i18n.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// Shared set-up for the scene drawer tests: each one loads a scene, may change its objects or let
// time pass, then calls draw() and reads the resulting list. The drawer and the list live as long
// as the test, so a second draw() replaces what the first one listed. Copy an item, rather than
// keep a pointer to it, when it must be compared across draws.
struct SceneDrawerTest : ::testing::Test, testing_support::EngineFixture {
    SceneDrawer drawer;
    DrawList list;
    // 1280x720: 2/3 of a pixel per logical unit; a camera of ortho size 5 shows 10 world units
    // across 720 pixels, 72 pixels per world unit.
    Viewport vp = letterbox(1280, 720, {1920, 1080});

    // Gives particles without a picture of their own a name to be found by in names(). The default
    // art test clears it again to see what happens without one.
    SceneDrawerTest() { engine.default_art().particle = "particle"; }
    void draw() { drawer.build(engine, vp, list); }
    // Gives one entry per item, in drawing order, so an index into the result is also an index
    // into list.items. An item that carries no text still takes its place, as "?", which keeps the
    // two in step.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const DrawItem& i : list.items) out.push_back(i.text ? *i.text : "?");
        return out;
    }
    // Returns the first item with that text, or null when nothing drawn has it. The pointer goes
    // into list.items, so it must not be used after the next draw().
    const DrawItem* find(const std::string& text) const {
        for (const DrawItem& i : list.items)
            if (i.text && *i.text == text) return &i;
        return nullptr;
    }
};

// Expected order: "b" at 0 comes first, then the two at 5 in hierarchy order, "a" being created
// before "b" and its child. The three that must not show have order 9, so any that slipped through
// would stand at the end.
TEST_F(SceneDrawerTest, WorldSpritesBySortingOrderThenHierarchyAndSkippingHiddenOnes) {
    load([](Scene& s) {
        s.create("Camera").add<Camera>(5.0f);
        s.create("a").add<SpriteRenderer>(Sprite{"a"}, Vec2{1, 1}, 5);
        GameObject& b = s.create("b");
        b.add<SpriteRenderer>(Sprite{"b"}, Vec2{1, 1}, 0);
        b.add_child("b-child").add<SpriteRenderer>(Sprite{"b-child"}, Vec2{1, 1}, 5);
        s.create("hidden").add<SpriteRenderer>(Sprite{"hidden"}, Vec2{1, 1}, 9);
        // Two ways to hide are covered: here the whole object is inactive, while "off" below stays
        // active and only its renderer is disabled.
        s.find("hidden")->set_active(false);
        s.create("off").add<SpriteRenderer>(Sprite{"off"}, Vec2{1, 1}, 9).set_enabled(false);
        // A sprite renderer with no picture lists nothing at all, unlike a canvas image with none,
        // which becomes a solid rectangle.
        s.create("none").add<SpriteRenderer>(Sprite{}, Vec2{1, 1}, 9);
    });
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "b-child"}));
}

TEST_F(SceneDrawerTest, SpritesAreMappedThroughTheCameraWithScaleRotationAndFlips) {
    GameObject* token = nullptr;
    load([&](Scene& s) {
        GameObject& cam = s.create("Camera");
        cam.add<Camera>(5.0f);
        cam.transform().set_position({0, 1, -10});
        GameObject& parent = s.create("parent");
        parent.transform().set_local_scale({2, 2, 1});
        parent.transform().set_local_rotation(30);
        // Kept so that the test can move the token and read it after the scene is built.
        token = &parent.add_child("token");
        token->add<SpriteRenderer>(Sprite{"token"}, Vec2{0.5f, 0.25f});
        // The negative x scale is the mirror under test. It should come out as flip_x with a
        // positive width, not as a negative width.
        token->transform().set_local_scale({-1, 1, 1});
        token->transform().set_local_rotation(15);
    });
    // This sets the place in the world, not relative to the parent: the centre checked below is
    // that of world (1, 2), although the parent is scaled by 2 and turned by 30 degrees.
    token->transform().set_position({1, 2, 0});
    draw();
    const DrawItem* item = find("token");
    ASSERT_NE(item, nullptr);
    // World (1, 2) is one unit right of and above the eye at (0, 1): centre (640 + 72, 360 - 72).
    EXPECT_NEAR(item->dst.x + item->dst.w / 2, 712, 0.01f);
    EXPECT_NEAR(item->dst.y + item->dst.h / 2, 288, 0.01f);
    // Size times the parent's scale times pixels per unit: 0.5 * 2 * 72 = 72 wide, and 0.25 * 2 *
    // 72 = 36 high on the next line.
    EXPECT_NEAR(item->dst.w, 0.5f * 2 * 72, 0.01f);
    EXPECT_NEAR(item->dst.h, 0.25f * 2 * 72, 0.01f);
    EXPECT_NEAR(item->angle, -45, 1e-4f);  // counter-clockwise in the world is clockwise-negative on screen
    EXPECT_TRUE(item->flip_x);
    EXPECT_FALSE(item->flip_y);
}

// A turned camera turns the view: the world turns the other way on the screen, a sprite turned as
// the camera is draws upright, and a screen point maps back to the world point drawn there.
TEST_F(SceneDrawerTest, ATurnedCameraTurnsTheWorldTheOtherWayAndTapsFollowIt) {
    GameObject* cam = nullptr;
    GameObject* token = nullptr;
    load([&](Scene& s) {
        cam = &s.create("Camera");
        cam->add<Camera>(5.0f);
        cam->transform().set_position({0, 1, -10});
        token = &s.create("token");
        token->add<SpriteRenderer>(Sprite{"token"}, Vec2{0.5f, 0.25f});
    });
    const Camera& camera = cam->require<Camera>();
    // The token lies one unit, 72 pixels, right of the eye at (0, 1), which is drawn at (640,
    // 360). With the camera turned by -90 the world appears turned by +90, so right becomes up:
    // (640, 360 - 72) = (640, 288). At 90 it becomes down, and at 180 left: 640 - 72 = 568.
    const struct {
        float turn;
        Vec2 right_of_eye;  // where world (1, 1), a unit right of the eye, is drawn
    } cases[] = {{0, {712, 360}}, {-90, {640, 288}}, {90, {640, 432}}, {180, {568, 360}}};
    for (const auto& c : cases) {
        cam->transform().set_local_rotation(c.turn);
        // Each camera turn is tried with an upright token and with one turned as the camera is.
        // The token's own turn must change only its angle, never its centre.
        for (float token_turn : {0.0f, c.turn}) {
            token->transform().set_position({1, 1, 0});
            token->transform().set_local_rotation(token_turn);
            draw();
            const DrawItem* item = find("token");
            ASSERT_NE(item, nullptr);
            EXPECT_NEAR(item->dst.x + item->dst.w / 2, c.right_of_eye.x, 0.01f) << c.turn;
            EXPECT_NEAR(item->dst.y + item->dst.h / 2, c.right_of_eye.y, 0.01f) << c.turn;
            // For a camera at 90, an upright token is drawn at 90 and one turned by 90 at 0. The
            // angles are compared as plain numbers, so half a turn must come out as 180, not as
            // -180.
            EXPECT_NEAR(item->angle, c.turn - token_turn, 1e-4f) << c.turn << " " << token_turn;
        }
        // Logical points map back to the world under the turn, both ways.
        for (Vec3 w : {Vec3{1, 1, 0}, Vec3{-2.5f, 3, 0}, Vec3{0.25f, -4, 0}}) {
            // Both calls are given the same 1920x1080 logical size, not the window's, so the round
            // trip does not depend on the letterbox. Points on both sides of the eye are used, so
            // that a wrong sign on either axis shows.
            Vec3 back = camera.screen_to_world(camera.world_to_screen(w, {1920, 1080}), {1920, 1080});
            EXPECT_NEAR(back.x, w.x, 1e-4f) << c.turn;
            EXPECT_NEAR(back.y, w.y, 1e-4f) << c.turn;
        }
    }
}

TEST_F(SceneDrawerTest, ParticlesFadeWithAgeAndDrawAtTheirSortingOrder) {
    ParticleSystem* ps = nullptr;
    load([&](Scene& s) {
        s.create("Camera").add<Camera>(5.0f);
        s.create("under").add<SpriteRenderer>(Sprite{"under"}, Vec2{1, 1}, 10);
        ps = &s.create("fx").add<ParticleSystem>(Effect::Explosion, Color{1, 0.5f, 0, 1});
        // Between the two sprites at 10 and 30, so the particles have to be sorted among the
        // sprites and not simply drawn before or after all of them.
        ps->sorting_order = 20;
        s.create("over").add<SpriteRenderer>(Sprite{"over"}, Vec2{1, 1}, 30);
    });
    frames(1);
    ps->play();
    // Particles must have aged for the fade to show: the check below wants an alpha strictly
    // between 0 and 1.
    frames(10);
    draw();
    std::vector<std::string> n = names();
    // At least two particles besides the two sprites, so that the loop below cannot pass by having
    // nothing to look at.
    ASSERT_GT(n.size(), 3u);
    EXPECT_EQ(n.front(), "under");
    EXPECT_EQ(n.back(), "over");
    for (std::size_t i = 1; i + 1 < n.size(); ++i) {
        EXPECT_EQ(n[i], "particle");
        EXPECT_LT(list.items[i].color.a, 1.0f);
        EXPECT_GT(list.items[i].color.a, 0.0f);
        // Only alpha fades: the green given to the effect must come through exactly.
        EXPECT_EQ(list.items[i].color.g, 0.5f);
    }
    // Stopping removes the particles still in flight as well: no frame runs before the next draw,
    // yet none are listed.
    ps->stop();
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"under", "over"}));
}

// An effect moves in its object's turn: turned as a turned camera is, its debris falls down the
// screen just as an unturned effect's does under an unturned camera, not sideways.
TEST_F(SceneDrawerTest, AWorldEffectTurnedAsTheCameraIsFallsDownTheScreen) {
    GameObject* cam = nullptr;
    GameObject* fx = nullptr;
    ParticleSystem* ps = nullptr;
    load([&](Scene& s) {
        cam = &s.create("Camera");
        cam->add<Camera>(5.0f);
        cam->transform().set_position({0, 1, -10});
        fx = &s.create("fx");
        fx->transform().set_position({0, 1, 0});  // at the eye: drawn about the screen's centre
        ps = &fx->add<ParticleSystem>(Effect::Explosion);
    });
    frames(1);
    ps->play();
    frames(15);  // gravity has pulled the debris a while
    // Draws, then gives each particle's centre relative to the middle of the window. No frame runs
    // between the two calls below, so both see the same particles at the same age and can be
    // compared by index.
    auto offsets = [&] {
        draw();
        std::vector<Vec2> out;
        for (const DrawItem& i : list.items) out.push_back(i.dst.center() - Vec2{640, 360});
        return out;
    };
    const std::vector<Vec2> upright = offsets();
    ASSERT_GT(upright.size(), 10u);
    cam->transform().set_local_rotation(-90);
    // The camera's turn alone would swing the debris a quarter turn across the screen. Turning the
    // effect by the same amount cancels it, so every offset has to match the upright one.
    fx->transform().set_local_rotation(-90);
    const std::vector<Vec2> turned = offsets();
    ASSERT_EQ(turned.size(), upright.size());
    for (std::size_t i = 0; i < upright.size(); ++i) {
        EXPECT_NEAR(turned[i].x, upright[i].x, 0.01f) << i;
        EXPECT_NEAR(turned[i].y, upright[i].y, 0.01f) << i;
    }
}

TEST_F(SceneDrawerTest, ConfettiOnACanvasElementFallInItsCanvasTurnInTheirOwnColoursAndThenStop) {
    ParticleSystem* rain = nullptr;
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    load([&](Scene& s) {
        s.create("Camera").add<Camera>(5.0f);
        // Order 100 would put this above everything if sprites and canvases were sorted together.
        // It must still come first, because the world is drawn below the canvases.
        s.create("world").add<SpriteRenderer>(Sprite{"world"}, Vec2{1, 1}, 100);
        GameObject& ui = s.create("ui");
        ui.add<Canvas>(0);
        ui.add<RectTransform>();
        GameObject& back = ui.add_child("back");
        back.add<RectTransform>(RectTransform::Stretch{});
        back.add<Image>(Sprite{"back"});
        // Added between "back" and "front", so the pieces have to be listed between those two: on
        // a canvas the place in the hierarchy decides.
        GameObject& from = ui.add_child("rain");
        from.add<RectTransform>(Vec2{0.5f, 1}, Vec2{0, 0}, Vec2{600, 10});  // along the top, centred
        rain = &from.add<ParticleSystem>(Effect::Confetti);
        rain->spread = {300, 0};
        rain->colours = {red, blue};
        GameObject& front = ui.add_child("front");
        front.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{100, 100});
        front.add<Image>(Sprite{"front"});
    });
    frames(1);
    rain->play();
    run(1.2);  // the shower has stopped coming: every piece has fallen a while
    draw();
    ASSERT_GT(rain->particles().size(), 0u);
    std::vector<std::string> n = names();
    // The 3 are "world", "back" and "front". A piece drawn once with the world and once with the
    // canvas would make the list too long.
    ASSERT_EQ(n.size(), 3 + rain->particles().size()) << "each piece once, none in the world's turn";
    EXPECT_EQ(n[0], "world");
    EXPECT_EQ(n[1], "back");
    EXPECT_EQ(n.back(), "front");
    // The top edge of the screen is at pixel 0; the spread and a second's sideways drift keep the
    // pieces within the middle of the 1280 pixels across.
    for (std::size_t i = 2; i + 1 < list.items.size(); ++i) {
        const DrawItem& piece = list.items[i];
        EXPECT_EQ(piece.op, DrawOp::Solid);
        // Red has r = 1 and blue has b = 1, so one of the two holds for any piece that takes its
        // colour from the list.
        EXPECT_TRUE(piece.color.b == 1 || piece.color.r == 1) << "one of its colours";
        const float cx = piece.dst.x + piece.dst.w / 2, cy = piece.dst.y + piece.dst.h / 2;
        EXPECT_GT(cy, 0) << "fallen below where they were born";
        // In logical units, 300 of spread plus 400 allowed for drift. With a scale of 2/3 that is
        // about 467 pixels, so centres must lie between about 173 and 1107.
        EXPECT_GT(cx, 640 - (300 + 400) * vp.scale);
        EXPECT_LT(cx, 640 + (300 + 400) * vp.scale);
    }
    // Long enough for the last pieces to expire without a call to stop().
    run(6);
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"world", "back", "front"})) << "a shower ends: nothing more to draw";
}

TEST_F(SceneDrawerTest, WorldOverCanvasesBySortOrderThenToast) {
    load([](Scene& s) {
        s.create("Camera").add<Camera>(5.0f);
        s.create("world").add<SpriteRenderer>(Sprite{"world"}, Vec2{1, 1}, 100);
        GameObject& top = s.create("top");
        // Created before "low" but with the higher sort order, so drawing in order of creation
        // would fail.
        top.add<Canvas>(5);
        top.add_child("top-image").add<RectTransform>(RectTransform::Stretch{});
        top.child("top-image")->add<Image>(Sprite{"top-image"});
        GameObject& low = s.create("low");
        low.add<Canvas>(0);
        GameObject& panel = low.add_child("panel");
        panel.add<RectTransform>(RectTransform::Stretch{});
        panel.add<Image>(Sprite{"panel"});
        GameObject& label = panel.add_child("label");
        label.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{400, 80});
        label.add<Text>("hello");
        // A nested canvas draws in its own turn, by its own sort order.
        GameObject& nested = panel.add_child("nested");
        // It hangs below a canvas of order 0, yet its own 9 puts it after "top-image" at 5. It
        // must not be listed a second time along with its parent panel.
        nested.add<Canvas>(9);
        nested.add_child("nested-image").add<RectTransform>(RectTransform::Stretch{});
        nested.child("nested-image")->add<Image>(Sprite{"nested-image"});
    });
    engine.toasts().show("Not enough coins");
    draw();
    // Within a canvas a parent comes before its children, hence "panel" before "hello". The toast
    // follows even the highest canvas.
    EXPECT_EQ(names(), (std::vector<std::string>{"world", "panel", "hello", "top-image", "nested-image", "Not enough coins"}));
    EXPECT_EQ(list.items[2].op, DrawOp::Text);
    EXPECT_EQ(list.items.back().op, DrawOp::Toast);
}

TEST_F(SceneDrawerTest, AToastChangesByItselfWhileItFadesAndSaysWhenItsFadeOutBegins) {
    load([](Scene& s) { s.create("Canvas").add<Canvas>(); });
    engine.toasts().show("Not enough coins");
    frames(1);
    const struct {
        double at;      // seconds since it was shown
        // The cases must stay in rising order of time: the loop only ever runs the clock forward,
        // by what is left until the next moment.
        bool fading;    // it changes in every frame; else it next changes as its fade out begins
    } cases[] = {{0.05, true}, {1.0, false}, {3.3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        run(c.at - engine.toasts().shown_for());
        draw();
        // While fading, the next change is now, so the difference is 0. Otherwise it is the time
        // left until 0.3 seconds before the end. The time shown is read back from the queue rather
        // than taken from the table, so the check holds wherever run() really stopped.
        double expected = c.fading ? 0 : ToastQueue::kLongDuration - 0.3 - engine.toasts().shown_for();
        // changes_at() is a point in real time, not a delay, so the clock is taken off before
        // comparing.
        EXPECT_NEAR(drawer.changes_at() - engine.clock().real_time(), expected, 1e-9);
    }
}

TEST_F(SceneDrawerTest, ScreenElementsArePlacedInWindowPixels) {
    load([](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        GameObject& hud = canvas.add_child("hud");
        hud.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{1920, 1080});
        // Halves everything below it: the offsets, the sizes and the font of the icon and its
        // label.
        hud.transform().set_local_scale({0.5f, 0.5f, 1});
        GameObject& icon = hud.add_child("icon");
        icon.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{-200, -557}, Vec2{120, 60});
        icon.add<Image>(Sprite{"icon"});
        Text& t = icon.add_child("label").add<Text>("42", 40.0f);
        icon.child("label")->add<RectTransform>(RectTransform::Stretch{});
        t.align = TextAlign::Right;
    });
    draw();
    const DrawItem* icon = find("icon");
    ASSERT_NE(icon, nullptr);
    // Centre: 960 + (-200 * 0.5), 540 + 557 * 0.5 in logical units, times 2/3.
    EXPECT_NEAR(icon->dst.x + icon->dst.w / 2, (960 - 100) * 2.0f / 3, 0.01f);
    // Offsets in a RectTransform point up while window pixels count down, so -557 moves the icon
    // down: (540 + 278.5) * 2/3 is about 545.7 pixels.
    EXPECT_NEAR(icon->dst.y + icon->dst.h / 2, (540 + 278.5f) * 2.0f / 3, 0.01f);
    EXPECT_NEAR(icon->dst.w, 120 * 0.5f * 2 / 3, 0.01f);
    const DrawItem* label = find("42");
    ASSERT_NE(label, nullptr);
    // The font shrinks with the element: 40 * 0.5 * 2/3 is about 13.3 pixels.
    EXPECT_NEAR(label->font_px, 40 * 0.5f * 2 / 3, 0.01f);
    EXPECT_EQ(label->align, TextAlign::Right);
    EXPECT_NEAR(label->dst.w, icon->dst.w, 0.01f);
}

// The slice is not turned itself: both its new place and its angle have to come from the wheel.
TEST_F(SceneDrawerTest, TurnedElementsCarryTheirChildrenAroundTheirPivot) {
    GameObject* wheel = nullptr;
    load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        wheel = &canvas.add_child("wheel");
        wheel->add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{600, 600});
        wheel->add<Image>(Sprite{"wheel"});
        GameObject& slice = wheel->add_child("slice");
        slice.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 200}, Vec2{80, 80});  // straight above the centre
        slice.add<Image>(Sprite{"slice"});
    });
    wheel->transform().set_local_rotation(-90);  // a quarter turn clockwise
    draw();
    const DrawItem* slice = find("slice");
    ASSERT_NE(slice, nullptr);
    // Above the centre turns to the right of it: logical (960 + 200, 540).
    EXPECT_NEAR(slice->dst.x + slice->dst.w / 2, 1160 * 2.0f / 3, 0.05f);
    EXPECT_NEAR(slice->dst.y + slice->dst.h / 2, 540 * 2.0f / 3, 0.05f);
    EXPECT_NEAR(slice->angle, 90, 1e-4f);
    EXPECT_NEAR(find("wheel")->angle, 90, 1e-4f);
}

TEST_F(SceneDrawerTest, APictureGroupIsOneTurnedItemOfItsUnturnedParts) {
    GameObject* wheel = nullptr;
    Text* amount = nullptr;
    load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        canvas.add_child("under").add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{60, 60});
        canvas.child(0)->add<Image>(Sprite{"under"});
        wheel = &canvas.add_child("wheel");
        wheel->add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{600, 600});
        wheel->add<Image>(Sprite{"wheel"});
        // Makes the wheel and all below it one item in list.items. The parts go to
        // list.group_items, where group_first and group_count mark the range that belongs to the
        // group.
        wheel->add<PictureGroup>();
        GameObject& slice = wheel->add_child("slice");
        slice.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 200}, Vec2{80, 80});
        slice.add<Image>(Sprite{"slice"});
        slice.transform().set_local_rotation(-45);
        // On the same object as the slice's image, so that one object gives two parts, the picture
        // before the text.
        amount = &slice.add<Text>("x5", 30);
        canvas.add_child("over").add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{60, 60});
        canvas.child(2)->add<Image>(Sprite{"over"});
    });
    wheel->transform().set_local_rotation(-90);
    draw();
    ASSERT_EQ(list.items.size(), 3u) << "under, the group, over";
    EXPECT_EQ(names().front(), "under");
    EXPECT_EQ(names().back(), "over");
    // A copy, since the later draws refill the list and its key is compared with theirs.
    const DrawItem group = list.items[1];
    EXPECT_EQ(group.op, DrawOp::Group);
    EXPECT_NEAR(group.angle, 90, 1e-4f);
    EXPECT_NEAR(group.dst.w, 400, 0.01f);  // 600 units at 2/3 of a pixel
    EXPECT_NEAR(group.dst.x, (960 - 300) * 2.0f / 3, 0.01f);
    ASSERT_EQ(group.group_count, 3u) << "the face, the slice and its amount";
    const DrawItem& face = list.group_items[group.group_first];
    EXPECT_EQ(*face.text, "wheel");
    EXPECT_NEAR(face.dst.x, 0, 0.01f) << "placed in the group's own pixels";
    EXPECT_NEAR(face.angle, 0, 1e-4f) << "as if the group were not turned";
    const DrawItem& slice = list.group_items[group.group_first + 1];
    EXPECT_NEAR(slice.angle, 45, 1e-4f) << "its parts keep their own turns";
    // The group is 400 pixels across, so its centre is at 200. The slice is 200 units above it,
    // about 133 pixels, which puts its centre near y = 67. With the wheel's turn applied it would
    // lie to the right instead.
    EXPECT_NEAR(slice.dst.x + slice.dst.w / 2, 200, 0.05f);
    EXPECT_NEAR(slice.dst.y + slice.dst.h / 2, 200 - 200 * 2.0f / 3, 0.05f) << "straight above the centre";

    // The key follows what the parts show, not the group's turn.
    wheel->transform().set_local_rotation(-30);
    draw();
    // An equal key means the parts look the same as before, so a turning wheel keeps its key from
    // frame to frame and only the item's angle changes.
    EXPECT_EQ(list.items[1].group_key, group.group_key);
    EXPECT_NEAR(list.items[1].angle, 30, 1e-4f);
    amount->text = "x6";
    draw();
    EXPECT_NE(list.items[1].group_key, group.group_key);

    // Listed part by part (a layout check), the group is an element like any other.
    drawer.set_groups(SceneDrawer::Groups::AsTheirParts);
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"under", "wheel", "slice", "x6", "over"}));
    EXPECT_NEAR(find("wheel")->angle, 30, 1e-4f);
}

TEST_F(SceneDrawerTest, ButtonsShowPressedAndDisabledLooks) {
    Button* button = nullptr;
    load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        GameObject& b = canvas.add_child("b");
        b.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{300, 100});
        b.add<Image>(Sprite{"ui/button"});
        button = &b.add<Button>();
    });
    frames(1);
    draw();
    // Copied, because the pressed and disabled looks below are compared with it after the list is
    // refilled.
    DrawItem idle = list.items.at(0);
    EXPECT_EQ(idle.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(drawer.changes_at(), std::numeric_limits<double>::infinity()) << "nothing changes by itself";

    button->click();
    draw();
    EXPECT_EQ(drawer.changes_at(), button->pressed_until) << "the pressed look ends by itself";
    DrawItem pressed = list.items.at(0);
    // Pressed is darker but still opaque, and smaller about the same centre. Disabled, further
    // down, is told apart by its lower alpha.
    EXPECT_LT(pressed.color.r, 1.0f);
    EXPECT_EQ(pressed.color.a, 1.0f);
    EXPECT_LT(pressed.dst.w, idle.dst.w);
    EXPECT_NEAR(pressed.dst.x + pressed.dst.w / 2, idle.dst.x + idle.dst.w / 2, 0.01f);

    run(0.2);  // the pressed look lasts a moment of real time
    draw();
    EXPECT_EQ(list.items.at(0).color, idle.color);
    EXPECT_NEAR(list.items.at(0).dst.w, idle.dst.w, 0.01f);

    button->interactable = false;
    draw();
    EXPECT_LT(list.items.at(0).color.a, 1.0f);
}

TEST_F(SceneDrawerTest, RadialFillIsPassedOnAndAnImageWithoutPictureIsASolid) {
    Image* timer = nullptr;
    load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        GameObject& t = canvas.add_child("timer");
        t.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{100, 100});
        timer = &t.add<Image>(Sprite{"timer"});
        timer->fill_method = FillMethod::Radial360;
        GameObject& shade = canvas.add_child("shade");
        shade.add<RectTransform>(RectTransform::Stretch{});
        shade.add<Image>(Sprite{}, Color{0, 0, 0, 0.5f});
    });
    timer->fill_amount = 0.3f;
    draw();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].fill, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(list.items[0].fill_amount, 0.3f);
    // An image with no sprite fills its rectangle with its colour. Stretched over the canvas, that
    // is 1920 * 2/3 = 1280 pixels wide.
    EXPECT_EQ(list.items[1].op, DrawOp::Solid);
    EXPECT_NEAR(list.items[1].dst.w, 1280, 0.01f);
}

TEST_F(SceneDrawerTest, WorldLabelsFollowTheirObjectOverTheSprites) {
    load([](Scene& s) {
        s.create("Camera").add<Camera>(5.0f);
        GameObject& token = s.create("token");
        token.transform().set_position({-1, 0, 0});
        token.add<SpriteRenderer>(Sprite{"token"}, Vec2{1, 1}, 3);
        // A text outside any canvas, with no RectTransform: it is listed as a label placed at its
        // object's point in the world.
        token.add_child("count").add<Text>("2", 30.0f);
    });
    draw();
    ASSERT_EQ(names(), (std::vector<std::string>{"token", "2"}));
    const DrawItem& label = list.items[1];
    EXPECT_EQ(label.op, DrawOp::Label);
    // One unit left of the middle: 640 - 72 = 568. For a label, dst.x and dst.y are that point
    // itself, so no half width is added as for sprites.
    EXPECT_NEAR(label.dst.x, 640 - 72, 0.01f);
    EXPECT_NEAR(label.dst.y, 360, 0.01f);
    // The font is in logical units, 30 * 2/3 = 20 pixels, and does not go by the 72 pixels of a
    // world unit.
    EXPECT_NEAR(label.font_px, 20, 0.01f);
}

// The parts a scene names no picture for show the engine's default art, as the application names it.
TEST_F(SceneDrawerTest, ControlsDrawTheirParts) {
    DefaultArt& art = engine.default_art();
    art.slider_track = "ui/slider/track";
    art.slider_fill = "ui/slider/fill";
    art.slider_handle = "ui/slider/handle";
    art.input_box = "ui/input";
    Slider* slider = nullptr;
    InputField* field = nullptr;
    load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        GameObject& sl = canvas.add_child("slider");
        sl.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{600, 60});
        slider = &sl.add<Slider>();
        GameObject& in = canvas.add_child("field");
        in.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 200}, Vec2{600, 80});
        field = &in.add<InputField>();
        field->placeholder = "Enter name";
    });
    slider->set_value(0.5f);
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"ui/slider/track", "ui/slider/fill", "ui/slider/handle", "ui/input", "Enter name"}));
    // The handle sits halfway along the track that keeps it inside the slider's ends.
    const DrawItem* handle = find("ui/slider/handle");
    EXPECT_NEAR(handle->dst.x + handle->dst.w / 2, 960 * 2.0f / 3, 0.01f);
    // Half of the 600 units are filled: 300 * 2/3 = 200 pixels.
    EXPECT_NEAR(find("ui/slider/fill")->dst.w, 300 * 2.0f / 3, 0.01f);
    // A caret of -1 means none is shown: the field has no focus yet, and for the same reason no
    // text input is wanted.
    EXPECT_EQ(find("Enter name")->caret, -1);
    EXPECT_FALSE(drawer.text_input_wanted());

    field->focus();
    field->set_text("Ann");
    draw();
    const DrawItem* text = find("Ann");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->op, DrawOp::EditText);
    // 3 is the place after the last of the three letters.
    EXPECT_EQ(text->caret, 3);  // shown at the start of each second of real time
    EXPECT_TRUE(drawer.text_input_wanted());
}

// Without default art the engine names no picture of its own; with it, a part the scene's builder
// clears after adding the control stays clear, and one it names stays its own.
TEST_F(SceneDrawerTest, DefaultArtFillsOnlyWhatTheSceneLeavesAsItIs) {
    // Undoes the name set by the fixture, so that this test really starts without default art.
    engine.default_art().particle.clear();
    auto controls = [&](bool cleared) {
        // Takes the flag by value: the builder is run by load() after the outer lambda has
        // returned, when a reference to its parameter would no longer be valid.
        return [cleared](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.add<Canvas>();
            GameObject& sl = canvas.add_child("slider");
            sl.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{}, Vec2{600, 60});
            Slider& slider = sl.add<Slider>();
            if (cleared) {
                // An empty sprite set here must not be filled in again by the default, so no
                // "d/handle" may be listed. The fill and the input box are left alone and do get
                // theirs.
                slider.handle_sprite = {};
                slider.track_sprite = {"own/track"};
            }
            GameObject& in = canvas.add_child("field");
            in.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 200}, Vec2{600, 80});
            in.add<InputField>().placeholder = "Enter name";
            s.create("Camera").add<Camera>(5.0f);
            s.create("fx").add<ParticleSystem>(Effect::Explosion, Color{1, 0.5f, 0, 1}).play();
        };
    };
    load(controls(false), "Bare");
    // Gives the explosion time to have particles, so their absence from the list comes from the
    // missing picture.
    frames(10);
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"Enter name"})) << "no default art: only the text";

    DefaultArt& art = engine.default_art();
    art.slider_track = "d/track";
    art.slider_fill = "d/fill";
    art.slider_handle = "d/handle";
    art.input_box = "d/input";
    load(controls(true), "Chosen");
    draw();
    EXPECT_EQ(names(), (std::vector<std::string>{"own/track", "d/fill", "d/input", "Enter name"}));
}

}  // namespace

// Mirrored for a right-to-left language: a text set against one side is set against the other, a
// bar fills from the right and a picture that points a way is turned; nothing else is.
TEST_F(SceneDrawerTest, AMirroredScreenTurnsItsBarsArrowsAndSidedTexts) {
    // The languages used below need their catalogs, so this must come before use_language().
    i18n::bind_catalogs(LUDO_LOCALE_DIR);
    load([](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        canvas.add<RectTransform>(RectTransform::Stretch{});
        auto element = [&](const char* name) -> GameObject& {
            GameObject& o = canvas.add_child(name);
            o.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{200, 60});
            return o;
        };
        element("left").add<Text>("left", 30).align = TextAlign::Left;
        element("centred").add<Text>("centred", 30);
        Image& bar = element("bar").add<Image>(Sprite{"bar"});
        bar.fill_method = FillMethod::Horizontal;
        bar.fill_amount = 0.25f;
        // Turning is asked for picture by picture. "logo" below leaves the flag alone and must
        // look the same in every language.
        element("back").add<Image>(Sprite{"back"}).turns_when_mirrored = true;
        element("logo").add<Image>(Sprite{"logo"});
    });
    // The scene is built once and only drawn again, so mirroring has to be decided at each draw.
    // "hi" after "ar" checks that everything turns back for a left-to-right language.
    for (const char* code : {"en", "ar", "hi"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(i18n::use_language(code));
        const bool rtl = std::string(code) == "ar";
        list.clear();
        draw();
        EXPECT_EQ(find("left")->align, rtl ? TextAlign::Right : TextAlign::Left);
        EXPECT_EQ(find("centred")->align, TextAlign::Center);
        // The bar is mirrored without a flag, because its horizontal fill has a direction: flip_x
        // makes its quarter start from the right.
        EXPECT_EQ(find("bar")->flip_x, rtl);
        EXPECT_EQ(find("back")->flip_x, rtl);
        EXPECT_FALSE(find("logo")->flip_x);
    }
    // The language is shared by the whole process, so it is set back to keep later tests from
    // running mirrored or in another language.
    i18n::use_language("en");
}
