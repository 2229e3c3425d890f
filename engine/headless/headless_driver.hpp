#pragma once
// Runs the engine without a window. Every frame lasts a fixed step of simulated real time (1/fps)
// and runs as fast as the machine allows, so a script's `wait 60` takes a fraction of a second.
// Nothing is drawn until a screenshot asks for a picture: then an offscreen backend, made on first
// use by the factory the application gives, draws the current frame and writes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/backend.hpp"

namespace engine {

class Engine;

class HeadlessDriver {
public:
    using BackendFactory = std::function<std::unique_ptr<Backend>()>;
    static constexpr double kDefaultFps = 60;

    explicit HeadlessDriver(Engine& engine, double fps = kDefaultFps, BackendFactory offscreen = {});
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    double frame_seconds() const { return m_frame_seconds; }
    std::uint64_t frames_run() const { return m_frames; }

    // One frame of 1/fps s of real time.
    void frame();
    // Draws the current frame offscreen and writes it as a PNG file. False (with a log line) when
    // there is no offscreen drawing or the file cannot be written.
    bool screenshot(const std::string& path);

private:
    Engine& m_engine;
    double m_frame_seconds;
    BackendFactory m_factory;
    std::unique_ptr<Backend> m_offscreen;
    bool m_offscreen_failed = false;
    std::uint64_t m_frames = 0;
};

}  // namespace engine
