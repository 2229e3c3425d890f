/*
 * Turns accumulated real time into a picture index and an absolute angle, so the animation's speed
 * does not depend on the frame rate.
 */
#include "engine/ui/animator.hpp"

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void Animator::update() {
    m_time += world().clock().real_delta();
    if (!frames.empty()) {
        // With 4 frames at 20 a second, 0.27 s gives 5, so picture 1.
        const Sprite& frame = frames[static_cast<std::size_t>(m_time * frames_per_second) % frames.size()];
        if (auto* sr = object().get<SpriteRenderer>()) sr->sprite = frame;
        else if (auto* image = object().get<Image>()) image->sprite = frame;
    }
    transform().set_local_rotation(static_cast<float>(std::fmod(m_time * degrees_per_second, 360.0)));
}

}  // namespace engine
