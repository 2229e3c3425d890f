#pragma once
// What passes between the hub and a match across a scene load: the seats the hub chose for the
// next match (YELLOW always plays), and what the match asked the hub to open when it ends
// ("offlineRestart", "ComputerRestart", "OnlineRestart", or "null" for the normal start).
//
// The hub shows them under its own components' names (`PlayerSelectionScript`'s seat flags and
// `loadingBarControl::RestartString`, which refer to these); a match reads and writes them here,
// so no mode needs the hub to start or to end.

#include <string>

namespace engine {
class ClassRegistry;
}

namespace game::handover {

struct SeatFlags {
    bool yellow = true;
    bool red = true;
    bool green = true;
    bool blue = true;
};

inline SeatFlags seats;
inline std::string restart_request = "null";

// The two seats of a match against an opponent (computer or online).
inline void enable_yellow_and_red() { seats.yellow = seats.red = true; }

// Registers the class-wide fields that scripts and tests read by the hub's class names
// ("PlayerSelectionScript" for the seat flags, "loadingBarControl" for "RestartString"), each with
// the reset that puts back a fresh run's values.
void register_classes(engine::ClassRegistry& classes);

}  // namespace game::handover
