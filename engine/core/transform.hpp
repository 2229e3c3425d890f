#pragma once
// Position, rotation about z (degrees) and scale of a scene object, local to its parent.
// A setter that changes a value tells the engine (World::transforms_changed), so that what is
// worked out from world positions (the physics step's boxes) is worked out again only after a move.

#include <cstring>

#include "engine/core/math.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    Vec3 local_position() const { return m_position; }
    void set_local_position(Vec3 p) { assign(m_position, p); }
    float local_rotation() const { return m_rotation; }
    void set_local_rotation(float degrees) { assign(m_rotation, degrees); }
    Vec3 local_scale() const { return m_scale; }
    void set_local_scale(Vec3 s) { assign(m_scale, s); }

    Vec3 position() const;
    void set_position(Vec3 world);
    float rotation() const;
    void set_rotation(float world_degrees);
    Vec3 lossy_scale() const;

    // A point given in this transform's local space, in world space.
    Vec3 to_world(Vec3 local) const;
    Vec3 to_local(Vec3 world) const;

private:
    // Stores the value; a value that differs in any bit counts as a move.
    template <class T>
    void assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        moved();
    }
    void moved() const;

    GameObject& m_owner;
    Vec3 m_position{};
    float m_rotation = 0;
    Vec3 m_scale{1, 1, 1};
};

}  // namespace engine
