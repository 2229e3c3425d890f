// Faces in circles: the player's avatars "avatar/0".."avatar/7", chosen by hand, and the online
// opponents' pictures "Pics/11".."Pics/30", whose features are picked from the picture number so
// that each number always shows the same person and no two numbers show the same one.
//
// [SECTION] Features   [SECTION] Face   [SECTION] Who is who

#include <cmath>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

// opponent() casts remainders to these four enums, so the order of the values decides how a
// numbered opponent looks, and their counts (8, 8, 3 and 3) must match the divisors used there.
enum class Hair { Short, Long, Curly, Bun, Spiky, Bald, SidePart, Ponytail };
enum class Extra { None, Glasses, Sunglasses, Cap, Headband, Earrings, Beard, Headphones };
enum class Eyes { Round, Happy, Wink };
enum class Mouth { Smile, Grin, Small };

// All a portrait needs, in the field order that the table in avatar() fills by position. Lengths
// are fractions of the picture's side, with y running down.
struct Face {
    Rgb backdrop;
    Rgb skin;
    Rgb hair_colour;
    Hair hair;
    double width;  // half-width of the head; the height is fixed
    Rgb shirt;
    Extra extra;
    // Used by Glasses, Cap, Headband and Headphones. A beard takes the hair colour, and sunglasses
    // and earrings have fixed colours, so those faces may leave it empty.
    Rgb extra_colour;
    Eyes eyes;
    Mouth mouth;
};

// Centre and half-height of the head that the features are placed from: it reaches from y 0.225 to
// 0.695.
constexpr double kHeadX = 0.5, kHeadY = 0.46, kHeadRy = 0.235;

