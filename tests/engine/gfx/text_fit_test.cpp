// Cutting texts to what a box can show: whole code points, a bound that never hides what fits.
#include "engine/gfx/text_fit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFit, TheBoundCoversAFullBoxOfTheNarrowestGlyphs) {
    struct Case {
        int px;
        float w, h;
        int line_skip;
        std::size_t at_least, at_most;
    };
    const Case cases[] = {
        {40, 400, 50, 47, 101, 400},     // one line: 400 px of glyphs 4 px wide
        {40, 400, 200, 47, 5 * 101, 2000},  // four lines and a part
        {20, 0, 0, 0, 1, 10},            // no box: still one code point
        {1, 100, 10, 1, 100, 100000},    // tiny fonts: a glyph is at least a pixel
    };
    for (const Case& c : cases) {
        std::size_t n = engine::visible_code_points(c.px, c.w, c.h, c.line_skip);
        EXPECT_GE(n, c.at_least) << c.px << " " << c.w << "x" << c.h;
        EXPECT_LE(n, c.at_most) << c.px << " " << c.w << "x" << c.h;
    }
}

TEST(TextFit, CutsFallBetweenCodePoints) {
    const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2z";  // a é € 🎲 z
    struct Case {
        std::size_t n;
        std::string first;
    };
    const Case cases[] = {
        {0, ""}, {1, "a"}, {2, "a\xC3\xA9"}, {3, "a\xC3\xA9\xE2\x82\xAC"},
        {4, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2"}, {5, mixed}, {50, mixed},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::first_code_points(mixed, c.n), c.first) << c.n;

    // Around a caret after the euro sign: one code point either side.
    std::size_t caret = 6;
    EXPECT_EQ(engine::code_points_around(mixed, &caret, 1), "\xE2\x82\xAC\xF0\x9F\x8E\xB2");
    EXPECT_EQ(caret, 3u);
    std::size_t at_start = 0;
    EXPECT_EQ(engine::code_points_around(mixed, &at_start, 2), "a\xC3\xA9");
    EXPECT_EQ(at_start, 0u);
}

}  // namespace
