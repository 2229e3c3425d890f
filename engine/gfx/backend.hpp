#pragma once
// What drives the engine and shows its frames: a real window (engine/sdl) or an offscreen target
// for headless runs that still want pictures. The application picks one.

#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

class Engine;
class AudioOut;

struct BackendOptions {
    int width = 1280, height = 720;  // the window's first size in pixels
    bool fullscreen = false;
    std::string title = "Ludo Zorvane";
};

class Backend {
public:
    virtual ~Backend() = default;
    // False (with a log line) when it cannot start.
    virtual bool open(Engine& engine) = 0;
    // Turns window and input events into engine input. False once the window was closed.
    virtual bool pump() = 0;
    // Draws the engine's current frame (called from the engine's draw step).
    virtual void draw() = 0;
    // Shows what was drawn.
    virtual void present() = 0;
    // Writes the last drawn frame as a PNG file.
    virtual bool screenshot(const std::string& path) = 0;
    // Seconds from a fixed point, for real-time frame pacing.
    virtual double now_seconds() = 0;
    // The audio device, or nullptr when there is none (the engine keeps its recorder).
    virtual AudioOut* audio() = 0;
};

// A real window with sound. nullptr if SDL is not available.
std::unique_ptr<Backend> make_window_backend(const BackendOptions& options);
// A software target of the given pixel size, no window and no sound: for headless screenshots.
std::unique_ptr<Backend> make_offscreen_backend(int width, int height);

}  // namespace engine
