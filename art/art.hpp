#pragma once
// Registers every picture and sound of the game in the libraries it is given (the engine's), and
// names the pictures the engine's own parts show where a scene names none.

#include "engine/gfx/resources.hpp"

namespace art {

void register_all_pictures(engine::PictureLibrary& pictures);
void register_all_sounds(engine::SoundLibrary& sounds);
// The input field's box, the focus ring, a particle, the slider's and the scrollbar's parts and the
// window's icon, as this game draws them.
engine::DefaultArt default_art();

}  // namespace art
