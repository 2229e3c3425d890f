#pragma once
// Where the game's logical screen lands in a window of some pixel size: scaled as large as fits
// while keeping its aspect, centred, with bars on the two sides that are left over (letterbox or
// pillarbox). Never stretched. Logical points have their origin top left, y down, like pixels.

#include "engine/core/math.hpp"

namespace engine {

struct Viewport {
    float x = 0, y = 0;  // pixel position of the logical screen's top-left corner
    float scale = 1;     // pixels per logical unit
    Vec2 logical{1920, 1080};
    int pixel_width = 1920, pixel_height = 1080;

    Vec2 to_pixels(Vec2 point) const { return {x + point.x * scale, y + point.y * scale}; }
    Rect to_pixel_rect(Rect r) const { return {x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale}; }
    Vec2 to_logical(Vec2 pixel) const { return {(pixel.x - x) / scale, (pixel.y - y) / scale}; }
    // The logical screen's area in pixels.
    Rect area() const { return {x, y, logical.x * scale, logical.y * scale}; }
    // True when the logical point lies on the logical screen (not on a bar).
    bool on_screen(Vec2 point) const {
        return point.x >= 0 && point.y >= 0 && point.x <= logical.x && point.y <= logical.y;
    }
};

// The viewport of a logical screen in a window of pixel_width x pixel_height pixels. The corner is
// rounded to whole pixels so that edges stay crisp.
inline Viewport letterbox(int pixel_width, int pixel_height, Vec2 logical) {
    Viewport v;
    v.logical = logical;
    v.pixel_width = pixel_width;
    v.pixel_height = pixel_height;
    if (pixel_width <= 0 || pixel_height <= 0 || logical.x <= 0 || logical.y <= 0) {
        v.scale = 0;
        return v;
    }
    float sx = pixel_width / logical.x, sy = pixel_height / logical.y;
    v.scale = sx < sy ? sx : sy;
    v.x = std::floor((pixel_width - logical.x * v.scale) / 2 + 0.5f);
    v.y = std::floor((pixel_height - logical.y * v.scale) / 2 + 0.5f);
    return v;
}

}  // namespace engine
