// The hub's backgrounds "bg/0".."bg/7" (the themes: a gradient with a soft pattern each, filling
// the whole area) and the country flags "flag/0".."flag/7" (stripe flags).

#include <cmath>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

// Paints resolution-independent pictures with cairo, choosing colours and layout from two constant
// tables indexed by picture number. Registration only stores a closure per number; when it runs, a
// background lays down its gradient, then one translucent white or gold pattern, then a vignette,
// while a flag builds up shadow, clipped stripes, sheen and outline. Sizes derive from the longer
// side for patterns and the shorter side for flags, so the look holds at other resolutions.
enum class Pattern { Bokeh, Stripes, Rays, Dots, Diamonds, Waves, Stars, Rings };

struct Theme {
    Rgb top, bottom;
    Pattern pattern;
};

// The row number is the picture number and also feeds the pattern's seed, so reordering rows
// changes both which name gets a theme and where its random shapes fall.
const Theme kThemes[] = {
    {hex(0x4B3FB8), hex(0x1A1450), Pattern::Bokeh},    {hex(0x11998E), hex(0x0B3A66), Pattern::Stripes},
    {hex(0xFF8C42), hex(0xB3215B), Pattern::Rays},     {hex(0x2E9E4F), hex(0x0D3B22), Pattern::Dots},
    {hex(0xD6303F), hex(0x4A0A1A), Pattern::Diamonds}, {hex(0x4FB3FF), hex(0x123472), Pattern::Waves},
    {hex(0x2C3E50), hex(0x0B1016), Pattern::Stars},    {hex(0xF37AC6), hex(0x5B2C9E), Pattern::Rings},
};

// Adds only translucent shapes over whatever is already painted, so the gradient must come first.
// The random cases take their draws in a fixed order; an extra draw would shift every shape after
// it.
void draw_pattern(cairo_t* cr, int w, int h, Pattern pattern, int seed) {
    PatternRandom random(seed + 101);
    double s = std::max(w, h);
    switch (pattern) {
        case Pattern::Bokeh:
            // Out-of-focus lights: faint discs with a brighter rim.
            for (int i = 0; i < 28; ++i) {
                double x = random.next() * w, y = random.next() * h, r = s * random.range(0.02, 0.09);
                // Kept in a variable because fill and rim share it: the stroke straddles the edge,
                // and its inner half doubles up with the fill to give the brighter band.
                double alpha = random.range(0.04, 0.1);
                circle(cr, x, y, r);
                set_rgb(cr, palette::kWhite, alpha);
                cairo_fill_preserve(cr);
                set_rgb(cr, palette::kWhite, alpha);
                cairo_set_line_width(cr, r * 0.08);
                cairo_stroke(cr);
            }
            break;
        case Pattern::Stripes:
            // Each stripe leans right by h on its way up, so starting at -h puts the first one's
            // top at x = 0 and leaves no bare corner at the top left.
            for (double x = -h; x < w; x += s * 0.08) {
                polygon(cr, {{x, h}, {x + s * 0.03, h}, {x + s * 0.03 + h, 0}, {x + h, 0}});
            }
            set_rgb(cr, palette::kWhite, 0.06);
            cairo_fill(cr);
            break;
        case Pattern::Rays:
            for (int i = 0; i < 18; ++i) {
                // Wedges of 5 degrees every 10 degrees sweep the upper half circle, since angles
                // from pi to 2 pi point up when y grows downwards. The radius of 1.5 s exceeds the
                // distance to the far corners, at most about 1.21 s.
                double a = kPi + i * kPi / 18;
                cairo_move_to(cr, w / 2.0, h * 1.1);
                cairo_arc(cr, w / 2.0, h * 1.1, s * 1.5, a, a + kPi / 36);
                cairo_close_path(cr);
            }
            set_rgb(cr, palette::kWhite, 0.08);
            cairo_fill(cr);
            break;
        case Pattern::Dots: {
            double step = s * 0.045;
            for (double y = step / 2; y < h; y += step) {
                for (double x = step / 2; x < w; x += step) circle(cr, x, y, step * 0.12);
            }
            set_rgb(cr, palette::kWhite, 0.08);
            cairo_fill(cr);
            break;
        }
        case Pattern::Diamonds: {
            double step = s * 0.07;
            // Runs one step past the far edges so that diamonds cut by the border are still drawn.
            for (double y = 0; y < h + step; y += step) {
                for (double x = 0; x < w + step; x += step) {
                    polygon(cr, {{x, y - step * 0.3}, {x + step * 0.3, y}, {x, y + step * 0.3}, {x - step * 0.3, y}});
                }
            }
            set_rgb(cr, palette::kWhite, 0.05);
            cairo_fill(cr);
            break;
        }
        case Pattern::Waves:
            for (int k = 0; k < 7; ++k) {
                double base = h * (0.25 + k * 0.12);
                cairo_move_to(cr, 0, base);
                // Dividing by 60.0 keeps the step fractional; an integer division would give 0 for
                // widths under 60 and the loop would never end.
                for (double x = 0; x <= w; x += w / 60.0) {
                    cairo_line_to(cr, x, base + s * 0.02 * std::sin(x / s * 12 + k));
                }
                cairo_line_to(cr, w, h);
                cairo_line_to(cr, 0, h);
                cairo_close_path(cr);
                // Each wave is filled down to the bottom edge, so the layers add up: under all
                // seven the white reaches about 1 - 0.965^7 = 0.22.
                set_rgb(cr, palette::kWhite, 0.035);
                cairo_fill(cr);
            }
            break;
        case Pattern::Stars:
            for (int i = 0; i < 60; ++i) {
                double x = random.next() * w, y = random.next() * h, r = s * random.range(0.003, 0.012);
                star_path(cr, x, y, r * 2.2, r * 0.5, 4, 0);
                set_rgb(cr, lighter(palette::kGold, 0.4), random.range(0.2, 0.6));
                cairo_fill(cr);
            }
            break;
        case Pattern::Rings:
            for (int i = 0; i < 12; ++i) {
                double x = random.next() * w, y = random.next() * h, r = s * random.range(0.03, 0.12);
                circle(cr, x, y, r);
                set_rgb(cr, palette::kWhite, random.range(0.05, 0.12));
                cairo_set_line_width(cr, s * 0.008);
                cairo_stroke(cr);
            }
            break;
    }
}

