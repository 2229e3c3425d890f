/*
 * Advances the engine by a constant time step per call and counts the frames, touching the drawing
 * backend only when a screenshot is requested. The backend, once opened, is kept for later
 * screenshots.
 */
#include "engine/headless/headless_driver.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

HeadlessDriver::HeadlessDriver(Engine& engine, double fps, BackendFactory offscreen)
    : m_engine(engine), m_frame_seconds(1.0 / (fps > 0 ? fps : kDefaultFps)), m_factory(std::move(offscreen)) {}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::frame() {
    m_engine.frame(m_frame_seconds);
    ++m_frames;
}

bool HeadlessDriver::screenshot(const std::string& path) {
    // Creation is tried once: a missing factory, a null result or a failed open sets the flag, and
    // later calls return false without logging again.
    if (!m_offscreen && !m_offscreen_failed) {
        if (m_factory) m_offscreen = m_factory();
        if (m_offscreen && !m_offscreen->open(m_engine)) m_offscreen.reset();
        if (!m_offscreen) {
            m_offscreen_failed = true;
            log_error("headless", "no offscreen drawing, so no screenshots in this run");
        }
    }
    if (!m_offscreen) return false;
    m_offscreen->draw();
    return m_offscreen->screenshot(path);
}

}  // namespace engine
