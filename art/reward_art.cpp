// The reward screens' pictures: the prize wheel ("wheel/face", "wheel/rim" with its lights,
// "wheel/pointer"), the prizes ("prize/<type>", "prize/shine"), the wheel's stage
// ("bg/wheel"), and the calendar ("bg/calendar", "tile/day", "tile/glow", "icon/tick",
// "reward/coins/<d>", a pile that grows with the day).
//
// The wheel face holds eight wedges in alternating colours; wedge k is centred on the direction
// straight up turned counter-clockwise by 45 k degrees, where the slice of angle 45 k sits.
//
// [SECTION] The wheel   [SECTION] Prizes   [SECTION] Backdrops   [SECTION] The calendar

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

// Draws the pictures of a prize wheel and a reward calendar as cairo vector shapes and hands them
// to the picture library under fixed names. Registration at the end ties each name to a drawing
// function, which gets the context and the area's size. Icon-like drawings first call fit_square
// or fit_box and then work in fixed design units, while backdrops and tiles use the area's own
// units so that they stretch with it. Changes to transform, line join or cap can stay in force
// when a drawing ends, because add_picture wraps it in save and restore. Later shapes cover
// earlier ones, so the order of painting matters throughout.
constexpr int kWedges = 8;
// Even wedges take this colour and odd ones the next; the colours alternate all the way round only
// while the number of wedges is even.
constexpr Rgb kWedgeA = hex(0xC8194B);  // crimson
constexpr Rgb kWedgeB = hex(0x2C3FB4);  // royal blue
constexpr Rgb kBulbOn = hex(0xFFF4B0);

// A direction on the picture (y down) for an angle counter-clockwise from straight up.
double screen_angle(double ccw_from_up_degrees) { return -kPi / 2 - ccw_from_up_degrees * kPi / 180; }

// [SECTION] The wheel

void draw_face(cairo_t* cr, int w, int h) {
    // From here the picture is the unit square, so the face's radius of 0.5 touches its sides.
    fit_square(cr, w, h);
    const double c = 0.5, r = 0.5;
    // Half a wedge's angle, 22.5 degrees for eight wedges. The 45.0 in both loops is the full
    // wedge angle, 360 / kWedges, and has to change together with that constant.
    const double half = 180.0 / kWedges;
    for (int k = 0; k < kWedges; ++k) {
        double centre = 45.0 * k;
        // Angles on the picture run clockwise, so the wedge's start is its counter-clockwise edge.
        double a0 = screen_angle(centre + half), a1 = screen_angle(centre - half);
        // Starting at the centre makes cairo_arc add a straight edge out to the rim. For k = 0 the
        // arc runs from -112.5 to -67.5 degrees, across the top. With the two angles swapped,
        // cairo would go the long way round and cover the other 315 degrees.
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, r, a0, a1);
        cairo_close_path(cr);
        Rgb base = k % 2 == 0 ? kWedgeA : kWedgeB;
        radial_gradient(cr, c, c, r, lighter(base, 0.35), 1, darker(base, 0.15), 1);
        cairo_fill(cr);
    }
    // Gold spokes between the wedges.
    cairo_set_line_width(cr, 0.012);
    // The half-wedge offset puts the spokes on the wedge edges, at 22.5, 67.5 and so on. They
    // gather in one path, stroked once after the wedges so that no wedge covers them.
    for (int k = 0; k < kWedges; ++k) {
        double a = screen_angle(45.0 * k + half);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    }
    set_rgb(cr, palette::kGold);
    cairo_stroke(cr);
    // A soft ring of light near the edge.
    circle(cr, c, c, r * 0.93);
    set_rgb(cr, palette::kWhite, 0.18);
    cairo_set_line_width(cr, 0.01);
    cairo_stroke(cr);
}

