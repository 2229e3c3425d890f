/*
 * Helpers for match components: colour names turned into messages, sounds and visibility that
 * tolerate unset pointers, a start-up check that stops on unset ones, and access to the stored
 * roll record. They keep no state of their own; volume and record are read from the settings store
 * on each call.
 */
#include "game/match/match_common.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/assert.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"
#include "game/match/match_rules.hpp"

namespace game::match {

// The match is exact and in capitals; another spelling, such as "Yellow", gets an empty message.
engine::Message colour_message(const std::string& colour) {
    if (colour == "YELLOW") return engine::msg("YELLOW");
    if (colour == "RED") return engine::msg("RED");
    if (colour == "GREEN") return engine::msg("GREEN");
    if (colour == "BLUE") return engine::msg("BLUE");
    return {};
}

engine::Message wins_message(const std::string& colour) {
    if (colour == "YELLOW") return engine::msg("YELLOW WINS");
    if (colour == "RED") return engine::msg("RED WINS");
    if (colour == "GREEN") return engine::msg("GREEN WINS");
    if (colour == "BLUE") return engine::msg("BLUE WINS");
    return {};
}

namespace {
constexpr const char* kSoundVolumeKey = keys::SoundSavedValue;
constexpr const char* kRollRecordKey = keys::DatabaseforDice;
}  // namespace

void play_sound(engine::AudioSource* source, const engine::AudioClip& clip) {
    if (!source) return;
    // Volume is read per sound, so a changed setting applies from the next one played.
    source->play_one_shot(clip, source->engine().store().get_float(kSoundVolumeKey));
}

void set_shown(engine::GameObject* object, bool shown) {
    if (object) object->set_active(shown);
}

// A null object counts as not shown, in line with `set_shown` ignoring it.
bool shown(const engine::GameObject* object) { return object && object->active_in_scene(); }

void require_wired(const char* component, const Wire& wire) {
    // The message is built only on failure, so wired fields cost just this test.
    if (wire.value) return;
    std::string message = std::string(component) + "::" + wire.field + " is not wired: set it in the scene builder";
    ENGINE_ASSERT(wire.value != nullptr, message.c_str());
}

void require_wired(const char* component, std::initializer_list<Wire> wires) {
    for (const Wire& w : wires) require_wired(component, w);
}

std::string title_case(const std::string& colour) {
    std::string s = colour;
    // Starts at the second letter to keep the capital: "RED" becomes "Red". An empty name stays
    // empty.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

// Goes through the rules' reader, so a malformed stored value comes back as "000" and callers can
// index three slots.
std::string read_roll_record(engine::SettingsStore& store) { return rules::read_record(store.get_string(kRollRecordKey)); }

// Stores the text unchecked; validation happens when it is read back.
void write_roll_record(engine::SettingsStore& store, const std::string& record) { store.set_string(kRollRecordKey, record); }

}  // namespace game::match
