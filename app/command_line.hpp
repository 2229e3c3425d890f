#pragma once
// The command line of `ludo`: options and their checks. Parsing is pure, so it is tested alone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;  // --version: print the name and version and exit
    std::string script;    // --script FILE: run it headless (or in a window with --window)
    bool window = false;   // --window: a script shows in a real window at real speed
    double fps = 60;       // --fps N: simulated frames per second of headless runs
    double pace = 1;       // --pace N: simulated seconds per second of the clock while a friends' room is open
    std::optional<std::uint64_t> seed;  // --seed N: the game's draws; else a fresh seed per run
    std::string data_dir;  // --data-dir DIR: settings and log there instead of the user's folder
    bool fresh = false;    // --fresh: remove the settings file first
    bool verbose = false;  // --verbose: debug lines in the log
    std::optional<std::int64_t> frames;  // --frames N: quit after N frames
    std::string scene;     // --scene NAME: start there instead of the first scene
    std::string language;  // --language CODE: this run in that language (not stored)
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// `args` without the program name. Takes "--name value" and "--name=value".
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// The text --help prints.
std::string usage_text();

// The game's name and version ("Ludo Zorvane 1.2.3"), as the build sets them; --version prints it
// and the log's first line of each run carries it.
std::string version_text();

}  // namespace app
