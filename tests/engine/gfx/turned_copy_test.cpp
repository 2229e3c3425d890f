// The turned copy against the exact answers of quarter turns and against cairo's own turned,
// bilinear paint of the same picture (the reference for every other angle), with the clip and
// the blending over what the target showed; the plain copy against the turned one unturned.
#include "engine/gfx/turned_copy.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

// A premultiplied picture with a different colour in every pixel, opaque, or with an alpha ramp.
std::vector<std::uint32_t> picture(int w, int h, bool ramp) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = ramp ? 40 + 200 * x / std::max(1, w - 1) : 255;
            std::uint32_t r = (x * 37 + y * 11) % 256 * a / 255, g = (x * 5 + y * 53) % 256 * a / 255, b = (x * y) % 256 * a / 255;
            p[static_cast<std::size_t>(y) * w + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return p;
}

struct Target {
    int w, h;
    std::vector<std::uint32_t> px;
    Target(int w, int h, std::uint32_t fill) : w(w), h(h), px(static_cast<std::size_t>(w) * h, fill) {}
    TargetPixels view() { return {px.data(), w, h, w}; }
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

int channel_gap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int s = 0; s < 32; s += 8) gap = std::max(gap, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
    return gap;
}

TEST(TurnedCopy, QuarterTurnsMoveEveryPixelWhole) {
    const int n = 9;
    std::vector<std::uint32_t> pic = picture(n, n, false);
    struct Case {
        float degrees;
        int (*x)(int, int, int);  // where picture pixel (i, j) lands, from the box's corner
        int (*y)(int, int, int);
    };
    const Case cases[] = {
        {0, [](int i, int, int) { return i; }, [](int, int j, int) { return j; }},
        {90, [](int, int j, int n) { return n - 1 - j; }, [](int i, int, int) { return i; }},
        {180, [](int i, int, int n) { return n - 1 - i; }, [](int, int j, int n) { return n - 1 - j; }},
        {270, [](int, int j, int) { return j; }, [](int i, int, int n) { return n - 1 - i; }},
        {-90, [](int, int j, int) { return j; }, [](int i, int, int n) { return n - 1 - i; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Target t(20, 20, 0xFF000000);
        long long changed = turned_copy({pic.data(), n, n, n}, t.view(), {0, 0, 20, 20}, {5, 6, n, n}, c.degrees);
        EXPECT_EQ(changed, n * n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) EXPECT_EQ(t.at(5 + c.x(i, j, n), 6 + c.y(i, j, n)), pic[j * n + i]) << i << "," << j;
        EXPECT_EQ(t.at(4, 6), 0xFF000000u) << "nothing outside the box";
        EXPECT_EQ(t.at(5 + n, 6 + n), 0xFF000000u);
    }
}

TEST(TurnedCopy, MatchesCairosTurnedPaintAtAnyAngleAndScale) {
    const int w = 40, h = 30, tw = 90, th = 80;
    for (bool ramp : {false, true}) {
        std::vector<std::uint32_t> pic = picture(w, h, ramp);
        struct Case {
            float degrees;
            Rect box;
        };
        const Case cases[] = {{30, {20, 25, 40, 30}}, {45, {10.5f, 12.25f, 60, 45}}, {117, {25, 20, 35, 26}}, {-200, {15, 18, 52, 41}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.degrees << (ramp ? " with alpha" : " opaque"));
            const std::uint32_t ground = 0xFF3060A0;
            Target ours(tw, th, ground), theirs(tw, th, ground);
            turned_copy({pic.data(), w, h, w}, ours.view(), {0, 0, tw, th}, c.box, c.degrees);

            cairo_surface_t* src = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pic.data()),
                                                                       CAIRO_FORMAT_ARGB32, w, h, w * 4);
            cairo_surface_t* dst = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(theirs.px.data()),
                                                                       CAIRO_FORMAT_ARGB32, tw, th, tw * 4);
            cairo_t* cr = cairo_create(dst);
            cairo_translate(cr, c.box.x + c.box.w / 2, c.box.y + c.box.h / 2);
            cairo_rotate(cr, deg_to_rad(c.degrees));
            cairo_translate(cr, -c.box.w / 2, -c.box.h / 2);
            cairo_scale(cr, c.box.w / w, c.box.h / h);
            cairo_set_source_surface(cr, src, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(dst);
            cairo_surface_destroy(src);

            int worst = 0, differing = 0;
            for (int i = 0; i < tw * th; ++i) {
                int gap = channel_gap(ours.px[i], theirs.px[i]);
                worst = std::max(worst, gap);
                differing += gap > 3;
            }
            // Cairo's edge is its own (a pixel in or out where the picture's edge crosses it).
            EXPECT_LE(differing, (w + h) / 4) << "worst gap " << worst;
        }
    }
}

TEST(TurnedCopy, ChangesOnlyTheClipAndBlendsOverTheTarget) {
    // A half-transparent red square, premultiplied, over white, turned so that it is clipped.
    std::vector<std::uint32_t> pic(16 * 16, 0x80800000u);
    Target t(30, 30, 0xFFFFFFFF);
    long long changed = turned_copy({pic.data(), 16, 16, 16}, t.view(), {10, 0, 30, 12}, {7, 7, 16, 16}, 10);
    EXPECT_GT(changed, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (x < 10 || y >= 12) {
                EXPECT_EQ(t.at(x, y), 0xFFFFFFFFu) << x << "," << y << " is outside the clip";
            }
    // Inside the square: red at half over white.
    EXPECT_LE(channel_gap(t.at(15, 10), 0xFFFF7F7Fu), 1);
}

TEST(PlainCopy, IsTheUnturnedCopyOfEveryPixelOpaqueClearOrBetween) {
    // Opaque, clear and half-clear pixels side by side, in runs that start anywhere in a group of four.
    const int w = 23, h = 7;
    std::vector<std::uint32_t> pic = picture(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t& p = pic[y * w + x];
            if ((x + y) % 5 == 0) p = 0;
            if ((x * 3 + y) % 7 == 0) p |= 0xFF000000u;
        }
    struct Case {
        int x, y;
        PixelRect clip;
    };
    const Case cases[] = {{3, 4, {0, 0, 40, 20}}, {-5, -2, {0, 0, 40, 20}}, {30, 15, {0, 0, 40, 20}}, {2, 1, {7, 3, 9, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Target plain(40, 20, 0xFF3060A0), turned(40, 20, 0xFF3060A0);
        for (std::size_t i = 0; i < plain.px.size(); ++i) plain.px[i] = turned.px[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        plain_copy({pic.data(), w, h, w}, plain.view(), c.clip, c.x, c.y);
        turned_copy({pic.data(), w, h, w}, turned.view(), c.clip, {static_cast<float>(c.x), static_cast<float>(c.y), w, h}, 0);
        EXPECT_EQ(plain.px, turned.px);
    }
}

}  // namespace
