// Where the window opens: the place kept from the last run, moved and shrunk onto a display that
// exists now, or two thirds of the first display in the screen's shape.
#include "engine/gfx/window_place.hpp"

#include <gtest/gtest.h>

namespace {

using engine::WindowRect;

const engine::Vec2 kShape{1920, 1080};
// A laptop's screen at the left, a large one to its right, a little higher up.
const std::vector<WindowRect> kTwo{{0, 0, 1366, 736}, {1366, -200, 2560, 1400}};

TEST(WindowPlace, TheFirstWindowIsTwoThirdsOfTheFirstDisplayCentred) {
    const struct {
        WindowRect display;
        WindowRect window;
    } cases[] = {
        {{0, 0, 1920, 1080}, {320, 180, 1280, 720}},
        {{0, 0, 1600, 1000}, {266, 200, 1067, 600}},  // two thirds of the width, in the screen's shape
        {{0, 0, 1080, 1920}, {180, 757, 720, 405}},   // an upright screen
        {{0, 0, 3840, 2160}, {640, 360, 2560, 1440}},
        {{100, 50, 600, 400}, {160, 115, 480, 270}},  // two thirds would be smaller than a window may be
    };
    for (const auto& c : cases) {
        auto placed = engine::place_window(std::nullopt, {c.display}, kShape);
        ASSERT_TRUE(placed);
        EXPECT_EQ(*placed, c.window) << c.display.w << "x" << c.display.h << ": " << placed->x << "," << placed->y << " "
                                     << placed->w << "x" << placed->h;
    }
}

TEST(WindowPlace, AKeptPlaceIsMovedAndShrunkOntoADisplayThatExists) {
    const struct {
        const char* what;
        std::vector<WindowRect> displays;
        WindowRect kept, placed;
    } cases[] = {
        {"on the first display", kTwo, {100, 80, 900, 506}, {100, 80, 900, 506}},
        {"on the second display", kTwo, {2000, 100, 1280, 720}, {2000, 100, 1280, 720}},
        {"across both: on the one under its centre", kTwo, {1000, 100, 1280, 720}, {1366, 100, 1280, 720}},
        {"the second display is gone", {kTwo[0]}, {2000, 100, 1280, 720}, {86, 16, 1280, 720}},
        {"larger than its display", kTwo, {-50, -40, 2000, 1000}, {0, 0, 1366, 736}},
        {"far off every display", kTwo, {-9000, 9000, 800, 450}, {0, 286, 800, 450}},
        {"smaller than a window may be", kTwo, {10, 10, 100, 60}, {10, 10, engine::kMinWindowWidth, engine::kMinWindowHeight}},
    };
    for (const auto& c : cases) {
        auto placed = engine::place_window(c.kept, c.displays, kShape);
        ASSERT_TRUE(placed) << c.what;
        EXPECT_EQ(*placed, c.placed) << c.what << ": " << placed->x << "," << placed->y << " " << placed->w << "x" << placed->h;
    }
}

TEST(WindowPlace, WithNoDisplayKnownTheWindowSystemChooses) {
    EXPECT_FALSE(engine::place_window(WindowRect{0, 0, 800, 600}, {}, kShape));
    EXPECT_FALSE(engine::place_window(std::nullopt, {{0, 0, 0, 0}}, kShape));
}

}  // namespace
