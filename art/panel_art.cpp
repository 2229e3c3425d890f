// The screen furniture: turn arrows, seat panels, the roll record's back, the turn timer ring, the
// auto-play button, the match's notices and panels, and the controls of the hub ("ui/...") with the
// keyboard's focus ring ("ui/focus").
// Panels and controls stretch to the area they are drawn in; corners keep their roundness.
//
// [SECTION] Match furniture   [SECTION] Notices and panels   [SECTION] Controls

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art_parts.hpp"
#include "art/paint.hpp"

namespace art {

namespace {

double shorter(int w, int h) { return std::min(w, h); }

// A glossy box that fills the area, leaving room for its shadow.
void filled_box(cairo_t* cr, int w, int h, double radius_fraction, BoxLook look) {
    double s = shorter(w, h);
    double margin = s * 0.04;
    double shadow_room = s * look.shadow;
    double bh = h - 2 * margin - shadow_room;
    look.shadow = shadow_room / std::max(1.0, bh);
    glossy_box(cr, margin, margin, w - 2 * margin, bh, s * radius_fraction, look);
}

// A panel's sheen is faint and fades out: its titles and texts read on it, and no edge of it
// crosses the rows a panel holds.
BoxLook panel_look(int w, int h) {
    BoxLook look{palette::kPanelTop, palette::kPanelBottom, palette::kPanelTrim, shorter(w, h) * 0.035, 0.04};
    look.sheen_top = 0.1;
    look.sheen_edge = 0;
    return look;
}

// [SECTION] Match furniture

void draw_turn_arrow(cairo_t* cr, Rgb c) {
    auto arrow = [&] {
        polygon(cr, {{0.35, 0.08}, {0.65, 0.08}, {0.65, 0.48}, {0.86, 0.48}, {0.5, 0.9}, {0.14, 0.48}, {0.35, 0.48}});
    };
    cairo_save(cr);
    cairo_translate(cr, 0.02, 0.04);
    arrow();
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    arrow();
    vertical_gradient(cr, 0.08, 0.9, lighter(c, 0.3), darker(c, 0.15));
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kInk);
    cairo_set_line_width(cr, palette::kOutline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Highlight down the left of the shaft and head.
    polygon(cr, {{0.39, 0.13}, {0.46, 0.13}, {0.46, 0.53}, {0.27, 0.53}, {0.24, 0.53}, {0.39, 0.53}});
    set_rgb(cr, palette::kWhite, 0.45);
    cairo_fill(cr);
}

void draw_seat(cairo_t* cr, int w, int h, Rgb c) {
    filled_box(cr, w, h, 0.22, {lighter(c, 0.25), darker(c, 0.25), lighter(c, 0.7), shorter(w, h) * 0.045, 0.05});
}

void draw_record_back(cairo_t* cr, int w, int h) {
    double s = shorter(w, h);
    rounded_rect(cr, s * 0.03, s * 0.03, w - s * 0.06, h - s * 0.06, s * 0.25);
    vertical_gradient(cr, 0, h, hex(0x2A2D6E), palette::kTrack, 0.9);
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kGold, 0.9);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
}

void draw_timer_ring(cairo_t* cr) {
    circle(cr, 0.5, 0.5, 0.43);
    set_rgb(cr, palette::kInk, 0.8);
    cairo_set_line_width(cr, 0.12);
    cairo_stroke(cr);
    circle(cr, 0.5, 0.5, 0.43);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0.05, 0, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.72, 1.0, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.72, 0.3);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    circle(cr, 0.5, 0.5, 0.445);
    set_rgb(cr, palette::kWhite, 0.5);
    cairo_set_line_width(cr, 0.015);
    cairo_stroke(cr);
}

// The flash in the seat's corner when auto-play has acted: the switch's lit green, round (its word
// is a text over it, in the player's language).
void draw_auto_button(cairo_t* cr, int w, int h) {
    double s = shorter(w, h);
    filled_box(cr, w, h, 0.5, {palette::kGreenTop, palette::kGreenBottom, palette::kWhite, s * 0.05, 0.06});
}