void draw_background(cairo_t* cr, int w, int h, int n) {
    const Theme& t = kThemes[n];
    cairo_rectangle(cr, 0, 0, w, h);
    vertical_gradient(cr, 0, h, t.top, t.bottom);
    cairo_fill(cr);
    draw_pattern(cr, w, h, t.pattern, n);
    vignette(cr, w, h, 0.3);  // keeps the eye on the middle
}

// [SECTION] Flags

enum class Stripes { Horizontal, Vertical };

struct Flag {
    Stripes direction;
    // From top to bottom for horizontal stripes, from left to right for vertical ones.
    Rgb a, b, c;
};

const Flag kFlags[] = {
    {Stripes::Horizontal, hex(0x000000), hex(0xDD0000), hex(0xFFCE00)},  // black, red, gold
    {Stripes::Vertical, hex(0x0055A4), hex(0xFFFFFF), hex(0xEF4135)},    // blue, white, red
    {Stripes::Vertical, hex(0x009246), hex(0xFFFFFF), hex(0xCE2B37)},    // green, white, red
    {Stripes::Horizontal, hex(0xAE1C28), hex(0xFFFFFF), hex(0x21468B)},  // red, white, blue
    {Stripes::Horizontal, hex(0xFFFFFF), hex(0x0039A6), hex(0xD52B1E)},  // white, blue, red
    {Stripes::Vertical, hex(0x169B62), hex(0xFFFFFF), hex(0xFF883E)},    // green, white, orange
    {Stripes::Vertical, hex(0x008751), hex(0xFFFFFF), hex(0x008751)},    // green, white, green
    {Stripes::Horizontal, hex(0xED2939), hex(0xFFFFFF), hex(0xED2939)},  // red, white, red
};

void draw_flag(cairo_t* cr, int w, int h, const Flag& f) {
    double s = std::min(w, h);
    // The margin leaves room for the shadow and the outline. At 300 x 200, m is 8 and the cloth
    // 284 x 184; the shadow, shifted by 3 and 5, ends at 295 and 197.
    double m = s * 0.04, r = s * 0.08;
    double x = m, y = m, fw = w - 2 * m, fh = h - 2 * m;
    rounded_rect(cr, x + s * 0.015, y + s * 0.025, fw, fh, r);
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);
    cairo_save(cr);
    rounded_rect(cr, x, y, fw, fh, r);
    // Rounds the corners of the square-cut stripes and the sheen.
    cairo_clip(cr);
    const Rgb colours[] = {f.a, f.b, f.c};
    for (int i = 0; i < 3; ++i) {
        if (f.direction == Stripes::Horizontal) {
            // The extra unit lets neighbours overlap, so no seam shows at fractional edges; the
            // next stripe covers it and the clip trims the last.
            cairo_rectangle(cr, x, y + i * fh / 3, fw, fh / 3 + 1);
        } else {
            cairo_rectangle(cr, x + i * fw / 3, y, fw / 3 + 1, fh);
        }
        set_rgb(cr, colours[i]);
        cairo_fill(cr);
    }
    // A soft fold of light across the cloth.
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + fw, y + fh);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.15);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
    // Drops the clip before the outline, which would otherwise lose the outer half of its width.
    cairo_restore(cr);
    rounded_rect(cr, x, y, fw, fh, r);
    set_rgb(cr, palette::kShadow, 0.35);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
}

}  // namespace

void register_scenery_pictures(engine::PictureLibrary& pictures) {
    for (int n = 0; n < 8; ++n) {
        // Capturing n by value gives each closure its own number after the loop has moved on. It
        // indexes the tables unchecked, so the loop bound must match their eight rows.
        add_picture(pictures, "bg/" + std::to_string(n), [n](cairo_t* cr, int w, int h) { draw_background(cr, w, h, n); });
        add_picture(pictures, "flag/" + std::to_string(n), [n](cairo_t* cr, int w, int h) { draw_flag(cr, w, h, kFlags[n]); });
    }
}

}  // namespace art
