#pragma once
// The music of the hub ("music/loop" on its own audio source) and its volume ("MusicValue", 0 to
// 1), set with the settings panel's music slider. It ends with the hub scene.

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
}

namespace game {

class MusicController : public engine::Behaviour {
public:
    engine::GameObject* MusicSlider = nullptr;

    void SliderStartingvalue();
    void SliderValueAfterChange();

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<MusicController> members;
};

}  // namespace game
