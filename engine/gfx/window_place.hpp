#pragma once
// Where the game's window goes when it opens: the place it had when the game last closed, moved
// and shrunk onto a display that exists now; or, the first time, two thirds of the first display
// in the logical screen's shape, centred. Rectangles are in the desktop's own units (SDL's screen
// coordinates); displays are their usable areas (without the desktop's panels).

#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The window kept in the settings: its place in a window (kept while full screen, to come back
// to) and whether it was full screen.
struct WindowPlace {
    WindowRect rect;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

inline constexpr int kMinWindowWidth = 480, kMinWindowHeight = 270;

// The rectangle of the window to open. With no display known, nothing: the window system chooses.
std::optional<WindowRect> place_window(const std::optional<WindowRect>& stored, const std::vector<WindowRect>& displays,
                                       Vec2 shape);

}  // namespace engine
