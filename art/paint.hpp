#pragma once
// Small drawing helpers shared by the picture files: colour mixing, paths (rounded boxes, stars,
// polygons), gradients, fitted text and the glossy panel look. Everything takes a cairo context in
// whatever coordinates the caller has set up.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "art/palette.hpp"
#include "engine/gfx/resources.hpp"

namespace art {

// Registers a picture in `pictures`, its drawing wrapped in save / restore and skipped for an empty
// area.
void add_picture(engine::PictureLibrary& pictures, const std::string& name,
                 std::function<void(cairo_t*, int w, int h)> draw);

Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, palette::kWhite, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, palette::kShadow, t); }
void set_rgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// Maps the unit square [0, 1] x [0, 1] onto the largest square centred in a w x h area.
void fit_square(cairo_t* cr, int w, int h);
// Maps a design box of dw x dh units onto the largest box of that shape centred in w x h.
void fit_box(cairo_t* cr, int w, int h, double dw, double dh);

// Paths (each starts a new sub-path; the caller fills or strokes).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
               double turn = -1.5707963267948966);
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);

// Sources.
void vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void radial_gradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, double inner_alpha, Rgb outer,
                     double outer_alpha);

// Darkens the edges of a w x h area (four linear fades, far cheaper than a full-area radial one).
void vignette(cairo_t* cr, int w, int h, double strength);

// Fills the current path with `fill` and strokes it with `outline` (the path is consumed).
void fill_and_outline(cairo_t* cr, Rgb fill, Rgb outline, double width);

// A glossy rounded box: a soft shadow below, a top-to-bottom gradient, a light sheen over the top
// half and a trim line. The box is x, y, w, h with corner radius r.
struct BoxLook {
    Rgb top, bottom, trim;
    double trim_width;
    double shadow = 0.06;  // shadow offset as a fraction of the box's height
    // The sheen's strength at the top and at its lower edge: a button's ends in a glint line, a
    // panel's fades out, so no band crosses what the panel holds.
    double sheen_top = 0.38, sheen_edge = 0.04;
};
void glossy_box(cairo_t* cr, double x, double y, double w, double h, double r, const BoxLook& look);

// Adds the path of bold text centred on (cx, cy), shrunk to fit max_w x max_h; returns the size.
double centred_text_path(cairo_t* cr, const std::string& text, double cx, double cy, double max_w, double max_h);
// Bold text centred on (cx, cy), shrunk until it fits in max_w x max_h; with an outline when
// outline_width > 0. Returns the font size used.
double centred_text(cairo_t* cr, const std::string& text, double cx, double cy, double max_w, double max_h, Rgb fill,
                    Rgb outline = palette::kInk, double outline_width = 0.0);

// A small deterministic generator for patterns, so pictures are the same on every run.
class PatternRandom {
public:
    explicit PatternRandom(uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    double next();  // in [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t m_state;
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace art
