// The emoji of the matches' chat row ("emoji/0".."emoji/5"): round gold faces with one expression
// each, and "emoji/bubble", the speech bubble a sent emoji shows in ("emoji/bubble/up", its tail
// on top).

#include <functional>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"
#include "engine/gfx/resources.hpp"

namespace art {

namespace {

constexpr Rgb kFace = hex(0xFFCC3D);
constexpr Rgb kFaceEdge = hex(0xE09A12);
constexpr Rgb kMouth = hex(0x7A2318);

// Strokes the current path and uses it up, so the next shape starts from an empty path.
void stroke(cairo_t* cr, Rgb c, double width) {
    set_rgb(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void dot(cairo_t* cr, double x, double y, double r, Rgb c) {
    circle(cr, x, y, r);
    set_rgb(cr, c);
    cairo_fill(cr);
}

// An arc through the face; `smile` > 0 curves it down at the ends.
void curve(cairo_t* cr, double x0, double x1, double y, double smile, Rgb c, double width) {
    // Both control points are moved by smile, which shifts the middle of the curve by three
    // quarters of it. As y grows downward, the mouth in smile() with 0.14 hangs 0.105 below its
    // ends; a negative value arches upward.
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, y + smile, x0 + (x1 - x0) * 0.75, y + smile, x1, y);
    stroke(cr, c, width);
}

void smile(cairo_t* cr) {
    dot(cr, 0.36, 0.4, 0.055, palette::kInk);
    dot(cr, 0.64, 0.4, 0.055, palette::kInk);
    curve(cr, 0.3, 0.7, 0.6, 0.14, palette::kInk, 0.05);
}

void laugh(cairo_t* cr) {
    // Closed eyes: the negative bend lifts their middle.
    curve(cr, 0.28, 0.44, 0.42, -0.08, palette::kInk, 0.045);
    curve(cr, 0.56, 0.72, 0.42, -0.08, palette::kInk, 0.045);
    cairo_move_to(cr, 0.28, 0.56);
    cairo_curve_to(cr, 0.32, 0.82, 0.68, 0.82, 0.72, 0.56);
    cairo_close_path(cr);
    fill_and_outline(cr, kMouth, palette::kInk, 0.03);
}

void wink(cairo_t* cr) {
    dot(cr, 0.36, 0.4, 0.055, palette::kInk);
    curve(cr, 0.56, 0.72, 0.41, -0.05, palette::kInk, 0.045);
    curve(cr, 0.32, 0.68, 0.6, 0.12, palette::kInk, 0.05);
}

void surprised(cairo_t* cr) {
    dot(cr, 0.36, 0.38, 0.06, palette::kInk);
    dot(cr, 0.64, 0.38, 0.06, palette::kInk);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.66);
    cairo_scale(cr, 0.09, 0.12);
    circle(cr, 0, 0, 1);
    // Restored before the outline is drawn: the path keeps its oval shape, while the line gets an
    // even width.
    cairo_restore(cr);
    fill_and_outline(cr, kMouth, palette::kInk, 0.025);
}

void angry(cairo_t* cr) {
    dot(cr, 0.36, 0.44, 0.05, palette::kInk);
    dot(cr, 0.64, 0.44, 0.05, palette::kInk);
    // Two brows in one path, their inner ends lower than the outer ones.
    cairo_move_to(cr, 0.26, 0.3);
    cairo_line_to(cr, 0.44, 0.37);
    cairo_move_to(cr, 0.74, 0.3);
    cairo_line_to(cr, 0.56, 0.37);
    stroke(cr, palette::kInk, 0.045);
    curve(cr, 0.34, 0.66, 0.7, -0.1, palette::kInk, 0.05);
}

void cool(cairo_t* cr) {
    rounded_rect(cr, 0.2, 0.33, 0.26, 0.15, 0.05);
    rounded_rect(cr, 0.54, 0.33, 0.26, 0.15, 0.05);
    set_rgb(cr, palette::kInk);
    cairo_fill(cr);
    cairo_move_to(cr, 0.46, 0.37);
    cairo_line_to(cr, 0.54, 0.37);
    stroke(cr, palette::kInk, 0.03);
    curve(cr, 0.36, 0.66, 0.62, 0.08, palette::kInk, 0.045);
}

// The expression is drawn last, in the unit square set up here, so its coordinates are relative to
// a face centred at (0.5, 0.5) with radius 0.42.
void face(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& expression) {
    fit_square(cr, w, h);
    circle(cr, 0.5, 0.53, 0.42);
    set_rgb(cr, palette::kShadow, 0.25);
    cairo_fill(cr);
    circle(cr, 0.5, 0.5, 0.42);
    radial_gradient(cr, 0.42, 0.38, 0.5, lighter(kFace, 0.35), 1, kFace, 1);
    cairo_fill_preserve(cr);
    set_rgb(cr, kFaceEdge);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    expression(cr);
}

void bubble(cairo_t* cr, int w, int h) {
    fit_box(cr, w, h, 1.2, 1.0);
    rounded_rect(cr, 0.04, 0.04, 1.12, 0.76, 0.2);
    // The tail overlaps the body from 0.7 to 0.8 and is wound the same way, so one fill covers
    // both and the overlap is no denser at opacity 0.95.
    polygon(cr, {{0.2, 0.7}, {0.42, 0.7}, {0.14, 0.96}});
    set_rgb(cr, palette::kWhite, 0.95);
    cairo_fill(cr);
}

// The same bubble with its tail on top, for a place below what spoke.
void bubble_up(cairo_t* cr, int w, int h) {
    fit_box(cr, w, h, 1.2, 1.0);
    rounded_rect(cr, 0.04, 0.2, 1.12, 0.76, 0.2);
    polygon(cr, {{0.42, 0.3}, {0.2, 0.3}, {0.14, 0.04}});  // wound as the rectangle is, so they add up
    set_rgb(cr, palette::kWhite, 0.95);
    cairo_fill(cr);
}

}  // namespace

void register_emoji_pictures(engine::PictureLibrary& pictures) {
    // The position in this list is the number in the picture's name: smile is emoji/0, cool is
    // emoji/5. Reordering changes which face a number shows.
    const std::function<void(cairo_t*)> expressions[] = {smile, laugh, wink, surprised, angry, cool};
    int n = 0;
    // Each lambda holds its own copy of the function, as the list is gone once this function
    // returns.
    for (const auto& e : expressions)
        add_picture(pictures, "emoji/" + std::to_string(n++), [e](cairo_t* cr, int w, int h) { face(cr, w, h, e); });
    add_picture(pictures, "emoji/bubble", bubble);
    add_picture(pictures, "emoji/bubble/up", bubble_up);
}

}  // namespace art
