/*
 * Converts points, angles and scales between an object's local space and the world by recursing up
 * the chain of parents. Results are not cached, so a query walks to the root. The world setters
 * work out the matching local value and store it through the local setters, which report the move.
 */
#include "engine/core/transform.hpp"

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

namespace {
Vec3 rotate_z(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = deg_to_rad(degrees);
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::moved() const { m_owner.world().transforms_changed(); }

Vec3 Transform::to_world(Vec3 local) const {
    // Scale, then turn, then shift: with scale 2, rotation 90 and position (5, 0), the point (1,
    // 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vec3 scaled{local.x * m_scale.x, local.y * m_scale.y, local.z * m_scale.z};
    Vec3 p = rotate_z(scaled, m_rotation) + m_position;
    const GameObject* parent = m_owner.parent();
    return parent ? parent->transform().to_world(p) : p;
}

Vec3 Transform::to_local(Vec3 world) const {
    const GameObject* parent = m_owner.parent();
    // Undoes to_world in reverse order, so the outermost parent is taken off first.
    Vec3 p = parent ? parent->transform().to_local(world) : world;
    Vec3 d = rotate_z(p - m_position, -m_rotation);
    // A zero scale flattens its axis and has no inverse; that coordinate becomes 0 rather than
    // infinity or NaN.
    auto safe_div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safe_div(d.x, m_scale.x), safe_div(d.y, m_scale.y), safe_div(d.z, m_scale.z)};
}

Vec3 Transform::position() const {
    const GameObject* parent = m_owner.parent();
    return parent ? parent->transform().to_world(m_position) : m_position;
}

void Transform::set_position(Vec3 world) {
    const GameObject* parent = m_owner.parent();
    set_local_position(parent ? parent->transform().to_local(world) : world);
}

float Transform::rotation() const {
    const GameObject* parent = m_owner.parent();
    return parent ? parent->transform().rotation() + m_rotation : m_rotation;
}

void Transform::set_rotation(float world_degrees) {
    const GameObject* parent = m_owner.parent();
    set_local_rotation(parent ? world_degrees - parent->transform().rotation() : world_degrees);
}

Vec3 Transform::lossy_scale() const {
    const GameObject* parent = m_owner.parent();
    if (!parent) return m_scale;
    Vec3 p = parent->transform().lossy_scale();
    return {p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z};
}

}  // namespace engine
