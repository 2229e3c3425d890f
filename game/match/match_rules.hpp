#pragma once
// The rules every match mode shares, as pure functions: the colours and the order of the turn,
// the square lists of a path, whether a token can move by a die value, and the roll record (the
// three-character value of "DatabaseforDice"). The turn controllers and tokens of the three modes
// keep their own state and call these.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game::rules {

inline constexpr const char* YELLOW = "YELLOW";
inline constexpr const char* RED = "RED";
inline constexpr const char* GREEN = "GREEN";
inline constexpr const char* BLUE = "BLUE";

inline constexpr int kStartSquare = 0;
inline constexpr int kFinishSquare = 56;
inline constexpr int kPathSquares = 57;

// [SECTION] Square lists, by a token's own path index.
// Safe squares: a resting token of the seat in turn captures nobody there.
bool is_safe_square(int index);
// Spread squares: tokens sharing one are drawn smaller, side by side.
bool is_spread_square(int index);
// The squares whose `RestArea` test clears the token's base flag.
bool is_rest_area(int index);

// [SECTION] Movability.
// Whether a token can move by `value`. Nothing can move without a pending value (below 1); a
// finished token never moves; a token in its base moves (out, onto square 0) only with a 6; a token
// on its path moves only when the move ends on the finish square or before it.
bool can_move(bool finished, bool at_home, int current, int value);

// [SECTION] Seats and the order of the turn.
struct Seats {
    bool yellow = true, red = true, green = true, blue = true;
};
// The colours in play in the order the turn goes round: clockwise (YELLOW, GREEN, RED, BLUE) with
// all four; otherwise YELLOW, RED, GREEN, BLUE without the colours that do not play.
std::vector<std::string> turn_order(const Seats& seats);
// The seat after `current`, or nothing when `current` does not play.
std::optional<std::string> next_seat(const std::string& current, const Seats& seats);

// [SECTION] The roll record: three slots, "0" empty, "1" to "6" a pending die value.
inline constexpr const char* kEmptyRecord = "000";
// A stored record that is not three digits from 0 to 6 reads as empty.
std::string read_record(const std::string& stored);
struct RecordAdd {
    std::string record;
    int slot;  // 0 to 2: the slot that took the value; -1 when the record was full
};
// Writes `value` into the leftmost empty slot.
RecordAdd record_add(const std::string& record, int value);
// The value of the leftmost non-empty slot, 0 when the record is empty.
int record_first_value(const std::string& record);
bool record_empty(const std::string& record);
struct RecordPlay {
    std::string record;
    int slot;        // the slot just played (0 to 2), -1 when nothing was pending
    int next_value;  // the value of the slot right after it (0 when that slot is empty)
    bool activate;   // whether the next value is put in play (false after the third slot)
};
// Plays the value in the leftmost non-empty slot of the first two, or else the third.
RecordPlay record_play(const std::string& record);

}  // namespace game::rules
