// The letterboxed viewport: the logical 1920x1080 screen in windows of every shape, and where
// anchored canvas elements land in window pixels.
#include "engine/gfx/viewport.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

const Vec2 kLogical{1920, 1080};

struct WindowCase {
    int w, h;
    float scale, x, y;
};
// Same aspect, smaller; taller (bars above and below); wider (bars left and right); odd sizes.
const WindowCase kWindows[] = {
    {1920, 1080, 1, 0, 0},
    {1280, 720, 2.0f / 3, 0, 0},
    {3840, 2160, 2, 0, 0},
    {1000, 1000, 1000.0f / 1920, 0, 219},      // (1000 - 562.5) / 2 = 218.75
    {2560, 1080, 1, 320, 0},
    {1281, 721, 1281.0f / 1920, 0, 0},         // 721 - 720.5625 rounds to no bar
    {800, 1280, 800.0f / 1920, 0, 415},        // portrait: 450 tall, (1280 - 450) / 2
};

TEST(Letterbox, KeepsTheAspectAndCentresTheScreen) {
    for (const WindowCase& c : kWindows) {
        Viewport v = letterbox(c.w, c.h, kLogical);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(v.scale, c.scale, 1e-5f);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        // The scaled screen fits, touches two opposite sides, and its bars are equal within a pixel.
        Rect a = v.area();
        EXPECT_LE(a.w, c.w + 0.01f);
        EXPECT_LE(a.h, c.h + 0.01f);
        EXPECT_TRUE(std::fabs(a.w - c.w) < 0.01f || std::fabs(a.h - c.h) < 0.01f);
        EXPECT_LE(std::fabs(v.x - (c.w - a.w - v.x)), 1.0f);
        EXPECT_LE(std::fabs(v.y - (c.h - a.h - v.y)), 1.0f);
        // Pixels and logical points map both ways.
        Vec2 p = v.to_logical(v.to_pixels({123, 456}));
        EXPECT_NEAR(p.x, 123, 1e-3f);
        EXPECT_NEAR(p.y, 456, 1e-3f);
    }
}

TEST(Letterbox, PointsOnTheBarsAreOffScreen) {
    Viewport v = letterbox(2560, 1080, kLogical);
    EXPECT_FALSE(v.on_screen(v.to_logical({100, 500})));
    EXPECT_TRUE(v.on_screen(v.to_logical({1280, 540})));
    EXPECT_FALSE(v.on_screen(v.to_logical({2500, 500})));
}

TEST(Letterbox, EmptyWindowHasNoScale) {
    EXPECT_EQ(letterbox(0, 600, kLogical).scale, 0);
    EXPECT_EQ(letterbox(800, 0, kLogical).scale, 0);
}

// Elements anchored to the corners and the centre of a canvas, seen in windows of several shapes.
TEST(Letterbox, AnchoredElementsLandInTheirCornersOfTheScaledScreen) {
    testing_support::EngineFixture f;
    RectTransform *top_right = nullptr, *bottom_left = nullptr, *centre = nullptr;
    f.load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        top_right = &canvas.add_child("tr").add<RectTransform>(Vec2{1, 1}, Vec2{-120, -60}, Vec2{200, 100});
        bottom_left = &canvas.add_child("bl").add<RectTransform>(Vec2{0, 0}, Vec2{100, 50}, Vec2{200, 100});
        centre = &canvas.add_child("c").add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{-200, -557}, Vec2{300, 100});
    });
    // Logical rectangles (top-left origin, y down).
    struct Expected {
        RectTransform* rt;
        Rect logical;
    };
    const Expected expected[] = {
        {top_right, {1920 - 120 - 100, 60 - 50, 200, 100}},
        {bottom_left, {0, 1080 - 100, 200, 100}},
        {centre, {960 - 200 - 150, 540 + 557 - 50, 300, 100}},
    };
    for (const WindowCase& c : kWindows) {
        Viewport v = letterbox(c.w, c.h, kLogical);
        for (const Expected& e : expected) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << e.rt->object().name());
            Rect px = v.to_pixel_rect(e.rt->screen_rect());
            EXPECT_NEAR(px.x, v.x + e.logical.x * v.scale, 0.01f);
            EXPECT_NEAR(px.y, v.y + e.logical.y * v.scale, 0.01f);
            EXPECT_NEAR(px.w, e.logical.w * v.scale, 0.01f);
            EXPECT_NEAR(px.h, e.logical.h * v.scale, 0.01f);
        }
    }
}

}  // namespace
