#pragma once
// The screens of the match with friends on other devices (see friends_scenes.cpp).

namespace engine {
class GameObject;
class SceneManager;
}  // namespace engine

namespace game::friends {
class FriendsRoomPanel;
}

namespace scenes {

// The hub's room panel, full screen over `canvas`, inactive until the mode choice opens it.
game::friends::FriendsRoomPanel& add_friends_room(engine::GameObject& canvas);

}  // namespace scenes
