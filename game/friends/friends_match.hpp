#pragma once
// The state of a match with friends on other devices: seats, every token's square, the roll
// record, whose turn it is, the value in play, the rolls made and the keeps of the turn, changed
// only by two inputs, a roll of a seat with a die value and a move of a seat's token. The host and
// every device hold one and feed it the same inputs in the same order, so their states stay equal;
// capture() takes the whole state in one value that compares with another.
//
// No time passes in here: the screens animate what the events of each input say, at their pace,
// and the turn timer is the host's. The rules are the shared ones of game/match/match_rules:
// - a six lets a token out of its base onto square 0 and gives another roll; the rolls of a turn
//   wait in the three-slot record and are played from the left, each by one tap; three sixes in
//   one turn ("666") lose the turn;
// - a value that no token of the seat can use ends the turn, with whatever is still recorded;
// - a token that comes to rest on an opponent's token off the eight safe squares (judged by its own
//   path index) sends every opponent's token there back to its base: the seat keeps the turn;
// - a finished token keeps the turn too, and each keep (a capture, a finish) is one more roll;
// - the first seat with four finished tokens wins, and the match is over.
//
// Seats are numbered by colour as the messages carry them: 0 YELLOW, 1 RED, 2 GREEN, 3 BLUE. A
// match of two seats plays YELLOW and RED, of three YELLOW, RED and GREEN, of four all of them
// clockwise (YELLOW, GREEN, RED, BLUE).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game::friends {

inline constexpr int kSeats = 4;
inline constexpr int kTokens = 4;
inline constexpr int kNoSeat = -1;

// "YELLOW", "RED", "GREEN", "BLUE" for seats 0 to 3.
const char* colour_of_seat(int seat);
int seat_of_colour(const std::string& colour);
// The colours a match of `seat_count` seats plays, in the order of its turns.
std::vector<int> seats_in_turn_order(int seat_count);
// Where a path square of a seat lies on the board's shared ring of 52 squares (the start squares
// 13 apart clockwise: YELLOW 0, GREEN 13, RED 26, BLUE 39), or -1 in the seat's own home column.
int ring_square(int seat, int square);

struct TokenState {
    int square = 0;      // 0 to 56 along its own path; 0 in the base too
    bool at_home = true;
    bool finished() const { return square == 56; }
    bool operator==(const TokenState&) const = default;
};

enum class Phase { Roll, Move, Over };

struct MatchSnapshot {
    int seat_count = 0;
    std::array<std::array<TokenState, kTokens>, kSeats> tokens{};
    std::string record = "000";
    int current = kNoSeat;
    Phase phase = Phase::Roll;
    int value_in_play = 0;
    bool keep_for_capture = false;
    bool keep_for_finish = false;
    int winner = kNoSeat;
    std::uint32_t step = 0;   // inputs taken
    std::uint32_t rolls = 0;  // rolls taken
    bool operator==(const MatchSnapshot&) const = default;
    // A few lines for reports and for comparing devices' states by text.
    std::string describe() const;
};

struct MatchEvent {
    enum class Kind { Rolled, TurnMissed, NoMove, LeftBase, Moved, Captured, Finished, Won, KeptTurn, Passed };
    Kind kind;
    int seat = kNoSeat;
    int token = -1;
    int from = 0, to = 0;  // squares of a move, or of a captured token (to 0)
    int value = 0;         // of a roll
};

struct InputResult {
    bool taken = false;
    std::string refusal;  // why an input was not taken
    std::vector<MatchEvent> events;
};

class FriendsMatch {
public:
    explicit FriendsMatch(int seat_count = 2);
    // A match standing where `s` says (tests build their positions this way).
    static FriendsMatch resume(const MatchSnapshot& s);

    int seat_count() const { return m_s.seat_count; }
    bool seated(int seat) const;
    int current_seat() const { return m_s.current; }
    Phase phase() const { return m_s.phase; }
    bool over() const { return m_s.phase == Phase::Over; }
    int winner() const { return m_s.winner; }
    int value_in_play() const { return m_s.value_in_play; }
    const std::string& record() const { return m_s.record; }
    std::uint32_t step() const { return m_s.step; }
    std::uint32_t rolls() const { return m_s.rolls; }
    const TokenState& token(int seat, int token) const;
    // The tokens of the seat in turn that can move by the value in play (none while it rolls).
    std::vector<int> movable_tokens() const;

    // The inputs. A refused input changes nothing and says why.
    InputResult roll(int seat, int value);
    InputResult move(int seat, int token);
    // What the turn timer's auto-play does for the seat in turn: roll, or move its first movable
    // token. Returns -1 for a roll, else the token.
    int auto_choice() const;

    MatchSnapshot capture() const { return m_s; }

private:
    std::vector<MatchEvent> put_in_play(std::vector<MatchEvent> events);
    void end_turn(std::vector<MatchEvent>& events);
    void capture_at(int seat, int square, std::vector<MatchEvent>& events);
    MatchSnapshot m_s;
    std::vector<int> m_order;
};

}  // namespace game::friends
