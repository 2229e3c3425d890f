#pragma once
// What the match panels of every mode share: the player's name and picture in two places and the
// coin balance, filled once when the match starts; the quit panel that pauses the match; the
// cover panel; and leaving the match for the hub with a restart request. Each mode's panels class
// (`PanelsScript`, `PanelsScriptComputer`, `PanelsScriptOnline`) names its fields and its ways out.

#include <array>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class PanelsBase : public engine::Behaviour {
public:
    engine::GameObject* QuitPanel = nullptr;
    std::vector<engine::Sprite> Allpics;  // the avatars, indexed by "userpic"
    engine::GameObject* backgroundforinterstital = nullptr;
    engine::Text* coinstext = nullptr;

    void QuitPanelActive();
    void QuitPanelDeActive();
    engine::Routine Showbackgroundforinterstital();

    // The places of the player's name and picture (two or more), by reference to the mode's
    // fields, so that the scene builder sets them and the scene start fills them through one list.
    using Place = std::pair<engine::Text**, engine::Image**>;
    virtual std::vector<Place> places() = 0;

    void start() override;

protected:
    // Back to the hub with `restart` as its restart request ("null" for its usual start), time
    // running again.
    void leave(const char* restart);
    void inspect_shared(engine::Inspector& in);
};

}  // namespace game
