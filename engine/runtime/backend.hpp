#pragma once
// What drives the engine and shows its frames: a real window (engine/sdl) or an offscreen target
// for headless runs that still want pictures. The application picks one.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/gfx/window_place.hpp"

namespace engine {

class Engine;
class AudioOut;

struct BackendOptions {
    // The window's size when the displays cannot be asked; else it is placed by place_window().
    int width = 1280, height = 720;
    bool fullscreen = false;
    // Where it was when the game last closed (the settings keep it); full screen again if it was.
    std::optional<WindowPlace> place{};
    // A window that must show on a display: SDL's drivers that show nothing ("dummy", "offscreen")
    // do not count as one, and the window does not open on them.
    bool needs_display = false;
    std::string title{};  // the window's title, given by the application
};

// What the drawing step did so far: frames painted (whole or in part) and frames skipped because
// nothing on screen changed, frames shown in the window, the pixels the last painted frame filled,
// the pixels the last frame shown sent to the screen, the textures held now, and the texts the last
// paint drew cut (lines below their box, letters past its sides, or an ellipsis in place of their
// end): a screen whose texts all fit has none.
struct DrawStats {
    std::uint64_t painted = 0, skipped = 0, presented = 0;
    long long pixels_filled = 0;
    long long pixels_shown = 0;
    std::size_t textures = 0;
    std::vector<std::string> cut_texts;
};

class Backend {
public:
    virtual ~Backend() = default;
    // False (with a log line) when it cannot start; open_error() then says why.
    virtual bool open(Engine& engine) = 0;
    const std::string& open_error() const { return m_open_error; }
    // Turns window and input events into engine input. False once the window was closed.
    virtual bool pump() = 0;
    // Draws the engine's current frame (called from the engine's draw step): only the part that
    // differs from the picture already shown, and nothing when nothing changed.
    virtual void draw() = 0;
    // Shows what was drawn; nothing to do when the frame drew nothing.
    virtual void present() = 0;
    // Writes the current frame as a PNG file (even when its drawing was skipped).
    virtual bool screenshot(const std::string& path) = 0;
    virtual DrawStats draw_stats() const { return {}; }
    // The next draw paints the whole frame, changed or not (benchmarks of a whole paint).
    virtual void repaint_all() {}
    // Seconds from a fixed point, for real-time frame pacing.
    virtual double now_seconds() = 0;
    // Sleeps until an input or window event arrives or `seconds` have passed (infinity: until an
    // event), whichever is first. The event stays queued for the next pump().
    virtual void wait_for_event(double seconds) = 0;
    // Ends a wait_for_event() at once. Safe from any thread.
    virtual void wake() {}
    // Real seconds from the last drawn frame until what it shows or keeps changes by itself (a
    // pressed button's look ends, a caret blinks, a still screen's unused textures go); infinity
    // when nothing does.
    virtual double seconds_until_change() const { return std::numeric_limits<double>::infinity(); }
    // The audio device, or nullptr when there is none (the engine keeps its recorder).
    virtual AudioOut* audio() = 0;
    // Keeps the screen from dimming or locking for inactivity (true) or lets the desktop's own
    // timeout work again (false). A window that kept it awake lets it sleep again when it closes.
    virtual void keep_screen_awake(bool awake) {}
    virtual bool screen_kept_awake() const { return false; }
    // Where the window is now (its place in a window while it is full screen), for the settings.
    virtual std::optional<WindowPlace> window_place() const { return std::nullopt; }
    // Brings the window to the front (out of a minimised state too), as when the game is launched
    // again while it runs.
    virtual void raise() {}

protected:
    std::string m_open_error;
};

// A real window with sound. nullptr if SDL is not available.
std::unique_ptr<Backend> make_window_backend(const BackendOptions& options);
// A software target of the given pixel size, no window and no sound: for headless screenshots.
std::unique_ptr<Backend> make_offscreen_backend(int width, int height);

}  // namespace engine