void draw_rim(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    const double c = 0.5;
    // Shadow, then the gold band with a darker inner edge.
    circle(cr, c + 0.004, c + 0.01, 0.455);
    set_rgb(cr, palette::kShadow, 0.35);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
    circle(cr, c, c, 0.455);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 1, 1);
    cairo_pattern_add_color_stop_rgb(band, 0, 1.0, 0.9, 0.5);
    cairo_pattern_add_color_stop_rgb(band, 0.5, palette::kGoldDeep.r, palette::kGoldDeep.g, palette::kGoldDeep.b);
    cairo_pattern_add_color_stop_rgb(band, 1, 1.0, 0.82, 0.3);
    cairo_set_source(cr, band);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
    cairo_pattern_destroy(band);
    // Radius 0.42 is the band's inner edge, so this thin line straddles it.
    circle(cr, c, c, 0.42);
    set_rgb(cr, hex(0x7A4A00));
    cairo_set_line_width(cr, 0.008);
    cairo_stroke(cr);
    // The lights: a bulb at every wedge edge and between, each with a glow.
    const int bulbs = kWedges * 3;
    // With 24 bulbs the step is 15 degrees, starting at 22.5: bulbs 0, 3, 6 and so on sit on wedge
    // edges, with two more between each pair. The glow's radius of 0.03 is less than half the
    // band's width, so it stays on the gold.
    for (int i = 0; i < bulbs; ++i) {
        double a = screen_angle(360.0 * i / bulbs + 180.0 / kWedges);
        double x = c + 0.455 * std::cos(a), y = c + 0.455 * std::sin(a);
        circle(cr, x, y, 0.03);
        radial_gradient(cr, x, y, 0.03, kBulbOn, 0.9, palette::kGold, 0);
        cairo_fill(cr);
        circle(cr, x, y, 0.013);
        radial_gradient(cr, x - 0.004, y - 0.004, 0.014, palette::kWhite, 1, kBulbOn, 1);
        cairo_fill_preserve(cr);
        set_rgb(cr, hex(0xB07A0A));
        cairo_set_line_width(cr, 0.003);
        cairo_stroke(cr);
    }
}

// A drop shape with its tip at the bottom, in a box of 100 x 140 units.
void draw_pointer(cairo_t* cr, int w, int h) {
    fit_box(cr, w, h, 100, 140);
    // The path is built twice because cairo_fill consumes it, first for the shadow and then for
    // the body. The left curve ends at (8, 46), exactly where the arc starts; the arc passes over
    // the top at y = 4 and ends at (92, 46), where the right curve takes over.
    auto shape = [&] {
        cairo_move_to(cr, 50, 136);
        cairo_curve_to(cr, 30, 100, 8, 70, 8, 46);
        cairo_arc(cr, 50, 46, 42, kPi, 2 * kPi);
        cairo_curve_to(cr, 92, 70, 70, 100, 50, 136);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    // The shift must be undone before the body is drawn, or the body would hide the shadow
    // completely.
    cairo_translate(cr, 3, 5);
    shape();
    set_rgb(cr, palette::kShadow, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    shape();
    vertical_gradient(cr, 4, 136, hex(0xFF5A5A), hex(0xA0101E));
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    circle(cr, 50, 46, 17);
    radial_gradient(cr, 44, 40, 18, palette::kWhite, 1, palette::kGold, 1);
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kGoldDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// [SECTION] Prizes

void glint(cairo_t* cr, double x, double y, double s) {
    // Four points with an inner radius of 0.22 of the outer one give a thin-armed sparkle.
    // Position and size are in the caller's current units, so callers that rotate restore the
    // context first.
    star_path(cr, x, y, s, s * 0.22, 4, 0);
    set_rgb(cr, palette::kWhite, 0.95);
    cairo_fill(cr);
}

void draw_hammer(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    // A negative angle turns counter-clockwise on a picture with y down, so the head leans to the
    // upper left. Handle and head are laid out upright around the origin and meet at y = -0.12,
    // where the head's outline covers the joint.
    cairo_rotate(cr, -kPi / 5);
    rounded_rect(cr, -0.06, -0.12, 0.12, 0.55, 0.04);
    fill_and_outline(cr, hex(0xB9772F), hex(0x4A2A0A), 0.03);
    rounded_rect(cr, -0.3, -0.36, 0.6, 0.24, 0.05);
    vertical_gradient(cr, -0.36, -0.12, hex(0xE6ECF5), hex(0x7D8899));
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kInk);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    cairo_restore(cr);
    glint(cr, 0.3, 0.22, 0.08);
}

// The right half mirrors the left, each x becoming 1 - x: 0.12 pairs with 0.88 and 0.02 with 0.98.
// Points have to be moved in pairs to keep the heart even.
void draw_heart(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    cairo_move_to(cr, 0.5, 0.88);
    cairo_curve_to(cr, 0.1, 0.6, 0.02, 0.4, 0.12, 0.24);
    cairo_curve_to(cr, 0.24, 0.06, 0.44, 0.1, 0.5, 0.28);
    cairo_curve_to(cr, 0.56, 0.1, 0.76, 0.06, 0.88, 0.24);
    cairo_curve_to(cr, 0.98, 0.4, 0.9, 0.6, 0.5, 0.88);
    cairo_close_path(cr);
    radial_gradient(cr, 0.36, 0.3, 0.7, hex(0xFF8FA3), 1, hex(0xC0102E), 1);
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0x5A0010));
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    glint(cr, 0.28, 0.3, 0.08);
}

