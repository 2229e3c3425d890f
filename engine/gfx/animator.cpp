/*
 * Derives the sprite frame and the rotation from one running total of real time.
 */
#include "engine/gfx/animator.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace engine {

void Animator::update() {
    m_time += engine().clock().real_delta();
    auto* sr = object().get<SpriteRenderer>();
    if (sr && !frames.empty()) {
        // At 10 frames per second with 4 frames, 0.75 seconds gives 7 % 4 = 3.
        auto i = static_cast<std::size_t>(m_time * frames_per_second) % frames.size();
        sr->sprite = frames[i];
    }
    transform().set_local_rotation(static_cast<float>(std::fmod(m_time * degrees_per_second, 360.0)));
}

}  // namespace engine
