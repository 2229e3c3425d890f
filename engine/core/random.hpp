#pragma once
// Uniform random numbers. One seedable source serves every draw of the game (the die, the seat
// choice, the opponent, the wheel); a test queue makes the next draws return given values.
// Visual effects draw from a separate source so that they never consume the game's queue.
//
// The generator is the 64-bit Mersenne Twister (std::mt19937_64), seeded from `--seed` or, without
// one, from the system's entropy by the application. An integer draw over a range of n values is
// unbiased: a 64-bit word w is mapped to the high half of w * n, and words from the few that would
// favour some values (the low half below 2^64 mod n) are drawn again. The mapping is written here,
// not left to the standard library, so that a seed gives the same draws with every library.

#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void seed(std::uint64_t seed);
    // An integer in [lo, hi), every value equally likely. lo when hi <= lo.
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

    // The unbiased draw of an integer in [0, n) from `gen`'s 64-bit words, for n >= 1.
    static std::uint64_t below(std::mt19937_64& gen, std::uint64_t n);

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