void draw_coin_prize(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    // Counting down paints the right coin first, at x = 0.66, then the middle one at 0.5, raised
    // by 0.1, and last the left one at 0.34, which lies on top and carries the glint on its upper
    // edge.
    for (int i = 2; i >= 0; --i) {
        double x = 0.5 + (i - 1) * 0.16, y = 0.56 - (i == 1 ? 0.1 : 0);
        circle(cr, x, y, 0.26);
        radial_gradient(cr, x - 0.08, y - 0.1, 0.4, hex(0xFFF1A8), 1, palette::kGoldDeep, 1);
        cairo_fill_preserve(cr);
        set_rgb(cr, hex(0x8A5A00));
        cairo_set_line_width(cr, 0.03);
        cairo_stroke(cr);
        star_path(cr, x, y + 0.01, 0.12, 0.05);
        fill_and_outline(cr, hex(0xFFE066), hex(0xA06C00), 0.018);
    }
    glint(cr, 0.34, 0.3, 0.07);
}

void draw_brush(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    // A positive angle turns clockwise, so the bristles point to the upper right. Handle, metal
    // band and bristles are painted in that order, the band hiding the end of the handle.
    cairo_rotate(cr, kPi / 5);
    rounded_rect(cr, -0.055, -0.05, 0.11, 0.46, 0.05);
    fill_and_outline(cr, hex(0x3A7BD5), hex(0x10244A), 0.03);
    cairo_rectangle(cr, -0.08, -0.14, 0.16, 0.1);
    fill_and_outline(cr, hex(0xD8DEE8), palette::kInk, 0.025);
    cairo_move_to(cr, -0.09, -0.14);
    cairo_curve_to(cr, -0.1, -0.3, -0.02, -0.42, 0, -0.46);
    cairo_curve_to(cr, 0.02, -0.42, 0.1, -0.3, 0.09, -0.14);
    cairo_close_path(cr);
    fill_and_outline(cr, hex(0xFF9F1C), hex(0x7A3A00), 0.025);
    cairo_restore(cr);
    // Drawn after the restore, in unrotated units, this dot of the bristles' colour lands just
    // below their tip.
    circle(cr, 0.74, 0.2, 0.06);
    fill_and_outline(cr, hex(0xFF9F1C), hex(0x7A3A00), 0.02);
}

void draw_gem(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    // Used for the body and again for the final stroke, which comes after the facets so that it
    // covers their outer edges.
    auto outline = [&] { polygon(cr, {{0.22, 0.3}, {0.78, 0.3}, {0.92, 0.44}, {0.5, 0.9}, {0.08, 0.44}}); };
    outline();
    vertical_gradient(cr, 0.3, 0.9, hex(0x8CF5E6), hex(0x0E8C7A));
    cairo_fill(cr);
    // Facets.
    polygon(cr, {{0.22, 0.3}, {0.36, 0.44}, {0.08, 0.44}});
    set_rgb(cr, palette::kWhite, 0.45);
    cairo_fill(cr);
    polygon(cr, {{0.36, 0.44}, {0.64, 0.44}, {0.5, 0.9}});
    set_rgb(cr, palette::kWhite, 0.22);
    cairo_fill(cr);
    // The right facet is darkened while the left one is lightened, as if light came from the left.
    polygon(cr, {{0.78, 0.3}, {0.92, 0.44}, {0.64, 0.44}});
    set_rgb(cr, palette::kShadow, 0.15);
    cairo_fill(cr);
    outline();
    set_rgb(cr, hex(0x05453C));
    cairo_set_line_width(cr, 0.03);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    glint(cr, 0.3, 0.36, 0.08);
}

