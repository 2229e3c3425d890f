#include "engine/core/scene_manager.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

// FIXME: the pass-and-play match scene is not built yet.
void register_match_scenes(engine::SceneManager& scenes) { scenes.register_scene("PlayerScene", [](engine::Scene& s) { s.create("Placeholder"); }); }

}  // namespace scenes
