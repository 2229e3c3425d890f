/*
 * Decides moves, turn order and roll-record changes from the arguments alone, without reading or
 * storing match state. Record functions first normalise their input through `read_record`, which
 * is what makes indexing three slots valid, and they return the changed record for the caller to
 * store.
 */
#include "game/match/match_rules.hpp"

#include <algorithm>

namespace game::rules {

namespace {
template <std::size_t N>
bool in(const int (&list)[N], int index) {
    return std::find(std::begin(list), std::end(list), index) != std::end(list);
}
constexpr int kSafe[] = {0, 8, 13, 21, 26, 34, 39, 47};
constexpr int kSpread[] = {8, 13, 21, 26, 34};
constexpr int kRestArea[] = {0, 8, 13, 21, 26, 34};

int digit(char c) { return c >= '1' && c <= '6' ? c - '0' : 0; }
}  // namespace

bool is_safe_square(int index) { return in(kSafe, index); }
bool is_spread_square(int index) { return in(kSpread, index); }
bool is_rest_area(int index) { return in(kRestArea, index); }

// The base test comes before the path test, so `current` is ignored for a token at home. From
// square 52 a 4 lands on 56 and is allowed; a 5 would reach 57 and is refused, as the finish needs
// an exact roll.
bool can_move(bool finished, bool at_home, int current, int value) {
    if (finished) return false;
    if (value < 1 || value > 6) return false;
    if (at_home) return value == 6;
    return current + value <= kFinishSquare;
}

std::vector<std::string> turn_order(const Seats& s) {
    if (s.yellow && s.red && s.green && s.blue) return {YELLOW, GREEN, RED, BLUE};
    std::vector<std::string> order;
    if (s.yellow) order.push_back(YELLOW);
    if (s.red) order.push_back(RED);
    if (s.green) order.push_back(GREEN);
    if (s.blue) order.push_back(BLUE);
    return order;
}

std::optional<std::string> next_seat(const std::string& current, const Seats& seats) {
    std::vector<std::string> order = turn_order(seats);
    auto it = std::find(order.begin(), order.end(), current);
    if (it == order.end()) return std::nullopt;
    ++it;
    // Past the last seat the turn wraps to the first; a lone seat is followed by itself.
    return it == order.end() ? order.front() : *it;
}

std::string read_record(const std::string& stored) {
    if (stored.size() != 3) return kEmptyRecord;
    for (char c : stored)
        if (c < '0' || c > '6') return kEmptyRecord;
    return stored;
}

// `value` must be 1 to 6, since it is turned into a single digit unchecked and 0 would leave the
// slot empty. Adding 6 to "500" gives "560" and slot 1.
RecordAdd record_add(const std::string& record, int value) {
    std::string r = read_record(record);
    for (int i = 0; i < 3; ++i) {
        if (r[i] == '0') {
            r[i] = static_cast<char>('0' + value);
            return {r, i};
        }
    }
    return {r, -1};
}

int record_first_value(const std::string& record) {
    for (char c : read_record(record))
        if (c != '0') return digit(c);
    return 0;
}

bool record_empty(const std::string& record) { return read_record(record) == kEmptyRecord; }

// Earlier slots are cleared rather than shifted, so slot numbers keep matching their places. "350"
// becomes "050" with next value 5. "300" becomes "000" with next value 0, yet `activate` is still
// true; it is false only after the third slot or for an empty record.
RecordPlay record_play(const std::string& record) {
    std::string r = read_record(record);
    if (r[0] != '0') return {std::string("0") + r[1] + r[2], 0, digit(r[1]), true};
    if (r[1] != '0') return {std::string("00") + r[2], 1, digit(r[2]), true};
    if (r[2] != '0') return {kEmptyRecord, 2, 0, false};
    return {r, -1, 0, false};
}

}  // namespace game::rules