// [SECTION] Features

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0) {
    // Only adds to the path; the caller fills or clips. Cairo keeps the path through a restore but
    // drops the scaling, so a later line width is not stretched. Neither radius may be 0, since
    // cairo rejects a scale that cannot be inverted.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

// Strokes in the colour already set and uses up the path. The round caps and joins stay set on the
// context until a restore of the caller's undoes them.
void stroke_round(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void draw_backdrop(cairo_t* cr, Rgb c) {
    circle(cr, 0.5, 0.5, 0.48);
    // The gradient's centre lies up and to the left of the disc's, so the light seems to fall from
    // there.
    radial_gradient(cr, 0.4, 0.3, 0.7, lighter(c, 0.35), 1, darker(c, 0.2), 1);
    cairo_fill(cr);
}

void draw_body(cairo_t* cr, const Face& f) {
    // The neck runs from y 0.61 to 0.77. Its upper end vanishes under the head, which is drawn
    // later and ends at 0.695, and its lower end under the shirt.
    cairo_rectangle(cr, kHeadX - 0.07, kHeadY + 0.15, 0.14, 0.16);
    set_rgb(cr, darker(f.skin, 0.12));
    cairo_fill(cr);
    // The shoulders are the top of an ellipse centred below the picture, starting at y 0.72;
    // draw_face()'s round clip cuts off the rest.
    ellipse(cr, 0.5, 1.02, 0.36, 0.3);
    vertical_gradient(cr, 0.72, 1.0, lighter(f.shirt, 0.15), darker(f.shirt, 0.2));
    cairo_fill(cr);
    // Collar.
    polygon(cr, {{0.43, 0.73}, {0.5, 0.81}, {0.57, 0.73}});
    // The same tone as the neck, so the triangle looks like skin in an open collar.
    set_rgb(cr, darker(f.skin, 0.12));
    cairo_fill(cr);
}

// Hair that falls behind the head.
void draw_back_hair(cairo_t* cr, const Face& f) {
    set_rgb(cr, f.hair_colour);
    switch (f.hair) {
        case Hair::Long:
            rounded_rect(cr, kHeadX - f.width - 0.05, kHeadY - 0.2, 2 * f.width + 0.1, 0.42, 0.1);
            cairo_fill(cr);
            break;
        case Hair::Ponytail:
            ellipse(cr, kHeadX + f.width + 0.05, kHeadY + 0.02, 0.07, 0.15, -0.4);
            cairo_fill(cr);
            break;
        case Hair::Curly:
            for (int i = 0; i < 9; ++i) {
                // With y down, angles from 0.95 to 2.07 pi lead from the left ear over the top to
                // the right one. The curls lie closer together than their 0.15 diameter, so they
                // join into one mass.
                double a = kPi * (0.95 + i * 0.14);
                circle(cr, kHeadX + (f.width + 0.04) * std::cos(a), kHeadY - 0.02 + (kHeadRy + 0.03) * std::sin(a), 0.075);
            }
            cairo_fill(cr);
            break;
        case Hair::Bun:
            // The bun spans y 0.095 to 0.275, so its lower part hides behind the head, whose top
            // is at 0.225.
            circle(cr, kHeadX, kHeadY - kHeadRy - 0.04, 0.09);
            cairo_fill(cr);
            break;
        // The other styles show nothing behind the head.
        default: break;
    }
}

void draw_head(cairo_t* cr, const Face& f) {
    // Ears, then the face.
    for (double side : {-1.0, 1.0}) ellipse(cr, kHeadX + side * f.width, kHeadY + 0.02, 0.045, 0.06);
    set_rgb(cr, darker(f.skin, 0.06));
    cairo_fill(cr);
    ellipse(cr, kHeadX, kHeadY, f.width, kHeadRy);
    radial_gradient(cr, kHeadX - 0.06, kHeadY - 0.08, 0.3, lighter(f.skin, 0.12), 1, darker(f.skin, 0.08), 1);
    cairo_fill(cr);
}

// The hair over the top of the head.
void draw_front_hair(cairo_t* cr, const Face& f) {
    // Bald leaves two patches above the ears and returns before the cap of hair and the fringe are
    // drawn.
    if (f.hair == Hair::Bald) {
        set_rgb(cr, f.hair_colour);
        for (double side : {-1.0, 1.0}) ellipse(cr, kHeadX + side * (f.width - 0.02), kHeadY - 0.06, 0.035, 0.07);
        cairo_fill(cr);
        return;
    }
    // The cap of hair is an ellipse a little larger than the head, cut off at the hairline (y
    // 0.37, or 0.35 for a side parting). Without the clip it would cover the face.
    cairo_save(cr);
    double line = f.hair == Hair::SidePart ? kHeadY - 0.11 : kHeadY - 0.09;
    cairo_rectangle(cr, 0, 0, 1, line);
    cairo_clip(cr);
    ellipse(cr, kHeadX, kHeadY - 0.02, f.width + 0.025, kHeadRy + 0.03);
    set_rgb(cr, f.hair_colour);
    cairo_fill(cr);
    cairo_restore(cr);
    // The restore also brought back the colour from before the save, so the hair colour is set
    // again for the fringe.
    set_rgb(cr, f.hair_colour);
    switch (f.hair) {
        case Hair::SidePart:
            ellipse(cr, kHeadX - 0.07, kHeadY - 0.12, f.width * 0.75, 0.075, 0.35);
            cairo_fill(cr);
            break;
        case Hair::Spiky:
            for (int i = 0; i < 5; ++i) {
                // Spreads five spikes evenly across the head: for a width of 0.21 they stand at x
                // 0.32, 0.41, 0.50, 0.59 and 0.68. Each is 0.1 wide at its base, so neighbours
                // overlap without gaps.
                double x = kHeadX - f.width + 0.03 + i * (2 * f.width - 0.06) / 4;
                polygon(cr, {{x - 0.05, kHeadY - 0.17}, {x + 0.015, kHeadY - kHeadRy - 0.1}, {x + 0.05, kHeadY - 0.17}});
            }
            cairo_fill(cr);
            break;
        case Hair::Long:
        case Hair::Ponytail:
            ellipse(cr, kHeadX + 0.06, kHeadY - 0.13, f.width * 0.8, 0.07, -0.2);
            cairo_fill(cr);
            break;
        case Hair::Curly:
            for (int i = 0; i < 5; ++i) circle(cr, kHeadX - 0.14 + i * 0.07, kHeadY - 0.15, 0.05);
            cairo_fill(cr);
            break;
        // Reached by Short and Bun, as Bald has already returned.
        default:
            // A short fringe.
            for (int i = 0; i < 3; ++i) ellipse(cr, kHeadX - 0.09 + i * 0.09, kHeadY - 0.125, 0.065, 0.04, 0.3);
            cairo_fill(cr);
            break;
    }
}

void draw_features(cairo_t* cr, const Face& f) {
    // Eyes, brows and cheeks are spaced by the head's width, so they move apart on a broader face;
    // draw_extra() repeats both values to put glasses over the eyes.
    const double ey = kHeadY + 0.0, dx = f.width * 0.42;
    Rgb ink = darker(f.skin, 0.75);
    // Brows.
    set_rgb(cr, darker(f.hair_colour, 0.2));
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, kHeadX + side * (dx - 0.035), ey - 0.065);
        cairo_line_to(cr, kHeadX + side * (dx + 0.035), ey - 0.075);
    }
    stroke_round(cr, 0.018);
    // Eyes.
    set_rgb(cr, ink);
    for (double side : {-1.0, 1.0}) {
        // A wink shuts the eye on the picture's right.
        bool shut = f.eyes == Eyes::Happy || (f.eyes == Eyes::Wink && side > 0);
        if (shut) {
            // From 1.1 to 1.9 pi the arc passes over the top, since y runs down, and gives the
            // arched line of a closed eye.
            cairo_arc(cr, kHeadX + side * dx, ey + 0.01, 0.028, kPi * 1.1, kPi * 1.9);
            stroke_round(cr, 0.018);
        } else {
            ellipse(cr, kHeadX + side * dx, ey, 0.026, 0.033);
            set_rgb(cr, ink);
            cairo_fill(cr);
            circle(cr, kHeadX + side * dx + 0.009, ey - 0.012, 0.009);
            set_rgb(cr, palette::kWhite);
            cairo_fill(cr);
            // The glint left white as the colour. A winking face strokes its shut eye next without
            // setting a colour, so the ink must be back by then.
            set_rgb(cr, ink);
        }
    }
    // Cheeks and nose.
    for (double side : {-1.0, 1.0}) circle(cr, kHeadX + side * (dx + 0.03), ey + 0.075, 0.03);
    set_rgb(cr, hex(0xFF6F7F), 0.3);
    cairo_fill(cr);
    cairo_arc(cr, kHeadX, ey + 0.05, 0.02, kPi * 0.15, kPi * 0.85);
    set_rgb(cr, darker(f.skin, 0.3));
    stroke_round(cr, 0.014);
    // Mouth.
    double my = ey + 0.11;
    switch (f.mouth) {
        case Mouth::Smile:
            cairo_arc(cr, kHeadX, my - 0.03, 0.06, kPi * 0.2, kPi * 0.8);
            set_rgb(cr, ink);
            stroke_round(cr, 0.018);
            break;
        case Mouth::Grin:
            cairo_move_to(cr, kHeadX - 0.065, my - 0.01);
            // The negative direction goes from pi down to 0 through the lower half, so the mouth
            // hangs below its straight edge. cairo_arc with the same angles would bulge upwards.
            cairo_arc_negative(cr, kHeadX, my - 0.01, 0.065, kPi, 0);
            cairo_close_path(cr);
            set_rgb(cr, hex(0x7A1F2B));
            cairo_fill(cr);
            cairo_rectangle(cr, kHeadX - 0.05, my - 0.01, 0.1, 0.018);
            set_rgb(cr, palette::kWhite);
            cairo_fill(cr);
            break;
        case Mouth::Small:
            cairo_arc(cr, kHeadX, my - 0.02, 0.03, kPi * 0.2, kPi * 0.8);
            set_rgb(cr, ink);
            stroke_round(cr, 0.016);
            break;
    }
}