// A golden halo and glints in a ring around a clear middle: drawn over a prize once it has grown.
void draw_shine(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    // The gradient runs from radius 0.2 to 0.5, so the stop at 0.55 peaks at 0.2 + 0.55 * 0.3 =
    // 0.365. All stops share one colour and differ only in opacity; with zero at both ends,
    // cairo_paint leaves the middle and the corners clear.
    cairo_pattern_t* halo = cairo_pattern_create_radial(0.5, 0.5, 0.2, 0.5, 0.5, 0.5);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.85, 0.4, 0);
    cairo_pattern_add_color_stop_rgba(halo, 0.55, 1, 0.85, 0.4, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.85, 0.4, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    // A faint gold ring ties the glints together (and keeps the picture visible when tiny).
    circle(cr, 0.5, 0.5, 0.4);
    set_rgb(cr, palette::kGold, 0.85);
    // The second value is two of the area's units expressed in the unit square: at 100 wide the
    // line is 0.02, and from 250 up the 0.008 takes over. Empty areas are skipped by add_picture,
    // so the divisor is not zero.
    cairo_set_line_width(cr, std::max(0.008, 2.0 / std::min(w, h)));
    cairo_stroke(cr);
    // The fixed seed gives the same scatter each time. Each glint takes three numbers in order,
    // angle, distance and size, so an extra draw would shift all later glints.
    PatternRandom rnd(11);
    for (int i = 0; i < 14; ++i) {
        double a = 2 * kPi * i / 14 + rnd.range(-0.15, 0.15);
        double d = rnd.range(0.34, 0.45);
        glint(cr, 0.5 + d * std::cos(a), 0.5 + d * std::sin(a), rnd.range(0.04, 0.075));
    }
}

// [SECTION] Backdrops

// Rays from the middle over a deep gradient: the stage behind the wheel and the calendar.
void draw_rays(cairo_t* cr, int w, int h, Rgb top, Rgb bottom, Rgb ray) {
    cairo_rectangle(cr, 0, 0, w, h);
    vertical_gradient(cr, 0, h, top, bottom);
    cairo_fill(cr);
    // The full diagonal is twice the distance from the middle to a corner, so the rays' outer ends
    // fall outside the area whatever its shape.
    double cx = w * 0.5, cy = h * 0.5, far = std::hypot(w, h);
    const int rays = 18;
    for (int i = 0; i < rays; ++i) {
        // Each ray is 10 degrees wide in a step of 20, leaving equal gaps. The triangles form one
        // path, so a single gradient fades them all outwards.
        double a0 = 2 * kPi * i / rays, a1 = a0 + kPi / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + far * std::cos(a0), cy + far * std::sin(a0));
        cairo_line_to(cr, cx + far * std::cos(a1), cy + far * std::sin(a1));
        cairo_close_path(cr);
    }
    radial_gradient(cr, cx, cy, far * 0.6, ray, 0.22, ray, 0.0);
    cairo_fill(cr);
    vignette(cr, w, h, 0.35);
}

// [SECTION] The calendar

// A light tile: the state colour tints it.
void draw_tile(cairo_t* cr, int w, int h) {
    double s = std::min(w, h);
    // The margin is 0.04 s at the top and sides but 0.08 s at the bottom, which leaves room for
    // the shadow.
    glossy_box(cr, s * 0.04, s * 0.04, w - s * 0.08, h - s * 0.12, s * 0.14,
               {hex(0xFFFFFF), hex(0xC9CCE0), hex(0xFFFFFF), s * 0.03, 0.04});
}

void draw_glow(cairo_t* cr, int w, int h) {
    double s = std::min(w, h);
    rounded_rect(cr, s * 0.02, s * 0.02, w - s * 0.04, h - s * 0.04, s * 0.16);
    set_rgb(cr, hex(0xFFE066));
    // From s = 50 up the line is 0.04 s wide, and half of it just fills the 0.02 s inset. Smaller
    // tiles keep a width of 2 so that the frame stays visible.
    cairo_set_line_width(cr, std::max(2.0, s * 0.04));
    cairo_stroke(cr);
}