// The auto-play switch: a pill with a knob. On, it is lit green with a glowing knob at the right;
// off, it is dark slate with a grey knob at the left. The caption is a text over the free side.
void draw_auto_switch(cairo_t* cr, int w, int h, bool on) {
    double s = shorter(w, h);
    BoxLook look = on ? BoxLook{palette::kGreenTop, palette::kGreenBottom, palette::kWhite, s * 0.05, 0.06}
                      : BoxLook{hex(0x4A4E66), hex(0x2C2F42), hex(0x8A8EA8), s * 0.05, 0.06};
    filled_box(cr, w, h, 0.5, look);
    double bh = h - s * 0.14;
    double cy = s * 0.04 + bh / 2, r = bh * 0.36;
    double cx = on ? w - s * 0.04 - bh / 2 : s * 0.04 + bh / 2;
    if (on) {  // the knob's glow
        circle(cr, cx, cy, r * 1.6);
        radial_gradient(cr, cx, cy, r * 1.6, hex(0xE8FFB0), 0.9, palette::kGreenTop, 0.0);
        cairo_fill(cr);
    }
    circle(cr, cx, cy, r);
    if (on)
        radial_gradient(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, hex(0xFFFFE0), 1.0, hex(0xB8F25A), 1.0);
    else
        radial_gradient(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, hex(0xB0B4C4), 1.0, hex(0x6A6E80), 1.0);
    cairo_fill_preserve(cr);
    set_rgb(cr, on ? darker(palette::kGreenBottom, 0.3) : palette::kInk, 0.8);
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
}

// [SECTION] Notices and panels

// A ribbon banner with folded ends, in a 6 x 2 design box.
void draw_ribbon(cairo_t* cr, Rgb c, double x, double y, double w, double h) {
    double tail = h * 0.55;
    Rgb back = darker(c, 0.35);
    polygon(cr, {{x, y + h * 0.3}, {x + tail * 1.4, y + h * 0.3}, {x + tail * 1.4, y + h * 1.15}, {x, y + h * 1.15},
                 {x + tail * 0.6, y + h * 0.72}});
    polygon(cr, {{x + w, y + h * 0.3}, {x + w - tail * 1.4, y + h * 0.3}, {x + w - tail * 1.4, y + h * 1.15},
                 {x + w, y + h * 1.15}, {x + w - tail * 0.6, y + h * 0.72}});
    set_rgb(cr, back);
    cairo_fill(cr);
    rounded_rect(cr, x + tail * 0.9, y, w - tail * 1.8, h, h * 0.12);
    vertical_gradient(cr, y, y + h, lighter(c, 0.2), darker(c, 0.1));
    cairo_fill_preserve(cr);
    set_rgb(cr, darker(c, 0.45));
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
}

// A ribbon over the whole area, its band in the upper part; the match writes the message over the
// band (the turn missed after three sixes).
void draw_banner(cairo_t* cr, int w, int h, Rgb c) {
    double rh = h / 1.2;
    draw_ribbon(cr, c, w * 0.01, h * 0.02, w * 0.98, rh);
}

// A ribbon for a notice; its words are a text over it, in the player's language.
void draw_notice(cairo_t* cr, int w, int h, Rgb c) {
    fit_box(cr, w, h, 6, 2);
    draw_ribbon(cr, c, 0.05, 0.35, 5.9, 1.2);
}