// Drawn last, so that what is worn lies over the hair and the features.
void draw_extra(cairo_t* cr, const Face& f) {
    const double ey = kHeadY, dx = f.width * 0.42;
    Rgb c = f.extra_colour;
    switch (f.extra) {
        case Extra::None: break;
        case Extra::Glasses:
            for (double side : {-1.0, 1.0}) circle(cr, kHeadX + side * dx, ey, 0.05);
            // The bridge joins the inner rims: for a width of 0.2 the lenses centre on x 0.416 and
            // 0.584, and the line runs from 0.466 to 0.534.
            cairo_move_to(cr, kHeadX - dx + 0.05, ey);
            cairo_line_to(cr, kHeadX + dx - 0.05, ey);
            set_rgb(cr, c);
            stroke_round(cr, 0.016);
            break;
        case Extra::Sunglasses:
            for (double side : {-1.0, 1.0}) rounded_rect(cr, kHeadX + side * dx - 0.055, ey - 0.035, 0.11, 0.07, 0.025);
            set_rgb(cr, hex(0x1A1A22));
            cairo_fill(cr);
            cairo_move_to(cr, kHeadX - dx + 0.05, ey - 0.02);
            cairo_line_to(cr, kHeadX + dx - 0.05, ey - 0.02);
            stroke_round(cr, 0.016);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, kHeadX + side * dx - 0.03, ey - 0.02);
                cairo_line_to(cr, kHeadX + side * dx - 0.005, ey - 0.02);
            }
            set_rgb(cr, palette::kWhite, 0.5);
            stroke_round(cr, 0.01);
            break;
        case Extra::Cap:
            cairo_save(cr);
            // The crown is an ellipse cut off at y 0.36. The brim is drawn after the restore
            // because it reaches below that line.
            cairo_rectangle(cr, 0, 0, 1, kHeadY - 0.1);
            cairo_clip(cr);
            ellipse(cr, kHeadX, kHeadY - 0.06, f.width + 0.03, kHeadRy + 0.04);
            vertical_gradient(cr, 0.15, 0.36, lighter(c, 0.2), darker(c, 0.15));
            cairo_fill(cr);
            cairo_restore(cr);
            ellipse(cr, kHeadX + 0.1, kHeadY - 0.1, f.width * 0.85, 0.03);
            set_rgb(cr, darker(c, 0.25));
            cairo_fill(cr);
            circle(cr, kHeadX, kHeadY - kHeadRy - 0.06, 0.02);
            set_rgb(cr, lighter(c, 0.3));
            cairo_fill(cr);
            break;
        case Extra::Headband:
            // Clipping to an outline just larger than the head lets a plain full-width bar end at
            // the head's sides.
            cairo_save(cr);
            ellipse(cr, kHeadX, kHeadY, f.width + 0.01, kHeadRy + 0.01);
            cairo_clip(cr);
            cairo_rectangle(cr, 0, kHeadY - 0.145, 1, 0.045);
            set_rgb(cr, c);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        case Extra::Earrings:
            for (double side : {-1.0, 1.0}) circle(cr, kHeadX + side * f.width, kHeadY + 0.09, 0.022);
            set_rgb(cr, palette::kGold);
            cairo_fill(cr);
            break;
        case Extra::Beard:
            cairo_move_to(cr, kHeadX - f.width + 0.01, kHeadY + 0.02);
            cairo_curve_to(cr, kHeadX - f.width + 0.02, kHeadY + 0.3, kHeadX + f.width - 0.02, kHeadY + 0.3,
                           kHeadX + f.width - 0.01, kHeadY + 0.02);
            cairo_curve_to(cr, kHeadX + 0.1, kHeadY + 0.1, kHeadX - 0.1, kHeadY + 0.1, kHeadX - f.width + 0.01,
                           kHeadY + 0.02);
            set_rgb(cr, f.hair_colour);
            cairo_fill(cr);
            break;
        case Extra::Headphones:
            // The band arches over the head first, then the ear cups cover its two ends.
            cairo_arc(cr, kHeadX, kHeadY - 0.02, f.width + 0.04, kPi * 1.05, kPi * 1.95);
            set_rgb(cr, c);
            stroke_round(cr, 0.03);
            for (double side : {-1.0, 1.0}) rounded_rect(cr, kHeadX + side * (f.width + 0.02) - 0.035, kHeadY - 0.04, 0.07, 0.11, 0.03);
            set_rgb(cr, darker(c, 0.2));
            cairo_fill(cr);
            break;
    }
}

