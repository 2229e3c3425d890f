#pragma once
// The settings keys the fuzz targets know, one of each type, as the game's own table would say.
#include <optional>
#include <string>

#include "engine/script/script.hpp"

namespace fuzz {

inline std::optional<engine::script::SettingType> setting_type(const std::string& key) {
    if (key == "Coins" || key == "Levels") return engine::script::SettingType::Int;
    if (key == "Volume") return engine::script::SettingType::Float;
    if (key == "Name" || key == "Day") return engine::script::SettingType::String;
    return std::nullopt;
}

}  // namespace fuzz