void draw_trophy(cairo_t* cr, double cx, double top, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx - size / 2, top);
    cairo_scale(cr, size, size);
    // Handles, cup, stem, base.
    cairo_set_line_width(cr, 0.07);
    set_rgb(cr, palette::kGoldDeep);
    cairo_arc(cr, 0.22, 0.32, 0.14, kPi / 2, 3 * kPi / 2);
    cairo_stroke(cr);
    cairo_arc_negative(cr, 0.78, 0.32, 0.14, kPi / 2, -kPi / 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.2, 0.12);
    cairo_line_to(cr, 0.8, 0.12);
    cairo_curve_to(cr, 0.8, 0.5, 0.66, 0.62, 0.5, 0.64);
    cairo_curve_to(cr, 0.34, 0.62, 0.2, 0.5, 0.2, 0.12);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0.2, 0, 0.8, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.88, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 1.0, 0.96, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.6, 0.1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_rgb(cr, palette::kGoldDeep);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    polygon(cr, {{0.44, 0.63}, {0.56, 0.63}, {0.6, 0.78}, {0.4, 0.78}});
    fill_and_outline(cr, palette::kGold, palette::kGoldDeep, 0.025);
    rounded_rect(cr, 0.28, 0.78, 0.44, 0.14, 0.03);
    fill_and_outline(cr, hex(0x7A4A1E), hex(0x4A2A10), 0.025);
    star_path(cr, 0.5, 0.33, 0.12, 0.05);
    set_rgb(cr, palette::kWhite, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A die lying tilted on the panel's top edge, one pip up, in muted tones: the end of a lost match.
void draw_resting_die(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.2);
    cairo_scale(cr, size, size);
    rounded_rect(cr, -0.5, -0.5, 1, 1, 0.2);
    vertical_gradient(cr, -0.5, 0.5, hex(0xD8DAEC), hex(0x9A9EC0));
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0x4A4E70));
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    circle(cr, 0, 0, 0.12);
    set_rgb(cr, hex(0x4A4E70));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The end of a match: a panel with a ribbon (its word is a text over it, in the player's language);
// over a win a trophy under golden rays, over a loss a die at rest, with no rays: the sun shines on
// the winner only.
void draw_end_panel(cairo_t* cr, int w, int h, bool won, Rgb ribbon) {
    double s = shorter(w, h);
    double top = s * 0.26;
    cairo_save(cr);
    cairo_translate(cr, 0, top);
    filled_box(cr, w, static_cast<int>(h - top), 0.12, panel_look(w, h));
    cairo_restore(cr);
    double cx = w / 2.0, cy = top + s * 0.02;
    if (won) {
        for (int i = 0; i < 16; ++i) {
            double a = i * kPi / 8;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, s * 0.3, a - 0.08, a + 0.08);
            cairo_close_path(cr);
        }
        radial_gradient(cr, cx, cy, s * 0.3, palette::kGold, 0.7, palette::kGold, 0.0);
        cairo_fill(cr);
        draw_trophy(cr, cx, s * 0.02, s * 0.36);
    } else {
        draw_resting_die(cr, cx, top + s * 0.01, s * 0.15);
    }
    double rw = std::min(w * 0.96, s * 1.6), rh = s * 0.16;
    draw_ribbon(cr, ribbon, cx - rw / 2, s * 0.36, rw, rh);
}

void draw_win_panel(cairo_t* cr, int w, int h) { draw_end_panel(cr, w, h, true, palette::kRed); }
void draw_lose_panel(cairo_t* cr, int w, int h) { draw_end_panel(cr, w, h, false, hex(0x4A4FA8)); }

void draw_cover(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    vertical_gradient(cr, 0, h, hex(0x2B2F7A), hex(0x0E0F2E));
    cairo_fill(cr);
    vignette(cr, w, h, 0.4);
    // Scattered faint pips, like dice seen from afar.
    PatternRandom random(7);
    double s = shorter(w, h);
    for (int i = 0; i < 70; ++i) {
        circle(cr, random.next() * w, random.next() * h, s * random.range(0.004, 0.014));
        set_rgb(cr, palette::kWhite, random.range(0.04, 0.14));
        cairo_fill(cr);
    }
}

// A white ring filling its square; tinted and filled radially, it is the cover's progress.
void draw_ring(cairo_t* cr, int w, int h) {
    double s = shorter(w, h);
    cairo_set_line_width(cr, s * 0.14);
    cairo_arc(cr, w / 2.0, h / 2.0, s * 0.42, 0, 2 * kPi);
    set_rgb(cr, palette::kWhite, 1);
    cairo_stroke(cr);
}