void draw_tick(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    circle(cr, 0.5, 0.52, 0.44);
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);
    circle(cr, 0.5, 0.5, 0.44);
    vertical_gradient(cr, 0.06, 0.94, palette::kGreenTop, palette::kGreenBottom);
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kWhite);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    // The tick is stroked in the white set for the disc's border, since stroking clears the path
    // but keeps the source.
    cairo_move_to(cr, 0.28, 0.52);
    cairo_line_to(cr, 0.44, 0.68);
    cairo_line_to(cr, 0.74, 0.34);
    cairo_set_line_width(cr, 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Day d's pile: d coins in stacks of up to three columns, in the middle of the picture; the last
// day's has a gem on top.
void draw_coin_pile(cairo_t* cr, int w, int h, int day) {
    fit_square(cr, w, h);
    // The day must be at least 1, as zero columns would divide by zero below. Rows are rounded up:
    // day 4 gives 3 columns and 2 rows, day 7 gives 3 and 3.
    const int columns = day < 3 ? day : 3;
    const int rows = (day + columns - 1) / columns;
    const double r = 0.17, step = 0.085, spacing = 0.29;
    // The bottom row sinks by half a step for each extra row, so the middle between bottom and top
    // rows stays at 0.68: three rows run from 0.765 up to 0.595.
    const double base = 0.58 + (rows - 1) * step / 2 + 0.1;
    for (int i = 0; i < day; ++i) {
        // Coins fill a row from left to right before the next one starts, so higher coins are
        // painted over lower ones. Day 7 puts its last coin alone in the left column.
        int col = i % columns, row = i / columns;
        double x = 0.5 + (col - (columns - 1) / 2.0) * spacing, y = base - row * step;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Halving the height turns circles into ellipses seen at a slant. The edge's offset of 0.1
        // becomes 0.05, and outlines thin out vertically too, being stroked before the restore.
        cairo_scale(cr, 1, 0.5);
        circle(cr, 0, 0.1, r);  // the coin's edge
        set_rgb(cr, hex(0xA8700A));
        cairo_fill(cr);
        circle(cr, 0, 0, r);
        radial_gradient(cr, -0.05, -0.06, 0.25, hex(0xFFF1A8), 1, palette::kGoldDeep, 1);
        cairo_fill_preserve(cr);
        set_rgb(cr, hex(0x8A5A00));
        cairo_set_line_width(cr, 0.025);
        cairo_stroke(cr);
        star_path(cr, 0, 0, r * 0.5, r * 0.22);
        set_rgb(cr, hex(0xFFE066));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    double top = base - (rows - 1) * step;
    if (day >= 7) {
        cairo_save(cr);
        cairo_translate(cr, 0.5, top - 0.2);
        cairo_scale(cr, 0.32, 0.32);
        // Moves the gem's own centre (0.5, 0.5) to the origin before scaling, so it ends up at
        // (0.5, top - 0.2). The outline's 0.08 shrinks with it to about 0.026.
        cairo_translate(cr, -0.5, -0.5);
        polygon(cr, {{0.22, 0.3}, {0.78, 0.3}, {0.92, 0.44}, {0.5, 0.9}, {0.08, 0.44}});
        fill_and_outline(cr, hex(0x4FE3CF), hex(0x05453C), 0.08);
        cairo_restore(cr);
    }
    // The glint's x is that of the rightmost column: 0.5 for day 1, 0.645 for day 2 and 0.79 from
    // day 3.
    glint(cr, 0.5 + (columns - 1) / 2.0 * spacing, top - 0.06, 0.05);
}

}  // namespace

// The names are the keys under which the pictures are registered, so their spelling, including the
// capitals in the prize names, has to match what asks for them.
void register_reward_pictures(engine::PictureLibrary& pictures) {
    add_picture(pictures, "wheel/face", draw_face);
    add_picture(pictures, "wheel/rim", draw_rim);
    add_picture(pictures, "wheel/pointer", draw_pointer);
    add_picture(pictures, "prize/Hammer", draw_hammer);
    add_picture(pictures, "prize/Heart", draw_heart);
    add_picture(pictures, "prize/Coin", draw_coin_prize);
    add_picture(pictures, "prize/Brush", draw_brush);
    add_picture(pictures, "prize/Gem", draw_gem);
    add_picture(pictures, "prize/shine", draw_shine);
    add_picture(pictures, "bg/wheel", [](cairo_t* cr, int w, int h) {
        draw_rays(cr, w, h, hex(0x3A1A7A), hex(0x12082E), hex(0xFFD36E));
    });
    add_picture(pictures, "bg/calendar", [](cairo_t* cr, int w, int h) {
        draw_rays(cr, w, h, hex(0x0F5A8C), hex(0x071A3A), hex(0x9FE3FF));
    });
    add_picture(pictures, "tile/day", draw_tile);
    add_picture(pictures, "tile/glow", draw_glow);
    add_picture(pictures, "icon/tick", draw_tick);
    // Each picture captures its own copy of the day, so its drawing does not depend on the loop
    // variable. The range keeps to draw_coin_pile's lower limit of 1, and day 7 is the one that
    // gets the gem.
    for (int day = 1; day <= 7; ++day)
        add_picture(pictures, "reward/coins/" + std::to_string(day), [day](cairo_t* cr, int w, int h) { draw_coin_pile(cr, w, h, day); });
}

}  // namespace art
