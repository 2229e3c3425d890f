#pragma once
// An axis-aligned box collider in world units, centred on its object's position plus an offset and
// scaled by the object's world scale. It reports overlaps with other colliders, and, when it takes
// taps, receives the taps that no screen control took.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class Taps { Ignore, Receive };

class Collider : public Behaviour {
public:
    explicit Collider(Vec2 size = {1, 1}, Taps taps = Taps::Ignore) : m_size(size), m_taps(taps) {}

    Vec2 size() const { return m_size; }
    void set_size(Vec2 size);
    Vec2 offset() const { return m_offset; }
    void set_offset(Vec2 offset);
    bool receives_taps() const { return m_taps == Taps::Receive; }
    void set_taps(Taps taps) { m_taps = taps; }

    // The box in world space: x, y are its lower-left corner.
    Rect world_box() const;
    // Taking part in overlaps: enabled, on an active object not being destroyed.
    bool live() const;

    void awake() override;
    void on_disable() override;
    void on_destroy() override;
    std::string type_name() const override { return "BoxCollider"; }

private:
    Vec2 m_size;
    Vec2 m_offset{};
    Taps m_taps;
};

}  // namespace engine
