#pragma once
// Registers every picture and sound of the game in the engine's libraries.

namespace art {

void register_all_pictures();
void register_all_sounds();

}  // namespace art
