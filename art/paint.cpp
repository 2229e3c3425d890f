/*
 * Provides the cairo drawing helpers from which pictures are composed. A registered picture is
 * wrapped so that it starts with an empty path and gives back the graphics state; it can then
 * choose a small coordinate system, add shapes, set a colour or gradient as the source, and fill
 * or stroke. Shape functions leave the path for the caller to paint, so the order of these calls
 * matters. Larger pieces such as the glossy box and the outlined text paint themselves and use up
 * the path.
 */
#include "art/paint.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/resources.hpp"

namespace art {

void add_picture(engine::PictureLibrary& pictures, const std::string& name,
                 std::function<void(cairo_t*, int w, int h)> draw) {
    pictures.add(name, [draw = std::move(draw)](cairo_t* cr, int w, int h) {
        // An empty size would make the scale zero, which cairo rejects as an invalid matrix.
        if (w <= 0 || h <= 0) return;
        cairo_save(cr);
        // cairo_save does not cover the path, so one left by the caller has to be dropped here.
        cairo_new_path(cr);
        draw(cr, w, h);
        cairo_restore(cr);
    });
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void set_rgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void fit_square(cairo_t* cr, int w, int h) { fit_box(cr, w, h, 1.0, 1.0); }

void fit_box(cairo_t* cr, int w, int h, double dw, double dh) {
    // The smaller ratio fits the whole box without distortion, and the rest is split evenly. A
    // unit square in 200 x 100 pixels gets scale 100 and starts at x = 50.
    double s = std::min(w / dw, h / dh);
    cairo_translate(cr, (w - dw * s) / 2, (h - dh * s) / 2);
    cairo_scale(cr, s, s);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: 0.2 on a height of
    // 0.1 becomes 0.05.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    // Stops cairo_arc from drawing a line from the last point of an earlier shape.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        // turn is the direction of the first outer point, 0 being right and -pi/2 up. Five points
        // give a corner every 36 degrees, outer and inner in turn.
        double a = turn + i * kPi / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    cairo_new_sub_path(cr);
    for (auto [x, y] : points) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

void vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context keeps its own reference, so the pattern can be released here.
    cairo_pattern_destroy(p);
}

void radial_gradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, double inner_alpha, Rgb outer,
                     double outer_alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner_alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer_alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void vignette(cairo_t* cr, int w, int h, double strength) {
    // Each band: its rectangle, and its fade from the edge (dark) inwards (clear).
    struct Band {
        double x, y, bw, bh, x0, y0, x1, y1;
    };
    // The bands overlap in the corners, where their darkness compounds: strength 0.5 gives 0.75 at
    // the very corner.
    const double side = w * 0.3, cap = h * 0.35;
    const Band bands[] = {{0, 0, double(w), cap, 0, 0, 0, cap},
                          {0, h - cap, double(w), cap, 0, double(h), 0, h - cap},
                          {0, 0, side, double(h), 0, 0, side, 0},
                          {w - side, 0, side, double(h), double(w), 0, w - side, 0}};
    for (const Band& b : bands) {
        cairo_pattern_t* p = cairo_pattern_create_linear(b.x0, b.y0, b.x1, b.y1);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, strength);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_rectangle(cr, b.x, b.y, b.bw, b.bh);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void fill_and_outline(cairo_t* cr, Rgb fill, Rgb outline, double width) {
    set_rgb(cr, fill);
    cairo_fill_preserve(cr);
    set_rgb(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void glossy_box(cairo_t* cr, double x, double y, double w, double h, double r, const BoxLook& look) {
    // Shadow: a few widening, fading copies below the box.
    double drop = h * look.shadow;
    // Widest copy first. Where the three overlap, opacity 0.10 each adds up to about 0.27, so the
    // shadow is densest in the middle and softens outwards.
    for (int i = 3; i >= 1; --i) {
        double grow = drop * 0.35 * i;
        rounded_rect(cr, x - grow / 2, y + drop - grow / 2, w + grow, h + grow, r + grow / 2);
        set_rgb(cr, palette::kShadow, 0.10);
        cairo_fill(cr);
    }
    rounded_rect(cr, x, y, w, h, r);
    vertical_gradient(cr, y, y + h, look.top, look.bottom);
    cairo_fill(cr);
    // Sheen over the upper half.
    double inset = look.trim_width * 1.5;
    rounded_rect(cr, x + inset, y + inset, w - 2 * inset, h * 0.48, std::max(0.0, r - inset));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, look.sheen_top);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, look.sheen_edge);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (look.trim_width > 0) {
        double t = look.trim_width;
        // Moved in by half the trim width, so the line stays wholly inside the box.
        rounded_rect(cr, x + t / 2, y + t / 2, w - t, h - t, std::max(0.0, r - t / 2));
        set_rgb(cr, look.trim);
        cairo_set_line_width(cr, t);
        cairo_stroke(cr);
    }
}

double centred_text_path(cairo_t* cr, const std::string& text, double cx, double cy, double max_w, double max_h) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = max_h;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.width > max_w && ext.width > 0) {
        // Text width grows in step with the font size, so one division is enough: 800 wide at size
        // 100 with 400 allowed gives size 50. It is measured again because the centring below
        // needs the extents at the new size.
        size *= max_w / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // Centred on the height of capital letters, so texts of different shapes sit alike.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy + size * 0.36);
    cairo_text_path(cr, text.c_str());
    return size;
}

double centred_text(cairo_t* cr, const std::string& text, double cx, double cy, double max_w, double max_h, Rgb fill,
                    Rgb outline, double outline_width) {
    // Leaves room for the outline on both sides. It is stroked at twice its width because the fill
    // covers the inner half.
    double size = centred_text_path(cr, text, cx, cy, max_w - 2 * outline_width, max_h);
    if (outline_width > 0) {
        set_rgb(cr, outline);
        cairo_set_line_width(cr, outline_width * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set_rgb(cr, fill);
    cairo_fill(cr);
    return size;
}

double PatternRandom::next() {
    // A zero state would stay zero through the shifts and xors, so it becomes 1. From state 1 the
    // steps give 270369; 270369 >> 8 is 1056, which divided by 2^24 gives about 0.00006.
    if (m_state == 0) m_state = 1;
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state >> 8) / 16777216.0;
}

}  // namespace art
