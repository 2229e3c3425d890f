#include "game/match/match_common.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "game/match/match_rules.hpp"

namespace game::match {

namespace {
constexpr const char* kSoundVolumeKey = "SoundSavedValue";
constexpr const char* kCoinsKey = "Coins";
constexpr const char* kRollRecordKey = "DatabaseforDice";
}  // namespace

void play_sound(engine::AudioSource* source, const engine::AudioClip& clip) {
    if (!source) return;
    source->play_one_shot(clip, source->engine().store().get_float(kSoundVolumeKey));
}

std::int32_t add_coins(engine::SettingsStore& store, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    auto sum = static_cast<std::int32_t>(std::clamp(std::int64_t{store.get_int(kCoinsKey)} + amount, lo, hi));
    store.set_int(kCoinsKey, sum);
    return sum;
}

void set_shown(engine::GameObject* object, bool shown) {
    if (object) object->set_active(shown);
}

bool shown(const engine::GameObject* object) { return object && object->active_in_scene(); }

std::string read_roll_record(engine::SettingsStore& store) { return rules::read_record(store.get_string(kRollRecordKey)); }

void write_roll_record(engine::SettingsStore& store, const std::string& record) { store.set_string(kRollRecordKey, record); }

}  // namespace game::match
