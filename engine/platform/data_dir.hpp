#pragma once
// The folder where the game keeps its settings and its log.
//
// Without an override it is the user's data folder by the rule SDL_GetPrefPath follows on Linux:
// $XDG_DATA_HOME when it is an absolute path (an empty or relative one is ignored, as the XDG base
// directory rules say), else $HOME/.local/share (HOME from the password database when unset), then
// "<organisation>/<application>/". The folder is created when missing. The result always
// ends with '/'. When it cannot be created the error is logged and the path is returned anyway:
// opening files in it then fails, and each user falls back (the store to memory, the log to stderr).

#include <string>

namespace engine {

inline constexpr const char* kSettingsFileName = "settings.db";

// The folders under the user's data folder, named by the application that runs the engine.
struct DataFolderNames {
    std::string organisation;
    std::string application;
};

std::string resolve_data_dir(const std::string& override_dir, const DataFolderNames& names);

// Creates the folder and its missing parents; true when it exists as a folder afterwards.
bool make_directories(const std::string& path);

}  // namespace engine
