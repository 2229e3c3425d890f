#pragma once
// Where the board lies in the world, shared by the match scenes: the 15 x 15 cells of
// art/board_layout.hpp mapped to world units, the four colours' paths of 57 squares, and the size
// of a token's collider.
//
// The cell is 0.45 world units, which puts each seat's die just outside the board by its base.
// Tokens sharing a spread square are drawn at kSpreadScale and the resting one moves kSpreadShift
// aside: it stays inside its own square, its collider touches nothing of the square beside it, and
// it still overlaps the token it made room for, so the pair never comes apart.

#include <string>

#include "art/board_layout.hpp"
#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes::board {

inline constexpr float kCell = 0.45f;
inline constexpr float kBoardSize = kCell * art::kGrid;
// The board's centre in the world; the camera looks at it.
inline constexpr engine::Vec3 kCentre{0, 1, 0};
// The box of a token's collider: smaller than a cell, so tokens on neighbouring squares never
// overlap, and tokens on one square always do.
inline constexpr float kTokenCollider = 0.448f;
inline constexpr float kTokenSize = 0.42f;
inline constexpr float kSpreadScale = 0.5f;
// The moved token's collider ends just short of the next square's token's (at full size).
inline constexpr float kSpreadShift = kCell - kTokenCollider / 2 * (1 + kSpreadScale) - 0.004f;
// Tokens stand nearer the camera than the board and the die, so taps reach them first.
inline constexpr float kTokenZ = -1;

engine::Vec3 to_world(art::Cell cell, float z = 0);
// "YELLOW" -> art::Colour::Yellow, and so on.
art::Colour colour_of(const std::string& colour);

// A root object named `name` whose 57 children "0" to "56" are the colour's path squares in order;
// inactive, since the squares carry nothing but their position.
engine::GameObject& add_path(engine::Scene& scene, const std::string& name, art::Colour colour);

}  // namespace scenes::board
