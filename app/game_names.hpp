#pragma once
// The game's own names, which the engine takes from the application: the window's title, the
// application's identifier (its store page), the folders of its data and the name of its log.

#include "engine/core/i18n.hpp"

namespace app {

inline constexpr const char* kWindowTitle = N_("Ludo Zorvane");  // shown in the player's language
inline constexpr const char* kAppId = "com.zorvane.ludo";
inline constexpr const char* kDataOrganisation = "Zorvane";
inline constexpr const char* kDataApplication = "Ludo Zorvane";
inline constexpr const char* kLogFileName = "ludo.log";

}  // namespace app
