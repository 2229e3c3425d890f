#include "engine/core/scene_manager.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

// Until the hub exists the game starts at the pass-and-play match.
const char* const kFirstScene = "PlayerScene";

void register_hub_scenes(engine::SceneManager&) {}

}  // namespace scenes
