// "token/<COLOUR>": a glossy disc in the seat's colour with a white sign that differs per colour
// (YELLOW star, GREEN triangle, RED ring, BLUE diamond), so the seats can be told apart without
// their colours. "marker": the bright ring shown round a token that may move.

#include <cmath>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

constexpr double kCx = 0.5, kCy = 0.47, kRadius = 0.42;

void draw_sign(cairo_t* cr, Colour colour) {
    set_rgb(cr, palette::kWhite);
    switch (colour) {
        case Colour::Yellow:
            star_path(cr, kCx, kCy, 0.2, 0.085);
            cairo_fill(cr);
            break;
        case Colour::Green:
            polygon(cr, {{kCx, kCy - 0.19}, {kCx + 0.18, kCy + 0.13}, {kCx - 0.18, kCy + 0.13}});
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 0.04);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        case Colour::Red:
            circle(cr, kCx, kCy, 0.135);
            cairo_set_line_width(cr, 0.07);
            cairo_stroke(cr);
            break;
        case Colour::Blue:
            polygon(cr, {{kCx, kCy - 0.2}, {kCx + 0.2, kCy}, {kCx, kCy + 0.2}, {kCx - 0.2, kCy}});
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 0.03);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
    }
}

void draw_token(cairo_t* cr, Colour colour) {
    Rgb c = colour_rgb(colour);
    // Shadow on the board.
    cairo_save(cr);
    cairo_translate(cr, kCx + 0.02, kCy + 0.07);
    cairo_scale(cr, 1.0, 0.9);
    circle(cr, 0, 0, kRadius + 0.02);
    radial_gradient(cr, 0, 0, kRadius + 0.03, palette::kShadow, 0.45, palette::kShadow, 0.0);
    cairo_fill(cr);
    cairo_restore(cr);

    // Body with its dark outline.
    circle(cr, kCx, kCy, kRadius);
    cairo_pattern_t* body = cairo_pattern_create_radial(kCx - 0.12, kCy - 0.14, 0.02, kCx, kCy, kRadius);
    Rgb hi = lighter(c, 0.45), lo = darker(c, 0.28);
    cairo_pattern_add_color_stop_rgb(body, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(body, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    set_rgb(cr, palette::kInk);
    cairo_set_line_width(cr, palette::kOutline);
    cairo_stroke(cr);

    // A raised inner face with a white rim.
    circle(cr, kCx, kCy, 0.29);
    vertical_gradient(cr, kCy - 0.29, kCy + 0.29, darker(c, 0.22), lighter(c, 0.12));
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kWhite, 0.85);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);

    draw_sign(cr, colour);

    // Sheen.
    cairo_save(cr);
    cairo_translate(cr, kCx - 0.1, kCy - 0.2);
    cairo_scale(cr, 1.0, 0.55);
    circle(cr, 0, 0, 0.2);
    radial_gradient(cr, 0, 0, 0.2, palette::kWhite, 0.55, palette::kWhite, 0.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_marker(cairo_t* cr) {
    // Glow, then a white ring with a gold core.
    circle(cr, 0.5, 0.5, 0.5);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.5, 0.3, 0.5, 0.5, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 0.93, 0.55, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0.0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    circle(cr, 0.5, 0.5, 0.4);
    set_rgb(cr, palette::kWhite);
    cairo_set_line_width(cr, 0.075);
    cairo_stroke(cr);
    circle(cr, 0.5, 0.5, 0.4);
    set_rgb(cr, palette::kGold);
    cairo_set_line_width(cr, 0.032);
    cairo_stroke(cr);
    // Four sparkles round the ring.
    for (int i = 0; i < 4; ++i) {
        double a = kPi / 4 + i * kPi / 2;
        star_path(cr, 0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a), 0.075, 0.022, 4, 0);
        set_rgb(cr, palette::kWhite);
        cairo_fill(cr);
    }
}

}  // namespace

void register_token_pictures(engine::PictureLibrary& pictures) {
    for (Colour c : kAllColours) {
        add_picture(pictures, std::string("token/") + colour_name(c), [c](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_token(cr, c);
        });
    }
    add_picture(pictures, "marker", [](cairo_t* cr, int w, int h) {
        fit_square(cr, w, h);
        draw_marker(cr);
    });
}

}  // namespace art
