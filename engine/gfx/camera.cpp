#include "engine/gfx/camera.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

Vec2 Camera::world_to_screen(Vec3 world, Vec2 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixels_per_unit(screen);
    return {screen.x / 2 + (world.x - eye.x) * ppu, screen.y / 2 - (world.y - eye.y) * ppu};
}

Vec3 Camera::screen_to_world(Vec2 point, Vec2 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixels_per_unit(screen);
    return {eye.x + (point.x - screen.x / 2) / ppu, eye.y - (point.y - screen.y / 2) / ppu, 0};
}

}  // namespace engine
