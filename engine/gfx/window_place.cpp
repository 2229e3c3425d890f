/*
 * Chooses the window's opening rectangle in two ways. A stored rectangle with a real size is
 * matched to one display, then its size and after that its position are clamped into it. Otherwise
 * a new one is sized from the first display and centred. Displays without area are filtered out
 * first, so the helpers always have at least one to choose from.
 */
#include "engine/gfx/window_place.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
std::int64_t overlap(const WindowRect& a, const WindowRect& b) {
    std::int64_t w = std::int64_t{std::min(a.x + a.w, b.x + b.w)} - std::max(a.x, b.x);
    std::int64_t h = std::int64_t{std::min(a.y + a.h, b.y + b.h)} - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The right and bottom edges are excluded, so a point on the border of two adjacent displays
// belongs to just one.
bool holds(const WindowRect& d, std::int64_t x, std::int64_t y) { return x >= d.x && y >= d.y && x < d.x + d.w && y < d.y + d.h; }

// The display the stored window belongs on: the one under its centre, else the one it overlaps
// most, else the first.
const WindowRect& home_of(const WindowRect& r, const std::vector<WindowRect>& displays) {
    std::int64_t cx = std::int64_t{r.x} + r.w / 2, cy = std::int64_t{r.y} + r.h / 2;
    for (const WindowRect& d : displays)
        if (holds(d, cx, cy)) return d;
    const WindowRect* best = &displays.front();
    std::int64_t most = 0;
    // The strict comparison keeps the earlier display on a tie, and the first when nothing
    // overlaps.
    for (const WindowRect& d : displays)
        if (std::int64_t o = overlap(r, d); o > most) {
            most = o;
            best = &d;
        }
    return *best;
}
}  // namespace

std::optional<WindowRect> place_window(const std::optional<WindowRect>& stored, const std::vector<WindowRect>& displays,
                                       Vec2 shape) {
    std::vector<WindowRect> usable;
    for (const WindowRect& d : displays)
        if (d.w > 0 && d.h > 0) usable.push_back(d);
    if (usable.empty()) return std::nullopt;
    if (stored && stored->w > 0 && stored->h > 0) {
        const WindowRect& d = home_of(*stored, usable);
        WindowRect r;
        // The minimum is itself capped at the display's size, since std::clamp needs its low bound
        // no higher than its high one.
        r.w = std::clamp(stored->w, std::min(kMinWindowWidth, d.w), d.w);
        r.h = std::clamp(stored->h, std::min(kMinWindowHeight, d.h), d.h);
        // Relies on r.w already fitting the display: x = 3000 with width 1280 on a display
        // spanning 0 to 1920 becomes 640.
        r.x = static_cast<int>(std::clamp<std::int64_t>(stored->x, d.x, std::int64_t{d.x} + d.w - r.w));
        r.y = static_cast<int>(std::clamp<std::int64_t>(stored->y, d.y, std::int64_t{d.y} + d.h - r.h));
        return r;
    }
    const WindowRect& d = usable.front();
    const float aspect = shape.y > 0 ? shape.x / shape.y : 16.0f / 9.0f;
    // The tighter side decides: on 3440x1440 at 16:9, height allows 1706.7 and width 2293.3, so
    // the window is 1707x960.
    float w = std::min(d.w * 2.0f / 3.0f, d.h * 2.0f / 3.0f * aspect);
    WindowRect r;
    r.w = std::min(d.w, std::max(std::min(kMinWindowWidth, d.w), static_cast<int>(w + 0.5f)));
    r.h = std::min(d.h, std::max(std::min(kMinWindowHeight, d.h), static_cast<int>(r.w / aspect + 0.5f)));
    r.x = d.x + (d.w - r.w) / 2;
    r.y = d.y + (d.h - r.h) / 2;
    return r;
}

}  // namespace engine
