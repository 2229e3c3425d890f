#include "game/computer/hard_choice.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "game/match/dice_base.hpp"
#include "game/match/pin_base.hpp"

namespace game::computer {

namespace {

constexpr int kLastRingSquare = 50;  // the squares after it are the colour's home column
constexpr int kRingSquares = 52;

int destination(const TokenSpot& t, int value) { return t.at_home ? rules::kStartSquare : t.square + value; }

// How far along a token is: a token in its base is behind every token on the board.
int progress(const TokenSpot& t) { return t.at_home ? -1 : t.square; }

bool on_board(const TokenSpot& t) { return !t.at_home && !t.finished; }

// Whether an opponent's token could land on the mover's square `square` with its next value.
bool within_their_reach(const Position& p, int square) {
    if (square > kLastRingSquare || rules::is_safe_square(square)) return false;
    for (const TokenSpot& o : p.theirs) {
        if (!on_board(o)) continue;
        for (int k = 1; k <= 6 && o.square + k <= rules::kFinishSquare; ++k)
            if (p.their_to_mine[static_cast<std::size_t>(o.square + k)] == square) return true;
    }
    return false;
}

bool captures(const Position& p, int square) {
    if (square > kLastRingSquare || rules::is_safe_square(square)) return false;
    for (const TokenSpot& o : p.theirs)
        if (on_board(o) && p.their_to_mine[static_cast<std::size_t>(o.square)] == square) return true;
    return false;
}

bool follows(Rule rule, const Position& p, const TokenSpot& t, int value) {
    const int to = destination(t, value);
    switch (rule) {
        case Rule::Capture: return captures(p, to);
        case Rule::Finish: return to == rules::kFinishSquare;
        case Rule::LeaveBase: return t.at_home;
        case Rule::Escape: return !t.at_home && within_their_reach(p, t.square) && !within_their_reach(p, to);
        case Rule::Safe: return to > kLastRingSquare || rules::is_safe_square(to);
        case Rule::Furthest: return true;
    }
    return false;
}

}  // namespace

Pick hard_pick(const Position& p, const std::vector<std::size_t>& candidates, int value) {
    for (Rule rule : {Rule::Capture, Rule::Finish, Rule::LeaveBase, Rule::Escape, Rule::Safe, Rule::Furthest}) {
        const std::size_t none = p.mine.size();
        std::size_t best = none;
        for (std::size_t c : candidates) {
            const TokenSpot& t = p.mine[c];
            if (!follows(rule, p, t, value)) continue;
            if (best == none || progress(t) > progress(p.mine[best])) best = c;
        }
        if (best != none) return {best, rule};
    }
    return {candidates.front(), Rule::Furthest};
}

std::array<int, rules::kPathSquares> facing_seats() {
    std::array<int, rules::kPathSquares> map{};
    for (int j = 0; j < rules::kPathSquares; ++j) {
        const int mine = (j + kRingSquares / 2) % kRingSquares;
        map[static_cast<std::size_t>(j)] = j <= kLastRingSquare && mine <= kLastRingSquare ? mine : -1;
    }
    return map;
}

namespace {

TokenSpot spot_of(const PinBase& pin) {
    // A token walking home after a capture is in its base for every rule.
    const bool home = pin.pinAtHome || pin.walking_home();
    return {home, pin.finished(), home ? 0 : pin.PinCurrentNumber};
}

}  // namespace

PinBase* hard_pick_token(const DiceBase& dice, const std::vector<PinBase*>& lit) {
    if (lit.empty()) return nullptr;
    const std::string& colour = dice.current_player();
    Position p;
    std::vector<PinBase*> mine;
    for (PinBase* pin : dice.all_tokens()) {
        if (pin->DefinedColor == colour) {
            mine.push_back(pin);
            p.mine.push_back(spot_of(*pin));
        } else {
            p.theirs.push_back(spot_of(*pin));
        }
    }
    // The computer match's two seats face each other; a test holds this table to the board.
    p.their_to_mine = facing_seats();
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < mine.size(); ++i)
        for (PinBase* l : lit)
            if (l == mine[i]) candidates.push_back(i);
    if (candidates.empty()) return lit.front();
    return mine[hard_pick(p, candidates, dice.mode_fields().DiceCurrentValue).token];
}

}  // namespace game::computer
