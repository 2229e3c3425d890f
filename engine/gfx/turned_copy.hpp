#pragma once
// A picture copied onto a 32-bit target (ARGB or XRGB, 8 bits a channel) and blended, turned or
// pixel for pixel: what a software renderer's own copies do, in one pass and several times faster.
//
// turned_copy: smoothly (bilinear), in one pass over the pixels it covers, where the renderer makes
// a turned copy and then blends it.
// plain_copy: pixel for pixel at a whole-pixel place, four pixels at a time, opaque runs copied
// and clear ones skipped.
//
// The picture is premultiplied ARGB (each colour already times its alpha, as cairo makes them).
// It is stretched over `box` (target pixels, before the turn) and turned `degrees` clockwise on
// screen about the box's centre; only the target's pixels inside `clip` change. A pixel takes
// the picture's colour sampled at its centre: picture over target, by the picture's alpha.

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/gfx/shown_frame.hpp"

namespace engine {

struct PixelsView {
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels
};

struct TargetPixels {
    std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels
};

// The pixels it changed (those of the picture's footprint inside the clip and the target).
long long turned_copy(const PixelsView& picture, TargetPixels target, PixelRect clip, Rect box, float degrees);

// The picture with its top-left corner at target pixel (x, y), blended, inside `clip`. The pixels
// it covers inside the clip and the target.
long long plain_copy(const PixelsView& picture, TargetPixels target, PixelRect clip, int x, int y);

}  // namespace engine
