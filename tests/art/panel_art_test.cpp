// The panels' looks that their contents depend on: a panel's sheen fades out with no edge across
// the rows it holds, and only the winner's panel has rays behind its top.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "art/art.hpp"
#include "tests/art/picture_probe.hpp"

namespace {

class PanelArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { art_test::game_pictures(); }
};

// Down the middle of panels of the shapes the game uses, inside the trim, no row differs from
// the next by more than a smooth gradient does: no band's edge cuts between two rows of content.
TEST_F(PanelArt, APanelsSheenFadesOutWithNoEdgeAcrossIt) {
    const struct {
        int w, h;
    } shapes[] = {{1100, 860}, {1200, 640}, {1300, 980}, {560, 430}};
    for (auto [w, h] : shapes) {
        art_test::Rendered panel("panel/generic", w, h);
        auto bright = [&](int y) {
            art_test::Pixel p = panel.at(w / 2, y);
            return p.r + p.g + p.b;
        };
        int worst = 0, at = 0;
        for (int y = h / 8; y < h * 7 / 8; ++y) {
            int step = std::abs(bright(y + 1) - bright(y));
            if (step > worst) worst = step, at = y;
        }
        EXPECT_LE(worst, 4) << w << "x" << h << ": a step of " << worst << " at row " << at;
    }
}

TEST_F(PanelArt, OnlyTheWinnersPanelHasRaysBehindItsTop) {
    const int w = 1240, h = 960;
    const double s = std::min(w, h), cx = w / 2.0, cy = s * 0.26 + s * 0.02;
    art_test::Rendered win("panel/win", w, h), lose("panel/lose", w, h);
    // On two of the rays, above the panel's box and clear of the trophy's and the die's place.
    for (double degrees : {-67.5, -112.5}) {
        const double a = degrees * 3.14159265 / 180, r = 0.2 * s;
        const int x = int(cx + r * std::cos(a)), y = int(cy + r * std::sin(a));
        EXPECT_GT(win.at(x, y).a, 20) << "a ray of the win at " << degrees;
        EXPECT_EQ(lose.at(x, y).a, 0) << "the lose panel at " << degrees;
    }
}

}  // namespace