// [SECTION] Face

void draw_face(cairo_t* cr, const Face& f) {
    draw_backdrop(cr, f.backdrop);
    // Clips hair and shoulders to the backdrop's disc. The layers go from back to front, so their
    // order decides what hides what.
    cairo_save(cr);
    circle(cr, 0.5, 0.5, 0.48);
    cairo_clip(cr);
    draw_back_hair(cr, f);
    draw_body(cr, f);
    draw_head(cr, f);
    draw_front_hair(cr, f);
    draw_features(cr, f);
    draw_extra(cr, f);
    // The clip must go before the rim is stroked: the rim reaches from radius 0.46 to 0.49, and
    // the clip at 0.48 would shave its outer edge. The rim in turn covers the edge where the
    // layers were cut.
    cairo_restore(cr);
    circle(cr, 0.5, 0.5, 0.475);
    set_rgb(cr, palette::kWhite);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
}

// [SECTION] Who is who

const Rgb kSkins[] = {hex(0xFFDBC1), hex(0xF1C27D), hex(0xE0AC69), hex(0xC68642), hex(0x8D5524), hex(0x5C3A21)};
// opponent() takes remainders by the sizes of these tables (6 skins, 7 hair colours, 10 backdrops,
// 8 shirts), so a changed size needs its divisor changed too. avatar() also picks skins and hair
// colours by position, so reordering them alters those faces.
const Rgb kHairs[] = {hex(0x2C1B10), hex(0x5A3A1E), hex(0xA0612B), hex(0xE4B85E), hex(0x1B1B22), hex(0xB5B5B5),
                      hex(0xC0392B)};
