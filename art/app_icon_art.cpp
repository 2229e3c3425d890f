// "appicon": the game's own icon, for the window, the desktop's menus and the package. The board on
// a rounded tile with a six tilted over its corner, so that it reads as Ludo from 16 pixels up.
// Drawn from the game's "board" and "dice/6" pictures in a 1000 x 1000 design box.

#include "art/art_parts.hpp"
#include "art/paint.hpp"
#include "engine/gfx/resources.hpp"

namespace art {

namespace {

constexpr double kTile = 40, kTileSize = 900, kTileRadius = 170;

void draw_picture(const engine::PictureLibrary& pictures, cairo_t* cr, const char* name, double x, double y,
                  double size, double turn = 0) {
    const engine::PictureLibrary::Draw* draw = pictures.find(name);
    if (!draw) return;
    cairo_save(cr);
    cairo_translate(cr, x + size / 2, y + size / 2);
    cairo_rotate(cr, turn);
    cairo_translate(cr, -size / 2, -size / 2);
    (*draw)(cr, static_cast<int>(size), static_cast<int>(size));
    cairo_restore(cr);
}

void draw_app_icon(const engine::PictureLibrary& pictures, cairo_t* cr, int w, int h) {
    fit_box(cr, w, h, 1000, 1000);
    rounded_rect(cr, kTile + 10, kTile + 30, kTileSize, kTileSize, kTileRadius);
    set_rgb(cr, palette::kShadow, 0.3);
    cairo_fill(cr);

    cairo_save(cr);
    rounded_rect(cr, kTile, kTile, kTileSize, kTileSize, kTileRadius);
    cairo_clip(cr);
    draw_picture(pictures, cr, "board", kTile, kTile, kTileSize);
    cairo_restore(cr);
    rounded_rect(cr, kTile, kTile, kTileSize, kTileSize, kTileRadius);
    set_rgb(cr, palette::kBoardFrame);
    cairo_set_line_width(cr, 28);
    cairo_stroke(cr);

    // The die's shadow, then the die, over the lower right corner.
    cairo_save(cr);
    cairo_translate(cr, 755, 770);
    cairo_rotate(cr, 0.3);
    rounded_rect(cr, -165, -150, 330, 330, 70);
    set_rgb(cr, palette::kShadow, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    draw_picture(pictures, cr, "dice/6", 545, 545, 420, 0.3);
}

}  // namespace

void register_app_icon_pictures(engine::PictureLibrary& pictures) {
    add_picture(pictures, "appicon", [&pictures](cairo_t* cr, int w, int h) { draw_app_icon(pictures, cr, w, h); });
}

}  // namespace art
