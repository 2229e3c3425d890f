// The icons ("icon/..."): bold white glyphs on transparent with a soft shadow, except the gold
// coin; the "logo" wordmark; and "particle", the soft dot the effects are made of.
//
// A glyph adds its shapes in a unit square and fills or strokes them with the current source; the
// icon draws it twice, once as the shadow and once in white. Holes use the even-odd rule.

#include <cmath>
#include <functional>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"
#include "engine/gfx/resources.hpp"

namespace art {

namespace {

using Glyph = std::function<void(cairo_t*)>;

// Strokes and clears the current path. The cap and join stay set in the context, for later strokes
// of the same glyph too.
void stroke_round(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// With the even-odd rule a shape inside another one cuts a hole whatever its winding. The rule is
// put back afterwards, so that a later fill of overlapping shapes merges them again.
void fill_with_holes(cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Calls the glyph twice with two sources, first moved a little right and down for the shadow. A
// glyph must therefore not set a colour of its own, and must end with an empty path, or its first
// pass would leak into the second.
void draw_icon(cairo_t* cr, int w, int h, const Glyph& glyph) {
    fit_square(cr, w, h);
    cairo_save(cr);
    cairo_translate(cr, 0.012, 0.03);
    set_rgb(cr, palette::kShadow, 0.35);
    glyph(cr);
    cairo_restore(cr);
    set_rgb(cr, palette::kWhite);
    glyph(cr);
}

// [SECTION] Glyphs

void home(cairo_t* cr) {
    // The door reaches down to 0.87, the bottom edge of the house, so the hole is open below.
    polygon(cr, {{0.5, 0.12}, {0.92, 0.5}, {0.8, 0.5}, {0.8, 0.87}, {0.2, 0.87}, {0.2, 0.5}, {0.08, 0.5}});
    rounded_rect(cr, 0.41, 0.6, 0.18, 0.27, 0.03);
    fill_with_holes(cr);
}

void restart(cairo_t* cr) {
    // Runs 315 degrees clockwise from -54 degrees, leaving a gap of 45 degrees near the top.
    cairo_arc(cr, 0.5, 0.52, 0.29, -kPi * 0.3, kPi * 1.45);
    stroke_round(cr, 0.11);
    double a = -kPi * 0.3;
    // The arrow head sits on the arc's start, here about (0.67, 0.29), and its corners are offsets
    // from that point.
    double x = 0.5 + 0.29 * std::cos(a), y = 0.52 + 0.29 * std::sin(a);
    polygon(cr, {{x + 0.14, y - 0.02}, {x - 0.08, y - 0.12}, {x - 0.02, y + 0.14}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.04);
    // Filling and then stroking the same outline rounds the corners and grows the shape by half
    // the line width; several glyphs below do the same.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void close(cairo_t* cr) {
    cairo_move_to(cr, 0.24, 0.24);
    cairo_line_to(cr, 0.76, 0.76);
    cairo_move_to(cr, 0.76, 0.24);
    cairo_line_to(cr, 0.24, 0.76);
    // Both bars go into one stroke, so the crossing is painted once and the half-transparent
    // shadow is not darker there.
    stroke_round(cr, 0.15);
}

void sound(cairo_t* cr) {
    polygon(cr, {{0.12, 0.38}, {0.28, 0.38}, {0.5, 0.18}, {0.5, 0.82}, {0.28, 0.62}, {0.12, 0.62}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.05);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // The waves are stroked one by one: cairo_arc would otherwise draw a line from the end of the
    // first arc to the start of the second.
    cairo_arc(cr, 0.5, 0.5, 0.16, -kPi / 4, kPi / 4);
    stroke_round(cr, 0.07);
    cairo_arc(cr, 0.5, 0.5, 0.32, -kPi / 4, kPi / 4);
    stroke_round(cr, 0.07);
}

void music(cairo_t* cr) {
    for (double x : {0.3, 0.72}) {
        cairo_save(cr);
        // x holds the very literal it is compared with, so the exact comparison works: the left
        // note's head sits at 0.76, the right one's at 0.68.
        cairo_translate(cr, x, x == 0.3 ? 0.76 : 0.68);
        cairo_rotate(cr, -0.45);
        cairo_scale(cr, 1.0, 0.72);
        circle(cr, 0, 0, 0.12);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0.39, 0.74);
    cairo_line_to(cr, 0.39, 0.2);
    cairo_move_to(cr, 0.81, 0.66);
    cairo_line_to(cr, 0.81, 0.12);
    stroke_round(cr, 0.07);
    polygon(cr, {{0.36, 0.16}, {0.84, 0.07}, {0.84, 0.21}, {0.36, 0.3}});
    cairo_fill(cr);
}

void share(cairo_t* cr) {
    cairo_move_to(cr, 0.7, 0.24);
    cairo_line_to(cr, 0.28, 0.5);
    cairo_line_to(cr, 0.7, 0.76);
    stroke_round(cr, 0.07);
    circle(cr, 0.7, 0.24, 0.13);
    circle(cr, 0.28, 0.5, 0.13);
    circle(cr, 0.7, 0.76, 0.13);
    cairo_fill(cr);
}

void settings(cairo_t* cr) {
    const int teeth = 8;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * kPi / (teeth * 4);
        // Four points per tooth, 11.25 degrees apart: the first two lie on the outer radius, the
        // next two on the inner one, so eight teeth take 32 points.
        double r = (i % 4 == 0 || i % 4 == 1) ? 0.4 : 0.3;
        cairo_line_to(cr, 0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
    }
    cairo_close_path(cr);
    circle(cr, 0.5, 0.5, 0.13);
    fill_with_holes(cr);
}

void profile(cairo_t* cr) {
    circle(cr, 0.5, 0.33, 0.18);
    cairo_fill(cr);
    cairo_move_to(cr, 0.14, 0.88);
    cairo_curve_to(cr, 0.14, 0.6, 0.3, 0.54, 0.5, 0.54);
    cairo_curve_to(cr, 0.7, 0.54, 0.86, 0.6, 0.86, 0.88);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void star(cairo_t* cr) {
    star_path(cr, 0.5, 0.53, 0.42, 0.18);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.05);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void rate(cairo_t* cr) {
    // A speech bubble with a star cut out of it.
    rounded_rect(cr, 0.1, 0.12, 0.8, 0.6, 0.14);
    star_path(cr, 0.5, 0.43, 0.2, 0.085);
    fill_with_holes(cr);
    // The tail overlaps the bubble between 0.68 and 0.72. In the even-odd fill above that strip
    // would become a hole, so it gets a fill of its own.
    polygon(cr, {{0.26, 0.68}, {0.46, 0.68}, {0.24, 0.9}});
    cairo_fill(cr);
}

void privacy(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.08);
    cairo_curve_to(cr, 0.62, 0.16, 0.76, 0.2, 0.86, 0.2);
    cairo_curve_to(cr, 0.86, 0.58, 0.72, 0.8, 0.5, 0.93);
    cairo_curve_to(cr, 0.28, 0.8, 0.14, 0.58, 0.14, 0.2);
    cairo_curve_to(cr, 0.24, 0.2, 0.38, 0.16, 0.5, 0.08);
    cairo_close_path(cr);
    circle(cr, 0.5, 0.42, 0.085);
    polygon(cr, {{0.46, 0.46}, {0.54, 0.46}, {0.58, 0.68}, {0.42, 0.68}});
    fill_with_holes(cr);
}

void more(cairo_t* cr) {
    // Four tiles of 0.32 with gaps of 0.08, which leaves a margin of 0.14 on each side.
    for (double y : {0.14, 0.54}) {
        for (double x : {0.14, 0.54}) rounded_rect(cr, x, y, 0.32, 0.32, 0.08);
    }
    cairo_fill(cr);
}

void quit(cairo_t* cr) {
    // Leaves about 74 degrees open at the top, 0.65 radians to each side, for the bar drawn next.
    cairo_arc(cr, 0.5, 0.54, 0.31, -kPi / 2 + 0.65, 3 * kPi / 2 - 0.65);
    stroke_round(cr, 0.1);
    cairo_move_to(cr, 0.5, 0.12);
    cairo_line_to(cr, 0.5, 0.5);
    stroke_round(cr, 0.1);
}

void back(cairo_t* cr) {
    polygon(cr, {{0.1, 0.5}, {0.48, 0.14}, {0.48, 0.36}, {0.88, 0.36}, {0.88, 0.64}, {0.48, 0.64}, {0.48, 0.86}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.06);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void play(cairo_t* cr) {
    polygon(cr, {{0.28, 0.16}, {0.84, 0.5}, {0.28, 0.84}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.1);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void wheel(cairo_t* cr) {
    circle(cr, 0.5, 0.54, 0.35);
    stroke_round(cr, 0.08);
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi turns the spokes by 22.5 degrees, so none points straight up at
        // the marker. They end at 0.33, inside the rim's stroke of 0.31 to 0.39, so no gap shows.
        double a = i * kPi / 4 + kPi / 8;
        cairo_move_to(cr, 0.5, 0.54);
        cairo_line_to(cr, 0.5 + 0.33 * std::cos(a), 0.54 + 0.33 * std::sin(a));
    }
    stroke_round(cr, 0.045);
    circle(cr, 0.5, 0.54, 0.08);
    cairo_fill(cr);
    polygon(cr, {{0.4, 0.04}, {0.6, 0.04}, {0.5, 0.22}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.04);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void gift(cairo_t* cr) {
    // Lid and box, split by the ribbon's gap; the bow's two loops on top.
    rounded_rect(cr, 0.1, 0.34, 0.35, 0.16, 0.03);
    rounded_rect(cr, 0.55, 0.34, 0.35, 0.16, 0.03);
    rounded_rect(cr, 0.16, 0.54, 0.29, 0.34, 0.03);
    rounded_rect(cr, 0.55, 0.54, 0.29, 0.34, 0.03);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.38, 0.22);
    cairo_rotate(cr, 0.5);
    cairo_scale(cr, 1.0, 0.6);
    circle(cr, 0, 0, 0.12);
    // Restored before the stroke, so the squashed loops get a line of even width.
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.62, 0.22);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1.0, 0.6);
    circle(cr, 0, 0, 0.12);
    cairo_restore(cr);
    stroke_round(cr, 0.06);
}

void video(cairo_t* cr) {
    rounded_rect(cr, 0.08, 0.26, 0.6, 0.48, 0.09);
    polygon(cr, {{0.29, 0.38}, {0.49, 0.5}, {0.29, 0.62}});
    fill_with_holes(cr);
    polygon(cr, {{0.72, 0.44}, {0.92, 0.3}, {0.92, 0.7}, {0.72, 0.56}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.04);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// A globe, for the choice of language: its outline, a meridian and three parallels.
void globe(cairo_t* cr) {
    circle(cr, 0.5, 0.5, 0.37);
    // Without a new sub-path the arc would be joined to the circle by a line.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_scale(cr, 0.15, 0.37);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_move_to(cr, 0.13, 0.5);
    cairo_line_to(cr, 0.87, 0.5);
    // The upper and lower parallels end at 0.2 and 0.8, within the outline's stroke, so their
    // round caps don't stick out.
    cairo_move_to(cr, 0.2, 0.31);
    cairo_line_to(cr, 0.8, 0.31);
    cairo_move_to(cr, 0.2, 0.69);
    cairo_line_to(cr, 0.8, 0.69);
    stroke_round(cr, 0.065);
}

// [SECTION] Coin, logo, particle

void draw_coin(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    circle(cr, 0.52, 0.54, 0.42);
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);
    circle(cr, 0.5, 0.5, 0.42);
    radial_gradient(cr, 0.38, 0.32, 0.6, hex(0xFFF1A8), 1, palette::kGoldDeep, 1);
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0x8A5A00));
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
    circle(cr, 0.5, 0.5, 0.31);
    set_rgb(cr, hex(0xB07A0A), 0.9);
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    star_path(cr, 0.5, 0.52, 0.2, 0.085);
    fill_and_outline(cr, hex(0xFFE066), hex(0xA06C00), 0.025);
    // Glint.
    star_path(cr, 0.3, 0.26, 0.09, 0.02, 4, 0);
    set_rgb(cr, palette::kWhite, 0.9);
    cairo_fill(cr);
}

void draw_logo(const engine::PictureLibrary& pictures, cairo_t* cr, int w, int h) {
    fit_box(cr, w, h, 1000, 500);
    // The die, tilted, behind the top right of the word.
    if (const auto* die = pictures.find("dice/5")) {
        cairo_save(cr);
        // Puts the origin at the die's centre, turns, then steps back half of 210, so the die
        // turns about its middle instead of a corner. The lookup happens at drawing time; without
        // that picture the logo is drawn with no die.
        cairo_translate(cr, 835, 115);
        cairo_rotate(cr, 0.28);
        cairo_translate(cr, -105, -105);
        (*die)(cr, 210, 210);
        cairo_restore(cr);
    }
    // "LUDO": gold letters with a dark outline and a lighter inner edge.
    centred_text_path(cr, "LUDO", 470, 190, 740, 250);
    // The stroke is centred on the letters' edge and the gold fill then covers its inner half, so
    // 17 of the 34 units show.
    set_rgb(cr, hex(0x2A1A5E));
    cairo_set_line_width(cr, 34);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 80, 0, 290);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.97, 0.7);
    cairo_pattern_add_color_stop_rgb(gold, 0.45, 1.0, 0.8, 0.2);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.86, 0.47, 0.05);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    // "ZORVANE" on a band in the four seat colours.
    const Colour order[] = {Colour::Red, Colour::Green, Colour::Yellow, Colour::Blue};
    rounded_rect(cr, 140, 345, 720, 120, 60);
    cairo_save(cr);
    // The clip cuts the four 180-wide stripes to the band's round ends. They cover 140 to 860, the
    // band's full width.
    cairo_clip_preserve(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 140 + i * 180, 345, 180, 120);
        set_rgb(cr, colour_rgb(order[i]));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    set_rgb(cr, hex(0x2A1A5E));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    centred_text(cr, "ZORVANE", 500, 405, 640, 86, palette::kWhite, hex(0x2A1A5E), 7);
}

// White throughout; the opacity alone falls, from 1 in the middle to 0.75 at 35 percent of the
// radius and 0 at the rim.
void draw_particle(cairo_t* cr, int w, int h) {
    fit_square(cr, w, h);
    circle(cr, 0.5, 0.5, 0.5);
    cairo_pattern_t* p = cairo_pattern_create_radial(0.5, 0.5, 0, 0.5, 0.5, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void register_icon_pictures(engine::PictureLibrary& pictures) {
    const std::pair<const char*, void (*)(cairo_t*)> glyphs[] = {
        {"home", home},   {"restart", restart}, {"close", close},     {"sound", sound}, {"music", music},
        {"share", share}, {"settings", settings}, {"profile", profile}, {"star", star},   {"rate", rate},
        {"privacy", privacy}, {"more", more},   {"quit", quit},       {"back", back},   {"play", play},
        {"wheel", wheel}, {"gift", gift},       {"video", video},   {"globe", globe},
    };
    for (auto [name, glyph] : glyphs) {
        add_picture(pictures, std::string("icon/") + name, [glyph](cairo_t* cr, int w, int h) { draw_icon(cr, w, h, glyph); });
    }
    add_picture(pictures, "icon/coin", draw_coin);
    // Holds a reference to the library, as the logo fetches the die from it. The library must
    // still exist at the same address when the logo is drawn.
    add_picture(pictures, "logo", [&pictures](cairo_t* cr, int w, int h) { draw_logo(pictures, cr, w, h); });
    add_picture(pictures, "particle", draw_particle);
}

}  // namespace art
