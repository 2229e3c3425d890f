#pragma once
// What a frame changes on screen against the picture already shown. Every frame the scene drawer
// lists what the scene looks like (draw_list.hpp); that list holds everything that reaches a pixel:
// transforms, active flags, sprites, colours, fills, texts, animations, particles, the toast. So
// two equal lists over the same viewport paint the same picture, and no component has to report
// its own changes. A backend keeps the list behind the picture it shows and asks, each frame, which
// pixels must be painted again:
//   - nothing, when the list and the viewport are what was shown;
//   - the whole target, when nothing was shown yet (or the picture was lost: forget()), the
//     viewport or the target's size changed, or the lists differ in length;
//   - else the bounds of the items that differ, where they were and where they are now.
// Looks are compared as they show (to a sixteenth of a pixel, 8-bit colour channels): see
// shown_frame.cpp.
// Texts are compared by their contents: the remembered copies live in one buffer kept between
// frames, so a steady frame does not allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/viewport.hpp"

namespace engine {

// A rectangle of whole pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    bool contains(const PixelRect& o) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The whole target of a viewport.
inline PixelRect target_of(const Viewport& vp) { return {0, 0, vp.pixel_width, vp.pixel_height}; }

// The pixels an item may touch, with a pixel of margin for smoothing; the whole target for items
// whose extent the list does not give (world labels, input lines, the toast).
PixelRect bounds_of(const DrawItem& item, const Viewport& vp);

class ShownFrame {
public:
    // What must be painted to show `list` over `vp` (empty: nothing changed).
    PixelRect damage(const DrawList& list, const Viewport& vp) const;
    // `list` over `vp` is now on screen where `painted` (the damage it was painted with).
    void remember(const DrawList& list, const Viewport& vp, PixelRect painted);
    // The picture on screen is gone or unknown: the next frame paints everything.
    void forget() { m_known = false; }
    bool known() const { return m_known; }

private:
    struct Item {
        DrawItem look;  // with its text pointer cleared
        bool has_text = false;
        std::uint32_t text_at = 0, text_size = 0;
    };
    bool same(const Item& shown, const DrawItem& now) const;

    bool m_known = false;
    Viewport m_viewport;
    Color m_background;
    std::vector<Item> m_items;
    std::vector<DrawItem> m_kept;  // scratch of remember(), kept for its capacity
    std::string m_texts;
};

}  // namespace engine
