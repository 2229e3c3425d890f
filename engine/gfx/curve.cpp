/*
 * Stores keys in strict time order and evaluates the curve between the two that surround a given
 * time. The constructor and the factory functions build through add_key, and evaluate depends on
 * the order and the distinct times it keeps.
 */
#include "engine/gfx/curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) add_key(k);
}

void AnimationCurve::add_key(Keyframe key) {
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time)
        *at = key;
    else
        m_keys.insert(at, key);
}

float AnimationCurve::duration() const { return m_keys.size() < 2 ? 0 : m_keys.back().time - m_keys.front().time; }

float AnimationCurve::evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // Past these two returns a finite time lies strictly between two keys, so both right and right
    // - 1 exist.
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The stretch whose right key is the first one after `time`.
    auto right = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    if (std::isinf(k0.out_tangent) || std::isinf(k1.in_tangent)) return k0.value;
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. From (0,
    // 0) to (1, 1) with zero tangents, time 0.25 leaves only h01 = 0.15625.
    return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // With equal times the second key replaces the first, leaving the constant v1.
    float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::pulse(float duration, float rest, float peak) {
    return AnimationCurve{{0, rest, 0, 0}, {duration / 2, peak, 0, 0}, {duration, rest, 0, 0}};
}

}  // namespace engine
