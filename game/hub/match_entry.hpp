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

// A long on-screen message through the platform.
void Toast(engine::Engine& engine, const std::string& text);

enum class Seats { AsChosen, YellowAndRed };

// Requests `scene`, then takes `fee` ("<fee> Coins Deducted") or, when the balance no longer
// covers it, takes nothing ("Not Enough Coins"); the scene loads either way. YellowAndRed makes
// sure both seats of a two-seat match against an opponent are in play.
void EnterMatchScene(engine::Engine& engine, const std::string& scene, std::int32_t fee, Seats seats);

// EnterMatchScene in the next frame.
engine::Routine LoadMatchScene(engine::Engine& engine, std::string scene, std::int32_t fee, Seats seats);

}  // namespace game
