#pragma once
// The game's art for tests: libraries filled once and kept for the whole run (a picture may draw
// others of its library, so a library stays where it was filled), and an engine given the art the
// application gives its own.

#include "art/art.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/runtime/engine.hpp"

namespace testing_support {

inline const engine::PictureLibrary& game_pictures() {
    static engine::PictureLibrary pictures;
    static const bool registered = (art::register_all_pictures(pictures), true);
    (void)registered;
    return pictures;
}

inline const engine::SoundLibrary& game_sounds() {
    static engine::SoundLibrary sounds;
    static const bool registered = (art::register_all_sounds(sounds), true);
    (void)registered;
    return sounds;
}

// The pictures and the default art, as the application hands them to its engine.
inline void install_game_art(engine::Engine& engine) {
    art::register_all_pictures(engine.pictures());
    engine.default_art() = art::default_art();
}

}  // namespace testing_support
