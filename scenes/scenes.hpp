#pragma once
// Registers every scene of the game with the engine, under the names the game loads them by.

namespace engine {
class SceneManager;
}

namespace scenes {

// The name of the scene the game starts with.
extern const char* const kFirstScene;

void register_all_scenes(engine::SceneManager& scenes);

// One per group of scenes, each in its own file.
void register_match_scenes(engine::SceneManager& scenes);  // "PlayerScene"
void register_computer_scene(engine::SceneManager& scenes);  // "ComputerPlay"
void register_hub_scenes(engine::SceneManager& scenes);    // the first scene, "SplashScreen"
void register_wheel_scene(engine::SceneManager& scenes);   // "SpinWheel"
void register_daily_rewards_scene(engine::SceneManager& scenes);  // "Daily Rewards Landscape"
void register_online_scene(engine::SceneManager& scenes);  // "OnlinePlayer"
void register_friends_scene(engine::SceneManager& scenes);  // "FriendsPlay"

}  // namespace scenes
