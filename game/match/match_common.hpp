#pragma once
// Small pieces every match mode's components use alike: sounds at the stored effects volume, the
// coin balance, showing and hiding scene objects that may be left unwired.

#include <cstdint>
#include <string>

namespace engine {
class AudioSource;
struct AudioClip;
class GameObject;
class SettingsStore;
}  // namespace engine

namespace game::match {

// Plays `clip` once on `source` at the volume stored under "SoundSavedValue", read now.
void play_sound(engine::AudioSource* source, const engine::AudioClip& clip);

// Shows or hides an object; an unwired (null) object is left alone.
void set_shown(engine::GameObject* object, bool shown);
bool shown(const engine::GameObject* object);

// The roll record "DatabaseforDice" as the rules read it, and its write.
std::string read_roll_record(engine::SettingsStore& store);
void write_roll_record(engine::SettingsStore& store, const std::string& record);

}  // namespace game::match
