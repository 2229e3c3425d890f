#pragma once
// The volume of the sound effects ("SoundSavedValue", 0 to 1), set with the settings panel's
// sound slider. The matches read the stored value each time an effect plays; this component only
// keeps the value, its own audio source (the hub's click sound) and the slider in step.
//
// Its object survives scene loads and exists once: a controller of a later hub visit hands its
// new slider to the one already kept and removes itself. The controller binds the slider's change
// itself, because it outlives the hub scene that holds the slider.

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class SoundController : public engine::Behaviour {
public:
    engine::GameObject* Sound_Slider = nullptr;

    void WhenValueChangedStart();
    void WhenValueChanged();

    // The hub's button click, at the stored effect volume.
    static void PlayClick(engine::Engine& engine);

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<SoundController> members;

private:
    void take_slider(engine::GameObject* slider);
    engine::AudioSource* source() const;
    bool m_removed = false;
};

}  // namespace game
