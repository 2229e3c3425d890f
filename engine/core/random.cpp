/*
 * Supplies integer and float draws from a 64-bit Mersenne Twister, unless values have been queued.
 * A queued value is used up first, in order, and leaves the generator where it was. One that does
 * not fit is logged, clamped into the range and remembered until take_error() collects it. Seeding
 * does not empty the queue.
 */
#include "engine/core/random.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/value.hpp"

namespace engine {

Random::Random(std::uint64_t seed) : m_gen(seed) {}

void Random::seed(std::uint64_t seed) { m_gen.seed(seed); }

int Random::range_int(int lo, int hi) {
    // An empty range returns before the queue is looked at, so it uses up no queued value.
    if (hi <= lo) return lo;
    if (!m_queue.empty()) {
        Queued q = m_queue.front();
        m_queue.pop_front();
        int v = static_cast<int>(q.value);
        if (!q.is_int || v < lo || v >= hi) {
            m_error = "queued value " + to_text(q.value) + " does not fit an integer draw in [" +
                      std::to_string(lo) + ", " + std::to_string(hi) + ")";
            log_error("random", m_error);
            return std::clamp(v, lo, hi - 1);
        }
        return v;
    }
    // Widened first because hi - lo can overflow int: INT_MIN to INT_MAX gives 4294967295.
    const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(below(m_gen, n)));
}

// The high half of word * n is the result, which is below n. n must not be zero; range_int()
// ensures that.
std::uint64_t Random::below(std::mt19937_64& gen, std::uint64_t n) {
    using Wide = unsigned __int128;
    Wide product = Wide(gen()) * n;
    auto low = static_cast<std::uint64_t>(product);
    // The threshold is below n, so most draws skip the division. For n = 6 it is 4, and words with
    // a low half of 0 to 3 are redrawn.
    if (low < n) {
        // 2^64 mod n: the words whose low half falls below it are the surplus that would bias.
        const std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            product = Wide(gen()) * n;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

float Random::range_float(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Unlike range_int(), the queue comes before the equal-bounds test, and values from
    // queue_int() are accepted too.
    if (!m_queue.empty()) {
        Queued q = m_queue.front();
        m_queue.pop_front();
        float v = static_cast<float>(q.value);
        if (v < lo || v > hi) {
            m_error = "queued value " + to_text(q.value) + " does not fit a float draw in [" +
                      to_text(static_cast<double>(lo)) + ", " + to_text(static_cast<double>(hi)) + "]";
            log_error("random", m_error);
            return std::clamp(v, lo, hi);
        }
        return v;
    }
    if (hi == lo) return lo;
    // Closed range: draw on [lo, hi] by scaling a 53-bit integer over its inclusive maximum.
    std::uint64_t bits = m_gen() >> 11;
    double unit = static_cast<double>(bits) / static_cast<double>((1ULL << 53) - 1);
    return lo + static_cast<float>(unit) * (hi - lo);
}

void Random::queue_int(int value) { m_queue.push_back({true, static_cast<double>(value)}); }
void Random::queue_float(float value) { m_queue.push_back({false, value}); }

// Holds only the latest misfit, as a newer one overwrites it. Reading clears it, even when message
// is null.
bool Random::take_error(std::string* message) {
    if (m_error.empty()) return false;
    if (message) *message = m_error;
    m_error.clear();
    return true;
}

}  // namespace engine