// The badge under a stack's token count: a dark disc with a light rim, so the digit reads on any
// token colour.
void draw_count_badge(cairo_t* cr, int w, int h) {
    double s = shorter(w, h);
    cairo_arc(cr, w / 2.0, h / 2.0, s * 0.46, 0, 2 * kPi);
    set_rgb(cr, hex(0x14142A), 0.92);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.07);
    set_rgb(cr, palette::kWhite, 0.9);
    cairo_stroke(cr);
}

// [SECTION] Controls

void draw_button(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    filled_box(cr, w, h, 0.3, {top, bottom, lighter(top, 0.5), shorter(w, h) * 0.04, 0.07});
}

void pill(cairo_t* cr, int w, int h, double inset) {
    double s = shorter(w, h);
    rounded_rect(cr, s * inset, s * inset, w - 2 * s * inset, h - 2 * s * inset, (s - 2 * s * inset) / 2);
}

void draw_track(cairo_t* cr, int w, int h) {
    pill(cr, w, h, 0.05);
    vertical_gradient(cr, 0, h, hex(0x0B0C26), hex(0x2A2D6E));
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kWhite, 0.25);
    cairo_set_line_width(cr, shorter(w, h) * 0.08);
    cairo_stroke(cr);
}

void draw_fill(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    pill(cr, w, h, 0.1);
    vertical_gradient(cr, 0, h, top, bottom);
    cairo_fill(cr);
    double s = shorter(w, h);
    // Sheen along the top.
    rounded_rect(cr, s * 0.3, s * 0.18, w - s * 0.6, s * 0.22, s * 0.11);
    set_rgb(cr, palette::kWhite, 0.4);
    cairo_fill(cr);
}

void draw_bar_fill(cairo_t* cr, int w, int h) {
    draw_fill(cr, w, h, hex(0x9BF06A), hex(0x20A24A));
    // Moving-looking diagonal stripes, clipped to the bar.
    double s = shorter(w, h);
    cairo_save(cr);
    pill(cr, w, h, 0.1);
    cairo_clip(cr);
    for (double x = -s; x < w + s; x += s * 0.9) {
        polygon(cr, {{x, h}, {x + s * 0.35, h}, {x + s * 0.35 + h, 0}, {x + h, 0}});
    }
    set_rgb(cr, palette::kWhite, 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_handle(cairo_t* cr) {
    circle(cr, 0.52, 0.55, 0.4);
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);
    circle(cr, 0.5, 0.5, 0.4);
    radial_gradient(cr, 0.4, 0.35, 0.5, palette::kWhite, 1, hex(0xD8D8E4), 1);
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kGold);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
    circle(cr, 0.5, 0.5, 0.14);
    set_rgb(cr, palette::kGold);
    cairo_fill(cr);
}

void draw_input(cairo_t* cr, int w, int h) {
    double s = shorter(w, h);
    rounded_rect(cr, s * 0.05, s * 0.05, w - s * 0.1, h - s * 0.1, s * 0.2);
    set_rgb(cr, palette::kWhite);
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0x8E90B8));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    // Inner shadow under the top edge.
    rounded_rect(cr, s * 0.1, s * 0.09, w - s * 0.2, s * 0.12, s * 0.06);
    vertical_gradient(cr, s * 0.09, s * 0.21, hex(0x000000), hex(0x000000), 0.08);
    cairo_fill(cr);
}

}  // namespace

