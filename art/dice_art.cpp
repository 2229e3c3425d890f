// The die: "dice/1".."dice/6" (faces seen straight on), "dice/tumble/0".."dice/tumble/5" (the
// die turned in the air, for the roll animation) and the halos behind it, "dicedeco/real" and
// "dicedeco/<COLOUR>".

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

// [SECTION] Faces

// Pip centres of each value on a face of unit size.
void pip_places(int value, std::array<std::pair<double, double>, 6>& out, int& count) {
    // Low, middle and high offsets on both axes. With y growing downward, (r, l) is the top right
    // pip and (l, r) the bottom left, so 2 and 3 run along that diagonal.
    const double l = 0.27, m = 0.5, r = 0.73;
    count = 0;
    auto put = [&](double x, double y) { out[count++] = {x, y}; };
    switch (value) {
        case 1: put(m, m); break;
        case 2: put(r, l); put(l, r); break;
        case 3: put(r, l); put(m, m); put(l, r); break;
        case 4: put(l, l); put(r, l); put(l, r); put(r, r); break;
        case 5: put(l, l); put(r, l); put(m, m); put(l, r); put(r, r); break;
        default: put(l, l); put(r, l); put(l, m); put(r, m); put(l, r); put(r, r); break;
    }
}

// Works in the unit square of the face, so the caller sets the transform first; under the tumble's
// skewed transform the round pips become ellipses.
void draw_pips(cairo_t* cr, int value) {
    std::array<std::pair<double, double>, 6> places;
    int count = 0;
    pip_places(value, places, count);
    bool single = value == 1;
    double radius = single ? 0.12 : 0.085;
    Rgb ink = single ? palette::kRed : palette::kInk;
    for (int i = 0; i < count; ++i) {
        auto [x, y] = places[i];
        circle(cr, x, y, radius);
        radial_gradient(cr, x - radius * 0.35, y - radius * 0.35, radius * 1.3, lighter(ink, 0.35), 1, darker(ink, 0.2), 1);
        cairo_fill(cr);
    }
}

// One face in its own unit square: the white top with a soft bevel, then the pips.
void draw_face_surface(cairo_t* cr, int value, double shade) {
    // The whole square is painted first, corners included, so neighbouring faces of the tumbling
    // cube meet without gaps outside the rounded top.
    cairo_rectangle(cr, 0, 0, 1, 1);
    set_rgb(cr, darker(hex(0xDCDCE6), shade));
    cairo_fill(cr);
    rounded_rect(cr, 0.06, 0.06, 0.88, 0.88, 0.22);
    vertical_gradient(cr, 0.06, 0.94, darker(palette::kWhite, shade), darker(hex(0xF0F0F5), shade));
    cairo_fill(cr);
    draw_pips(cr, value);
    if (shade > 0) {
        cairo_rectangle(cr, 0, 0, 1, 1);
        set_rgb(cr, palette::kShadow, shade * 0.5);
        cairo_fill(cr);
    }
}

// Paints from back to front: shadow, bevelled body with its outline, flat top, pips. The body ends
// at 0.91 across and 0.89 down, which leaves room in the unit square for the shadow, ending at
// 0.935 and 0.94.
void draw_face(cairo_t* cr, int value) {
    const double x = 0.09, y = 0.07, s = 0.82, r = 0.17;
    rounded_rect(cr, x + 0.025, y + 0.05, s, s, r);
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);
    rounded_rect(cr, x, y, s, s, r);
    vertical_gradient(cr, y, y + s, hex(0xE9E9F0), hex(0xB9B9C8));
    cairo_fill_preserve(cr);
    set_rgb(cr, darker(palette::kInk, 0.0), 0.9);
    cairo_set_line_width(cr, 0.025);
    cairo_stroke(cr);
    // The flat top of the face, a little inside the bevel.
    rounded_rect(cr, x + 0.04, y + 0.03, s - 0.08, s - 0.09, r * 0.8);
    vertical_gradient(cr, y, y + s, palette::kWhite, hex(0xEDEDF3));
    cairo_fill(cr);
    cairo_save(cr);
    // Maps the pips' unit square onto the flat top, which starts at (0.13, 0.10) and measures 0.74
    // by 0.73, so a centre pip lands at (0.5, 0.465).
    cairo_translate(cr, x + 0.04, y + 0.03);
    cairo_scale(cr, s - 0.08, s - 0.09);
    draw_pips(cr, value);
    cairo_restore(cr);
}

// [SECTION] Tumble frames: the cube turned in three dimensions and seen from the front. Under an
// orthographic view each face is a parallelogram, so it is drawn with an affine map of its square.

struct Vec3 {
    // Picture axes: x to the right, y down, z towards the viewer.
    double x, y, z;
};

// Turns about the x axis, then y, then z, with angles in radians. The order matters: swapping two
// turns gives another pose.
Vec3 rotate(Vec3 p, double ax, double ay, double az) {
    Vec3 a{p.x, p.y * std::cos(ax) - p.z * std::sin(ax), p.y * std::sin(ax) + p.z * std::cos(ax)};
    Vec3 b{a.x * std::cos(ay) + a.z * std::sin(ay), a.y, -a.x * std::sin(ay) + a.z * std::cos(ay)};
    return {b.x * std::cos(az) - b.y * std::sin(az), b.x * std::sin(az) + b.y * std::cos(az), b.z};
}

