#pragma once
// The application: puts the game together (data folder, log, settings store, platform, pictures,
// sounds, scenes, backend) and runs it, in a window or from a script.

#include <iosfwd>
#include <string>

#include "app/command_line.hpp"
#include "engine/platform/desktop_rewarded_video.hpp"

namespace app {

// Runs the game with the given options. Returns the process exit status: 0, 1 when a script
// failed or the game could not start, 2 for an unknown start scene.
int run(const Options& options, std::ostream& out, std::ostream& err);

// The desktop's rewarded video as the game shows it: its controls in the game's own faces, and a
// click-through to the store page of the app `app_id`.
engine::DesktopVideoConfig video_config(const std::string& app_id);

// The whole command line: parses it, prints help or errors (exit status 2), runs.
int main(int argc, char** argv);

}  // namespace app
