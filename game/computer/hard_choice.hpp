#pragma once
// The Hard computer's choice among its highlighted tokens, by a rule list tried in order:
//   1. capture: the move ends on an opponent's token, off the safe squares;
//   2. finish: the move ends on the finish square;
//   3. leave the base (with a six);
//   4. escape: the token stands within reach of an opponent behind it (one to six squares) and
//      the move takes it out of reach;
//   5. safe: the move ends on a safe square, or in the token's home column where no opponent goes;
//   6. otherwise the token furthest along.
// Within a rule the token furthest along is taken. The rules are pure functions of a position;
// `hard_pick_token` reads the position off a match's board.

#include <array>
#include <cstddef>
#include <vector>

#include "game/match/match_rules.hpp"

namespace game {
class DiceBase;
class PinBase;
}  // namespace game

namespace game::computer {

struct TokenSpot {
    bool at_home = true;
    bool finished = false;
    int square = 0;  // the index on its own colour's path
};

struct Position {
    std::vector<TokenSpot> mine, theirs;
    // For each index of the opponents' path, the mover's path index of the same board square, or
    // -1 where the mover's path does not pass (the opponents' home column).
    std::array<int, rules::kPathSquares> their_to_mine{};
};

enum class Rule { Capture, Finish, LeaveBase, Escape, Safe, Furthest };

struct Pick {
    std::size_t token;  // index into `mine`
    Rule rule;
};

// The pick among `candidates` (indices into `mine`, each movable by `value`; not empty).
Pick hard_pick(const Position& position, const std::vector<std::size_t>& candidates, int value);

// The board of two seats facing each other (YELLOW and RED of the matches against the device):
// the opponents' square j lies on the mover's square j + 26 around the 52 squares of the ring.
std::array<int, rules::kPathSquares> facing_seats();

// The Hard pick among the highlighted tokens `lit` of the seat in turn, on the board of `dice`
// (a two-seat board: the other seat's tokens are the opponents).
PinBase* hard_pick_token(const DiceBase& dice, const std::vector<PinBase*>& lit);

}  // namespace game::computer
