#pragma once
// Draws a picture in the world, centred on its object, `size` world units across (scaled by the
// object's world scale and turned by its rotation). Higher sorting orders are drawn over lower
// ones; equal orders follow the hierarchy order (later on top).

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() = default;
    SpriteRenderer(Sprite sprite, Vec2 size, int sorting_order = 0)
        : sprite(std::move(sprite)), size(size), sorting_order(sorting_order) {}

    Sprite sprite;
    Vec2 size{1, 1};
    Color color{};
    int sorting_order = 0;

    void inspect(Inspector& in) override {
        in.field("sprite", sprite.name);
        in.field("sorting_order", sorting_order);
    }
};

}  // namespace engine