const Rgb kBackdrops[] = {hex(0x6C5CE7), hex(0x00B894), hex(0xFDCB6E), hex(0xE17055), hex(0x0984E3),
                          hex(0xE84393), hex(0x00CEC9), hex(0xA29BFE), hex(0xFF7675), hex(0x55EFC4)};
const Rgb kShirts[] = {hex(0xD63031), hex(0x0984E3), hex(0x00B894), hex(0xFDCB6E), hex(0x6C5CE7), hex(0x2D3436),
                       hex(0xE84393), hex(0xF39C12)};

// `n` must be 0 to 7, as it indexes the table unchecked.
Face avatar(int n) {
    const Face faces[] = {
        {hex(0x0984E3), kSkins[1], kHairs[1], Hair::Short, 0.2, hex(0xD63031), Extra::None, {}, Eyes::Round, Mouth::Smile},
        {hex(0xE84393), kSkins[0], kHairs[3], Hair::Long, 0.19, hex(0x6C5CE7), Extra::Earrings, {}, Eyes::Happy, Mouth::Grin},
        {hex(0x00B894), kSkins[4], kHairs[4], Hair::Curly, 0.2, hex(0xFDCB6E), Extra::None, {}, Eyes::Round, Mouth::Grin},
        {hex(0xFDCB6E), kSkins[2], kHairs[0], Hair::Spiky, 0.21, hex(0x0984E3), Extra::Glasses, hex(0x2D3436), Eyes::Round,
         Mouth::Smile},
        {hex(0x6C5CE7), kSkins[3], kHairs[0], Hair::Bun, 0.19, hex(0x00B894), Extra::None, {}, Eyes::Wink, Mouth::Smile},
        {hex(0xE17055), kSkins[1], kHairs[2], Hair::SidePart, 0.21, hex(0x2D3436), Extra::Headphones, hex(0x2D3436),
         Eyes::Happy, Mouth::Smile},
        {hex(0x00CEC9), kSkins[5], kHairs[4], Hair::Bald, 0.22, hex(0xF39C12), Extra::Beard, {}, Eyes::Round, Mouth::Grin},
        {hex(0xA29BFE), kSkins[0], kHairs[6], Hair::Ponytail, 0.19, hex(0xE84393), Extra::Headband, hex(0xFDCB6E),
         Eyes::Round, Mouth::Small},
    };
    return faces[n];
}

