#pragma once
#include "engine/core/i18n.hpp"
// Small pieces every match mode's components use alike: sounds at the stored effects volume, the
// coin balance, showing and hiding scene objects that may be left unwired.

#include <cstdint>
#include <initializer_list>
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

// A colour's name as its seat shows it, and its win ("YELLOW WINS"), in the player's language.
engine::Message colour_message(const std::string& colour);
engine::Message wins_message(const std::string& colour);

// Shows or hides an object; an unwired (null) object is left alone.
void set_shown(engine::GameObject* object, bool shown);
bool shown(const engine::GameObject* object);

// A field a scene must wire, by its name.
struct Wire {
    std::string field;
    const void* value;
};
// Stops with a message naming the component and the first of `wires` that the scene left unset.
// Components check their wiring once when they start, instead of testing for null in their steps.
void require_wired(const char* component, std::initializer_list<Wire> wires);
void require_wired(const char* component, const Wire& wire);

// "YELLOW" -> "Yellow": the start of the seat's field and object names ("YellowPin1", "Yellowhead").
std::string title_case(const std::string& colour);

// The roll record "DatabaseforDice" as the rules read it, and its write.
std::string read_roll_record(engine::SettingsStore& store);
void write_roll_record(engine::SettingsStore& store, const std::string& record);

}  // namespace game::match
