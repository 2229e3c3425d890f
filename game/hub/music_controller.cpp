/*
 * Keeps one stored volume in step with the audio source on this object and with a slider. start()
 * loads it into both, and a moved slider writes it back to the source and the store.
 */
#include "game/hub/music_controller.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/controls.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

void MusicController::start() {
    // The volume is set before playback, so the music does not begin at another loudness.
    SliderStartingvalue();
    if (auto* a = object().get<engine::AudioSource>()) a->play();
}

void MusicController::SliderStartingvalue() {
    auto& store = engine().store();
    // Tests for presence, not for the value: a stored 0 stays silent on the next start.
    if (!store.has(keys::MusicValue)) store.set_float(keys::MusicValue, 1.0f);
    float volume = store.get_float(keys::MusicValue);
    if (auto* a = object().get<engine::AudioSource>()) a->set_volume(volume);
    if (auto* s = MusicSlider ? MusicSlider->get<engine::Slider>() : nullptr) s->set_value(volume);
}

void MusicController::SliderValueAfterChange() {
    auto* s = MusicSlider ? MusicSlider->get<engine::Slider>() : nullptr;
    // Without a slider there is no new value, and the stored volume stays.
    if (!s) return;
    if (auto* a = object().get<engine::AudioSource>()) a->set_volume(s->value());
    engine().store().set_float(keys::MusicValue, s->value());
}

const engine::Members<MusicController> MusicController::members{
    engine::field("MusicSlider", &MusicController::MusicSlider),
    engine::op("SliderStartingvalue", &MusicController::SliderStartingvalue),
    engine::op("SliderValueAfterChange", &MusicController::SliderValueAfterChange),
};

void MusicController::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