// Picture numbers 11 to 30. Each feature walks its own table at a different stride, and the
// backdrop and hair style together differ for every pair of numbers.
Face opponent(int number) {
    // A number below 11 makes this negative, and the remainders below would then index before the
    // tables.
    int i = number - 11;
    Face f;
    f.backdrop = kBackdrops[i % 10];
    // Two numbers share a backdrop only when they are 10 apart, and then this sum differs by 30 +
    // 1 = 31, which is 7 modulo 8, so the hair differs. Number 23 gives i = 12: backdrop 2 and
    // hair 37 % 8 = 5, Bald.
    f.hair = static_cast<Hair>((i * 3 + i / 10) % 8);
    f.skin = kSkins[(i * 5 + i / 10) % 6];
    f.hair_colour = kHairs[(i * 4 + 1) % 7];
    // Gives 0.19, 0.205 or 0.22. As 7 leaves 1 when divided by 3, this follows i % 3 just as the
    // eyes do, so width and eyes change together.
    f.width = 0.19 + 0.015 * ((i * 7) % 3);
    f.shirt = kShirts[(i * 3 + 2) % 8];
    f.extra = static_cast<Extra>((i * 5 + 3) % 8);
    f.extra_colour = kShirts[(i * 5 + 5) % 8];
    f.eyes = static_cast<Eyes>(i % 3);
    // Moves on once every three numbers, while the eyes change with each one, so nine numbers in a
    // row show all nine pairs of eyes and mouth.
    f.mouth = static_cast<Mouth>((i / 3) % 3);
    if (f.hair == Hair::Bald && f.extra == Extra::Cap) f.extra = Extra::Beard;
    return f;
}

// The computer's own picture: a friendly robot head on a steel backdrop.
void draw_computer(cairo_t* cr) {
    // Fills the whole width with no white rim, unlike draw_face().
    circle(cr, 0.5, 0.5, 0.5);
    radial_gradient(cr, 0.5, 0.4, 0.6, hex(0x7F8FA6), 1.0, hex(0x2F3640), 1.0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.025);
    // The antenna's rod comes first, so that the ball covers its upper end and the head's outline
    // its lower one.
    cairo_move_to(cr, 0.5, 0.24);
    cairo_line_to(cr, 0.5, 0.14);
    set_rgb(cr, palette::kInk);
    cairo_stroke(cr);
    circle(cr, 0.5, 0.12, 0.04);
    fill_and_outline(cr, palette::kRed, palette::kInk, 0.02);
    rounded_rect(cr, 0.24, 0.24, 0.52, 0.46, 0.1);
    fill_and_outline(cr, hex(0xDCDDE1), palette::kInk, 0.03);
    for (double x : {0.38, 0.62}) {
        circle(cr, x, 0.42, 0.065);
        fill_and_outline(cr, hex(0x00D2FF), palette::kInk, 0.02);
    }
    rounded_rect(cr, 0.36, 0.55, 0.28, 0.07, 0.03);
    fill_and_outline(cr, palette::kInk, palette::kInk, 0.01);
    rounded_rect(cr, 0.3, 0.74, 0.4, 0.2, 0.06);
    fill_and_outline(cr, hex(0xB2BEC3), palette::kInk, 0.03);
}

}  // namespace

void register_avatar_pictures(engine::PictureLibrary& pictures) {
    add_picture(pictures, "avatar/computer", [](cairo_t* cr, int w, int h) {
        fit_square(cr, w, h);
        draw_computer(cr);
    });
    for (int n = 0; n < 8; ++n) {
        // The face is worked out here, once, and stored in the drawing function, so painting needs
        // neither the tables nor the loop's counter. fit_square() comes first because draw_face()
        // works in fractions of the side.
        add_picture(pictures, "avatar/" + std::to_string(n), [face = avatar(n)](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_face(cr, face);
        });
    }
    // Keep to this range: opponent()'s table indices start from 11.
    for (int number = 11; number <= 30; ++number) {
        add_picture(pictures, "Pics/" + std::to_string(number), [face = opponent(number)](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_face(cr, face);
        });
    }
}

}  // namespace art
