#pragma once
// Keyframed animation curves, as an editor draws them: each key has a time, a value and an in and
// an out tangent (slopes, value per unit of time). Between two keys the curve is the cubic Hermite
// spline of their values and of the left key's out tangent and the right key's in tangent; an
// infinite tangent on either side makes that stretch a step (the left key's value holds). Outside
// the keys the curve holds the first or the last key's value. A curve without keys is 0.

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;
    float out_tangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Keeps the keys ordered by time; a key at the time of an existing one replaces it.
    void add_key(Keyframe key);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }
    // The time of the last key minus that of the first (0 with fewer than two keys).
    float duration() const;

    float evaluate(float time) const;
    float operator()(float time) const { return evaluate(time); }

    // From (t0, v0) to (t1, v1) with zero tangents: eases in and out (smoothstep over 0..1).
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // A scale pulse over `duration`: from `rest` up to `peak` at the half and back to `rest`,
    // eased at every key (a token's step, a marker's throb).
    static AnimationCurve pulse(float duration, float rest, float peak);

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
