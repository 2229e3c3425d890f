/*
 * Keeps one sound controller alive across scenes and ties its volume to the stored value and the
 * current slider. start either keeps this object or gives its slider to the one already kept.
 * take_slider then binds the slider and applies the stored volume, and WhenValueChanged carries
 * later slider moves back to the source and the store.
 */
#include "game/hub/sound_controller.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/controls.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {
// Rides on the slider's object and forgets the slider for the controller when the hub scene that
// holds it goes away, so the kept controller never reaches a destroyed slider.
class SliderLink : public engine::Behaviour {
public:
    SliderLink(engine::GameObject** ref, engine::GameObject* slider) : m_ref(ref), m_slider(slider) {}
    ~SliderLink() override {
        // Clears the reference only while it still names this slider; if the controller has
        // already taken a newer one, that stays.
        if (*m_ref == m_slider) *m_ref = nullptr;
    }

private:
    engine::GameObject** m_ref;
    engine::GameObject* m_slider;
};
}  // namespace

void SoundController::start() {
    auto& scenes = engine().scenes();
    for (SoundController* kept : scenes.persistent().find_components<SoundController>()) {
        // m_removed marks a controller that has handed over its slider, so it is not taken for the
        // kept one.
        if (kept == this || kept->m_removed) continue;
        kept->take_slider(Sound_Slider);
        m_removed = true;
        object().destroy();
        return;
    }
    scenes.keep_across_loads(object());
    take_slider(Sound_Slider);
}

void SoundController::take_slider(engine::GameObject* slider) {
    Sound_Slider = slider;
    if (auto* s = slider ? slider->get<engine::Slider>() : nullptr) {
        s->on_value_changed.add([this](float) { WhenValueChanged(); });
        // The link gets the address of this controller's own field, so the controller must outlive
        // the slider's object.
        slider->add<SliderLink>(&Sound_Slider, slider);
    }
    WhenValueChangedStart();
}

engine::AudioSource* SoundController::source() const { return object().get<engine::AudioSource>(); }

void SoundController::WhenValueChangedStart() {
    auto& store = engine().store();
    // Tests for the key, not the value, so a stored 0 stays silent and only a missing setting
    // becomes full volume.
    if (!store.has(keys::SoundSavedValue)) store.set_float(keys::SoundSavedValue, 1.0f);
    float volume = store.get_float(keys::SoundSavedValue);
    if (auto* a = source()) a->set_volume(volume);
    if (auto* s = Sound_Slider ? Sound_Slider->get<engine::Slider>() : nullptr) s->set_value(volume);
}

void SoundController::WhenValueChanged() {
    auto* s = Sound_Slider ? Sound_Slider->get<engine::Slider>() : nullptr;
    if (!s) return;
    if (auto* a = source()) a->set_volume(s->value());
    engine().store().set_float(keys::SoundSavedValue, s->value());
}

void SoundController::PlayClick(engine::Engine& engine) {
    // The first kept controller plays the click; with none kept there is no sound.
    for (SoundController* c : engine.scenes().persistent().find_components<SoundController>()) {
        if (auto* a = c->source()) a->play_one_shot({"sfx/click"}, engine.store().get_float(keys::SoundSavedValue));
        return;
    }
}

const engine::Members<SoundController> SoundController::members{
    engine::field("Sound_Slider", &SoundController::Sound_Slider),
    engine::op("WhenValueChangedStart", &SoundController::WhenValueChangedStart),
    engine::op("WhenValueChanged", &SoundController::WhenValueChanged),
};

void SoundController::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
