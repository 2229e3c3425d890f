#pragma once
// An orthographic camera looking at the world from its object's position. `ortho_size` is half the
// height of the view in world units; the width follows the screen's aspect. The camera's turn (its
// object's rotation about z) turns the view: a camera turned by 90 degrees shows the world turned
// by -90, and a sprite turned as the camera is drawn upright.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

class World;

class Camera : public Behaviour {
public:
    explicit Camera(float ortho_size = 5) : m_ortho_size(ortho_size) {}

    float ortho_size() const { return m_ortho_size; }
    void set_ortho_size(float s) { m_ortho_size = s; }
    Color background() const { return m_background; }
    void set_background(Color c) { m_background = c; }

    // Degrees, counter-clockwise in the world.
    float turn() const;
    // Screen points are in the logical screen: origin top left, y down.
    Vec2 world_to_screen(Vec3 world, Vec2 screen) const;
    Vec3 screen_to_world(Vec2 point, Vec2 screen) const;
    float pixels_per_unit(Vec2 screen) const { return screen.y / (2 * m_ortho_size); }

private:
    float m_ortho_size;
    Color m_background{0.1f, 0.1f, 0.12f, 1};
};

// The first camera of the active scene, else of the persistent one; nullptr without one.
Camera* main_camera_of(const World& world);

}  // namespace engine
