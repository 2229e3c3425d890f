#pragma once
// The frame's clocks. Real time always runs; game time is real time times the time scale, so it
// stands still while the scale is 0. Game code reads time only from here, never from the system.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Physics steps run at this fixed interval of game time.
    static constexpr double kFixedStep = 0.02;
    // Waits compare against deadlines with this tolerance so that 60 frames of 1/60 s make 1 s.
    static constexpr double kEpsilon = 1e-9;

    double real_time() const { return m_real_time; }
    double game_time() const { return m_game_time; }
    double real_delta() const { return m_real_delta; }
    double game_delta() const { return m_game_delta; }
    double time_scale() const { return m_time_scale; }
    void set_time_scale(double scale) { m_time_scale = scale < 0 ? 0 : scale; }
    std::uint64_t frame() const { return m_frame; }

    // Starts a frame that lasts `real_dt` seconds of real time.
    void begin_frame(double real_dt) {
        ++m_frame;
        m_real_delta = real_dt;
        m_game_delta = real_dt * m_time_scale;
        m_real_time += m_real_delta;
        m_game_time += m_game_delta;
    }

private:
    double m_real_time = 0, m_game_time = 0;
    double m_real_delta = 0, m_game_delta = 0;
    double m_time_scale = 1;
    std::uint64_t m_frame = 0;
};

}  // namespace engine
