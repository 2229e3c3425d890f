#pragma once
// The way from the hub into a match: the loading routine that requests the match scene and takes
// its entry fee in the same frame, and the toasts that tell the player about fees and refusals.

#include <cstdint>
#include <string>

#include "engine/core/routine.hpp"

namespace engine {
class Engine;
}

namespace game {

// What the match being played cost to enter: the fee taken as its scene was requested, or 0 when
// none was (the balance no longer covered it, a rematch, a scene loaded without the hub).
struct EntryFee {
    static inline std::int32_t paid = 0;
};

// A long on-screen message through the platform.
void Toast(engine::Engine& engine, const std::string& text);

enum class Seats { AsChosen, YellowAndRed };

// Requests `scene`, then takes `fee` ("<fee> Coins Deducted") or, when the balance no longer
// covers it, takes nothing ("Not Enough Coins"); the scene loads either way. EntryFee says which. YellowAndRed makes
// sure both seats of a two-seat match against an opponent are in play. Once a scene load has been
// asked for (by an earlier tap on PLAY in the same frame, or by anything else), it does nothing:
// one match, one fee.
void EnterMatchScene(engine::Engine& engine, const std::string& scene, std::int32_t fee, Seats seats);

// EnterMatchScene in the next frame.
engine::Routine LoadMatchScene(engine::Engine& engine, std::string scene, std::int32_t fee, Seats seats);

}  // namespace game
