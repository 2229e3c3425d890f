/*
 * Runs each scene group's own registrar on the one manager passed in; a new group needs its call
 * here.
 */
#include "scenes/scenes.hpp"

namespace scenes {

void register_all_scenes(engine::SceneManager& scenes) {
    register_match_scenes(scenes);
    register_computer_scene(scenes);
    register_online_scene(scenes);
    register_friends_scene(scenes);
    register_hub_scenes(scenes);
    register_wheel_scene(scenes);
    register_daily_rewards_scene(scenes);
}

}  // namespace scenes
