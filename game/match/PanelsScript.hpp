#pragma once
// The screen furniture of the pass-and-play match: the player's name, picture and coins shown when
// the match starts, the quit panel that pauses the match, and the two ways out, home to the hub or
// into a new match through the hub's player selection.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class PanelsScript : public engine::Behaviour {
public:
    engine::GameObject* QuitPanel = nullptr;
    engine::Text* offlineusername = nullptr;
    engine::Image* OflineProfilePic = nullptr;
    engine::Text* offlineusername1 = nullptr;
    engine::Image* OflineProfilePic1 = nullptr;
    std::vector<engine::Sprite> Allpics;  // the avatars, indexed by "userpic"
    engine::GameObject* backgroundforinterstital = nullptr;
    engine::Text* coinstext = nullptr;

    void SplashScene();
    void RestartOfflineScene();
    void QuitPanelActive();
    void QuitPanelDeActive();
    engine::Routine Showbackgroundforinterstital();

    void start() override;
    void inspect(engine::Inspector& in) override;

private:
    void leave(const char* restart);
};

}  // namespace game
