// "board": the whole 15 x 15 board, drawn from the same cells the match places its tokens on
// (art/board_layout.hpp). Cell (x, y) covers [x, x + 1] x [y, y + 1] of the grid, y up.

#include <cmath>

#include "art/art_parts.hpp"
#include "art/board_layout.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

constexpr int kSafeSquares[] = {0, 8, 13, 21, 26, 34, 39, 47};

// Lower-left corner of the grid square that holds a layout cell (whose coordinates are its centre).
void cell_rect(cairo_t* cr, Cell c) { cairo_rectangle(cr, c.x, c.y, 1, 1); }

void draw_background(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kGrid, kGrid);
    set_rgb(cr, palette::kBoardWood);
    cairo_fill(cr);
}

void draw_base(cairo_t* cr, Colour colour) {
    Rgb c = colour_rgb(colour);
    Cell o = base_corner(colour);
    double inset = 0.08;
    rounded_rect(cr, o.x + inset, o.y + inset, 6 - 2 * inset, 6 - 2 * inset, 0.4);
    vertical_gradient(cr, o.y + 6, o.y, lighter(c, 0.12), darker(c, 0.1));
    cairo_fill_preserve(cr);
    set_rgb(cr, darker(c, 0.35));
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);

    // The yard: a recessed rounded square holding the four spots.
    rounded_rect(cr, o.x + 0.85, o.y + 0.85, 4.3, 4.3, 0.5);
    set_rgb(cr, darker(c, 0.18));
    cairo_fill(cr);
    rounded_rect(cr, o.x + 0.95, o.y + 0.85, 4.2, 4.2, 0.45);
    set_rgb(cr, lighter(c, 0.08));
    cairo_fill(cr);

    for (Cell s : base_spots(colour)) {
        double cx = s.x + 0.5, cy = s.y + 0.5;
        circle(cr, cx, cy - 0.05, 0.66);  // a soft lip below the cup
        set_rgb(cr, darker(c, 0.3), 0.6);
        cairo_fill(cr);
        circle(cr, cx, cy, 0.64);
        radial_gradient(cr, cx - 0.12, cy + 0.15, 0.75, palette::kWhite, 1, hex(0xE4E0DA), 1);
        cairo_fill_preserve(cr);
        set_rgb(cr, darker(c, 0.25));
        cairo_set_line_width(cr, 0.06);
        cairo_stroke(cr);
        circle(cr, cx, cy, 0.42);
        set_rgb(cr, c, 0.18);
        cairo_set_line_width(cr, 0.05);
        cairo_stroke(cr);
    }
}

void draw_square(cairo_t* cr, Cell cell, Rgb fill) {
    cell_rect(cr, cell);
    set_rgb(cr, fill);
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kSquareLine);
    cairo_set_line_width(cr, palette::kSquareLineWidth);
    cairo_stroke(cr);
}

// A five-pointed star standing upright on the square (the grid's y runs up).
void draw_safe_star(cairo_t* cr, Cell cell, bool on_colour) {
    double cx = cell.x + 0.5, cy = cell.y + 0.5;
    star_path(cr, cx, cy, 0.36, 0.16, 5, kPi / 2);
    if (on_colour) {
        fill_and_outline(cr, palette::kWhite, palette::kWhite, 0.02);
    } else {
        fill_and_outline(cr, hex(0xCFC8BC), palette::kSafeStar, 0.05);
    }
}

// A small arrow on the colour's last ring square, pointing into its home column.
void draw_entry_arrow(cairo_t* cr, Colour colour) {
    Cell from = path_cell(colour, 50), to = path_cell(colour, 51);
    double dx = to.x - from.x, dy = to.y - from.y;
    cairo_save(cr);
    cairo_translate(cr, from.x + 0.5, from.y + 0.5);
    cairo_rotate(cr, std::atan2(dy, dx));
    polygon(cr, {{0.34, 0}, {0.02, 0.3}, {0.02, 0.12}, {-0.32, 0.12}, {-0.32, -0.12}, {0.02, -0.12}, {0.02, -0.3}});
    fill_and_outline(cr, colour_rgb(colour), darker(colour_rgb(colour), 0.35), 0.04);
    cairo_restore(cr);
}

void draw_track(cairo_t* cr) {
    for (int i = 0; i < kRingSquares; ++i) draw_square(cr, ring()[i], palette::kWhite);
    for (Colour c : kAllColours) {
        Rgb rgb = colour_rgb(c);
        draw_square(cr, path_cell(c, 0), rgb);
        for (int i = 51; i <= 55; ++i) draw_square(cr, path_cell(c, i), rgb);
    }
    for (int s : kSafeSquares) {
        bool start = s % 13 == 0;
        draw_safe_star(cr, path_cell(Colour::Yellow, s), start);
    }
    for (Colour c : kAllColours) draw_entry_arrow(cr, c);
}

// The centre: four triangles, each pointing from its colour's home column to the middle.
void draw_centre(cairo_t* cr) {
    const double m = 7.5;
    struct Side {
        Colour colour;
        double ax, ay, bx, by;
    };
    const Side sides[] = {{Colour::Yellow, 6, 6, 9, 6},
                          {Colour::Green, 6, 6, 6, 9},
                          {Colour::Red, 6, 9, 9, 9},
                          {Colour::Blue, 9, 6, 9, 9}};
    for (const Side& s : sides) {
        Rgb c = colour_rgb(s.colour);
        polygon(cr, {{s.ax, s.ay}, {s.bx, s.by}, {m, m}});
        cairo_pattern_t* p = cairo_pattern_create_linear((s.ax + s.bx) / 2, (s.ay + s.by) / 2, m, m);
        cairo_pattern_add_color_stop_rgb(p, 0, c.r, c.g, c.b);
        Rgb l = lighter(c, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 1, l.r, l.g, l.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        set_rgb(cr, palette::kWhite, 0.9);
        cairo_set_line_width(cr, 0.05);
        cairo_stroke(cr);
    }
    star_path(cr, m, m, 0.42, 0.19, 5, kPi / 2);
    fill_and_outline(cr, palette::kGold, palette::kGoldDeep, 0.05);
}

void draw_frame(cairo_t* cr) {
    double f = palette::kBoardFrameWidth;
    // Dark lines round the arms and the centre, so the cross reads as one piece.
    set_rgb(cr, palette::kBoardFrame, 0.85);
    cairo_set_line_width(cr, 0.06);
    cairo_rectangle(cr, 6, 0, 3, kGrid);
    cairo_rectangle(cr, 0, 6, kGrid, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, f / 2, f / 2, kGrid - f, kGrid - f);
    set_rgb(cr, palette::kBoardFrame);
    cairo_set_line_width(cr, f);
    cairo_stroke(cr);
}

void draw_board(cairo_t* cr, int w, int h) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, w / double(kGrid), -h / double(kGrid));
    draw_background(cr);
    for (Colour c : kAllColours) draw_base(cr, c);
    draw_track(cr);
    draw_centre(cr);
    draw_frame(cr);
}

// The board as a view turned a quarter shows it: turned a quarter counter-clockwise, drawn upright
// on the screen, so the match never turns its largest picture while it paints.
void draw_turned_board(cairo_t* cr, int w, int h) {
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -kPi / 2);  // counter-clockwise on the pixels, whose y runs down
    cairo_translate(cr, -w / 2.0, -h / 2.0);
    draw_board(cr, w, h);
}

}  // namespace

void register_board_pictures(engine::PictureLibrary& pictures) {
    add_picture(pictures, "board", draw_board);
    add_picture(pictures, "board/turned", draw_turned_board);
}

}  // namespace art
