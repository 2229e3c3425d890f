/*
 * Works out a collider's box from its object's transform on every call, and registers the collider
 * with the Physics service on awake. Disabling only marks the service dirty; destruction removes
 * it.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

// A new size or offset moves the box as a move of its object would.
void Collider::set_size(Vec2 size) {
    m_size = size;
    if (attached()) world().transforms_changed();
}

void Collider::set_offset(Vec2 offset) {
    m_offset = offset;
    if (attached()) world().transforms_changed();
}

Rect Collider::world_box() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossy_scale();
    // The size drops the scale's sign but the offset keeps it: at x scale -2, width 1 gives 2 and
    // offset 1 moves the centre 2 left.
    float w = m_size.x * std::fabs(s.x), h = m_size.y * std::fabs(s.y);
    float cx = p.x + m_offset.x * s.x, cy = p.y + m_offset.y * s.y;
    return {cx - w / 2, cy - h / 2, w, h};
}

bool Collider::live() const { return active_and_enabled() && !object().destroy_requested(); }

void Collider::awake() { world().service<Physics>().add(this); }

void Collider::on_disable() { world().service<Physics>().mark_dirty(); }

void Collider::on_destroy() { world().service<Physics>().remove(this); }

}  // namespace engine