// The keyboard's focus round a control or a token: a gold rounded frame edged in white over a dark
// rim, so that it reads on the gold trims, the dark panels and the light board alike. It fills the area given, which the
// drawing makes a little larger than what it marks.
void draw_focus_ring(cairo_t* cr, int w, int h) {
    double s = shorter(w, h);
    double line = std::clamp(s * 0.08, 4.0, 8.0);
    double inset = line * 1.5;
    double radius = std::max(0.0, std::min(s * 0.22, s / 2 - inset));
    auto frame = [&] { rounded_rect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius); };
    frame();
    set_rgb(cr, palette::kInk, 0.85);
    cairo_set_line_width(cr, line * 3);
    cairo_stroke(cr);
    frame();
    set_rgb(cr, palette::kWhite);
    cairo_set_line_width(cr, line * 1.6);
    cairo_stroke(cr);
    frame();
    set_rgb(cr, palette::kGold);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void register_panel_pictures(engine::PictureLibrary& pictures) {
    for (Colour c : kAllColours) {
        std::string name = colour_name(c);
        Rgb rgb = colour_rgb(c);
        add_picture(pictures, "arrow/" + name, [rgb](cairo_t* cr, int w, int h) {
            fit_square(cr, w, h);
            draw_turn_arrow(cr, rgb);
        });
        add_picture(pictures, "seat/" + name, [rgb](cairo_t* cr, int w, int h) { draw_seat(cr, w, h, rgb); });
    }
    add_picture(pictures, "record/back", draw_record_back);
    add_picture(pictures, "timer", [](cairo_t* cr, int w, int h) {
        fit_square(cr, w, h);
        draw_timer_ring(cr);
    });
    add_picture(pictures, "button/auto", draw_auto_button);
    add_picture(pictures, "button/auto/on", [](cairo_t* cr, int w, int h) { draw_auto_switch(cr, w, h, true); });
    add_picture(pictures, "button/auto/off", [](cairo_t* cr, int w, int h) { draw_auto_switch(cr, w, h, false); });

    add_picture(pictures, "panel/message", [](cairo_t* cr, int w, int h) { filled_box(cr, w, h, 0.16, panel_look(w, h)); });
    add_picture(pictures, "notice/extra", [](cairo_t* cr, int w, int h) { draw_notice(cr, w, h, palette::kGreen); });
    add_picture(pictures, "notice/killed", [](cairo_t* cr, int w, int h) { draw_notice(cr, w, h, palette::kRed); });
    add_picture(pictures, "notice/banner", [](cairo_t* cr, int w, int h) { draw_banner(cr, w, h, hex(0xB8561A)); });
    add_picture(pictures, "panel/win", draw_win_panel);
    add_picture(pictures, "panel/lose", draw_lose_panel);
    add_picture(pictures, "panel/generic", [](cairo_t* cr, int w, int h) {
        BoxLook look = panel_look(w, h);
        look.top = hex(0x4A4FA8);
        filled_box(cr, w, h, 0.1, look);
    });
    add_picture(pictures, "panel/cover", draw_cover);
    add_picture(pictures, "ui/ring", draw_ring);
    add_picture(pictures, "badge/count", draw_count_badge);

    add_picture(pictures, "ui/button", [](cairo_t* cr, int w, int h) {
        draw_button(cr, w, h, palette::kButtonTop, palette::kButtonBottom);
    });
    add_picture(pictures, "ui/button/green", [](cairo_t* cr, int w, int h) {
        draw_button(cr, w, h, palette::kGreenTop, palette::kGreenBottom);
    });
    add_picture(pictures, "ui/button/red", [](cairo_t* cr, int w, int h) {
        draw_button(cr, w, h, palette::kRedTop, palette::kRedBottom);
    });
    add_picture(pictures, "ui/slider/track", draw_track);
    add_picture(pictures, "ui/slider/fill", [](cairo_t* cr, int w, int h) { draw_fill(cr, w, h, hex(0xFFE27A), hex(0xE89A10)); });
    add_picture(pictures, "ui/slider/handle", [](cairo_t* cr, int w, int h) {
        fit_square(cr, w, h);
        draw_handle(cr);
    });
    // A page indicator: the handle in the middle of a square a finger can tap.
    add_picture(pictures, "ui/dot", [](cairo_t* cr, int w, int h) {
        fit_square(cr, w, h);
        cairo_translate(cr, 0.3, 0.3);
        cairo_scale(cr, 0.4, 0.4);
        draw_handle(cr);
    });
    add_picture(pictures, "ui/input", draw_input);
    add_picture(pictures, "ui/bar/back", draw_track);
    add_picture(pictures, "ui/bar/fill", draw_bar_fill);
    add_picture(pictures, "ui/focus", draw_focus_ring);
}

}  // namespace art
