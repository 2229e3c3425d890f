#pragma once
// Uniform random numbers. One seedable source serves every draw of the game (the die, the seat
// choice, the opponent, the wheel); a test queue makes the next draws return given values.
// Visual effects draw from a separate source so that they never consume the game's queue.

#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void seed(std::uint64_t seed);
    // An integer in [lo, hi). lo when hi <= lo.
    int range_int(int lo, int hi);
    // A float in [lo, hi].
    float range_float(float lo, float hi);

    void queue_int(int value);
    void queue_float(float value);
    std::size_t queued() const { return m_queue.size(); }
    void clear_queue() { m_queue.clear(); }

    // A queued value that did not fit its draw. The draw then returns the nearest value in range;
    // the runner reports the error. Reading it clears it.
    bool take_error(std::string* message);

private:
    struct Queued {
        bool is_int;
        double value;
    };
    std::mt19937_64 m_gen;
    std::deque<Queued> m_queue;
    std::string m_error;
};

}  // namespace engine
