#include "engine/gfx/camera.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

Camera* main_camera_of(const World& world) { return world.scenes().find_component<Camera>(); }

namespace {
// `v` turned by `degrees`, counter-clockwise in the world (y up).
Vec2 turned(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = deg_to_rad(degrees);
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

float Camera::turn() const { return transform().rotation(); }

Vec2 Camera::world_to_screen(Vec3 world, Vec2 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixels_per_unit(screen);
    // The view turns with the camera, so the world turns the other way on the screen.
    Vec2 seen = turned({world.x - eye.x, world.y - eye.y}, -turn());
    return {screen.x / 2 + seen.x * ppu, screen.y / 2 - seen.y * ppu};
}

Vec3 Camera::screen_to_world(Vec2 point, Vec2 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixels_per_unit(screen);
    Vec2 d = turned({(point.x - screen.x / 2) / ppu, -(point.y - screen.y / 2) / ppu}, turn());
    return {eye.x + d.x, eye.y + d.y, 0};
}

}  // namespace engine