// Three pairs of opposite arcs, each pair further out, thinner and fainter. A frame turns them by
// 60 degrees, and as the arcs of a pair are half a turn apart, frame 3 shows the same lines as
// frame 0.
void draw_motion_lines(cairo_t* cr, int frame) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double start = frame * kPi / 3;
    for (int i = 0; i < 3; ++i) {
        double r = 0.41 + i * 0.03;
        cairo_arc(cr, 0.5, 0.5, r, start + i * 0.5, start + i * 0.5 + 1.2);
        set_rgb(cr, palette::kWhite, 0.85 - i * 0.2);
        cairo_set_line_width(cr, 0.03 - i * 0.007);
        cairo_stroke(cr);
        cairo_arc(cr, 0.5, 0.5, r, start + kPi + i * 0.5, start + kPi + i * 0.5 + 1.2);
        cairo_stroke(cr);
    }
}

void draw_tumble(cairo_t* cr, int frame) {
    draw_motion_lines(cr, frame);
    // Shadow on the ground.
    cairo_save(cr);
    cairo_translate(cr, 0.52, 0.9);
    cairo_scale(cr, 1.0, 0.2);
    circle(cr, 0, 0, 0.3);
    radial_gradient(cr, 0, 0, 0.3, palette::kShadow, 0.35, palette::kShadow, 0.0);
    cairo_fill(cr);
    cairo_restore(cr);

    // The fixed offsets keep frame 0 from being a plain front view: there the faces 1, 3 and 5 are
    // turned to the viewer.
    const double ax = 0.62 + frame * 0.93, ay = 0.48 + frame * 1.31, az = frame * 0.57;
    // n points out of the face; u and v run along the x and y axes of the face's picture.
    struct Face {
        Vec3 n, u, v;
        int value;
    };
    // Opposite faces add up to seven. u cross v equals n in each row, which keeps the pips from
    // being mirrored on a face seen from outside.
    const Face faces[] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 1},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 6},
                          {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 2}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 3}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 4}};
    const Vec3 light{-0.3, -0.45, 0.84};
    const double size = 0.245;  // half an edge, in picture units
    for (const Face& f : faces) {
        Vec3 n = rotate(f.n, ax, ay, az);
        // Skips faces turned away or almost edge-on. The faces left on a convex cube don't cover
        // one another, so no depth sort is needed, and the margin keeps the matrix below
        // invertible, which cairo requires.
        if (n.z <= 0.02) continue;
        Vec3 u = rotate(f.u, ax, ay, az), v = rotate(f.v, ax, ay, az);
        double lit = std::clamp(n.x * light.x + n.y * light.y + n.z * light.z, 0.0, 1.0);
        cairo_save(cr);
        cairo_matrix_t m;
        // Sends (0, 0) to the corner n - u - v and (1, 1) to n + u + v, scaled by size around the
        // centre (0.5, 0.5). The factor 2 is there because u and v reach from the middle of the
        // face to its edge.
        cairo_matrix_init(&m, 2 * size * u.x, 2 * size * u.y, 2 * size * v.x, 2 * size * v.y,
                          0.5 + size * (n.x - u.x - v.x), 0.5 + size * (n.y - u.y - v.y));
        cairo_transform(cr, &m);
        draw_face_surface(cr, f.value, (1 - lit) * 0.3);
        cairo_restore(cr);
        // The face's outline, in picture units so the line keeps its width.
        double cx = 0.5 + size * n.x, cy = 0.5 + size * n.y;
        polygon(cr, {{cx - size * (u.x + v.x), cy - size * (u.y + v.y)},
                     {cx + size * (u.x - v.x), cy + size * (u.y - v.y)},
                     {cx + size * (u.x + v.x), cy + size * (u.y + v.y)},
                     {cx - size * (u.x - v.x), cy - size * (u.y - v.y)}});
        set_rgb(cr, palette::kInk, 0.85);
        cairo_set_line_width(cr, 0.018);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

// [SECTION] Halos behind the die

void draw_halo(cairo_t* cr, Rgb c) {
    circle(cr, 0.5, 0.5, 0.5);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.5, 0.2, 0.5, 0.5, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, c.r, c.g, c.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Twelve soft rays.
    for (int i = 0; i < 12; ++i) {
        // A ray every 30 degrees, 0.18 radians wide. The arc joins itself to the centre by a line,
        // which makes a wedge; the wedges are filled together after the loop.
        double a = i * kPi / 6;
        cairo_move_to(cr, 0.5, 0.5);
        cairo_arc(cr, 0.5, 0.5, 0.48, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    radial_gradient(cr, 0.5, 0.5, 0.48, lighter(c, 0.6), 0.5, lighter(c, 0.6), 0.0);
    cairo_fill(cr);
    // Drawn last, since this box covers the bright middle where the rays meet.
    glossy_box(cr, 0.15, 0.15, 0.7, 0.7, 0.17, {lighter(c, 0.25), darker(c, 0.3), palette::kWhite, 0.025, 0.04});
}

}  // namespace

void register_dice_pictures(engine::PictureLibrary& pictures) {
    for (int value = 1; value <= 6; ++value) {
        // The lambda copies the loop variable, so the picture can be drawn after the loop has
        // ended.
        add_picture(pictures, "dice/" + std::to_string(value), [value](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_face(cr, value);
        });
    }
    for (int frame = 0; frame < 6; ++frame) {
        add_picture(pictures, "dice/tumble/" + std::to_string(frame), [frame](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_tumble(cr, frame);
        });
    }
    add_picture(pictures, "dicedeco/real", [](cairo_t* cr, int w, int h) {
        fit_square(cr, w, h);
        draw_halo(cr, palette::kPanelTop);
    });
    for (Colour c : kAllColours) {
        add_picture(pictures, std::string("dicedeco/") + colour_name(c), [c](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_halo(cr, colour_rgb(c));
        });
    }
}

}  // namespace art
