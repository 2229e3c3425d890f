/*
 * Runs one match as a state machine in which roll() and move() are the only inputs that change
 * m_s. A roll adds to the record, and any value but a six hands over to put_in_play(), which picks
 * the leftmost value and opens the Move phase. move() applies that value to a token, settles
 * captures and finishes, then goes back to put_in_play() or on to end_turn(). end_turn() clears
 * the record and either spends a keep or passes the turn along m_order. The order is fixed at
 * construction and is not part of the snapshot.
 */
#include "game/friends/friends_match.hpp"

#include <algorithm>

#include "game/match/match_rules.hpp"

namespace game::friends {

namespace {

constexpr const char* kColours[kSeats] = {rules::YELLOW, rules::RED, rules::GREEN, rules::BLUE};
// Clockwise places on the ring, by seat: YELLOW first, then GREEN, RED, BLUE.
constexpr int kRingStart[kSeats] = {0, 26, 13, 39};
constexpr int kRing = 52;
constexpr int kLastRingSquare = 50;

bool valid_seat(int seat) { return seat >= 0 && seat < kSeats; }

}  // namespace

// An invalid seat, kNoSeat included, gives an empty string and not null, so callers can append the
// result to text.
const char* colour_of_seat(int seat) { return valid_seat(seat) ? kColours[seat] : ""; }

int seat_of_colour(const std::string& colour) {
    for (int s = 0; s < kSeats; ++s)
        if (colour == kColours[s]) return s;
    return kNoSeat;
}

std::vector<int> seats_in_turn_order(int seat_count) {
    // The flags stand in seat order, so three seats add GREEN and four add BLUE. The result is in
    // playing order instead: four seats give 0, 2, 1, 3.
    rules::Seats in_play{true, true, seat_count >= 3, seat_count >= 4};
    std::vector<int> out;
    for (const std::string& c : rules::turn_order(in_play)) out.push_back(seat_of_colour(c));
    return out;
}

int ring_square(int seat, int square) {
    if (!valid_seat(seat) || square < 0 || square > kLastRingSquare) return -1;
    // The remainder wraps paths that cross the ring's origin: GREEN on square 45 gives 13 + 45 =
    // 58, which is ring place 6. RED on 5 and GREEN on 18 both give 31, so they share a spot.
    return (kRingStart[seat] + square) % kRing;
}

std::string MatchSnapshot::describe() const {
    // Indexed by the value of Phase, so the words must keep the order of its enumerators.
    static const char* phases[] = {"roll", "move", "over"};
    std::string s = "seats " + std::to_string(seat_count) + ", step " + std::to_string(step) + ", rolls " +
                    std::to_string(rolls) + ", turn " + colour_of_seat(current) + " to " + phases[static_cast<int>(phase)] +
                    ", record " + record + ", value " + std::to_string(value_in_play) + ", keeps " +
                    (keep_for_capture ? "capture " : "") + (keep_for_finish ? "finish " : "") + "| winner " +
                    (winner == kNoSeat ? "none" : colour_of_seat(winner));
    for (int seat = 0; seat < kSeats; ++seat) {
        s += std::string("\n  ") + colour_of_seat(seat) + ":";
        for (const TokenState& t : tokens[static_cast<std::size_t>(seat)])
            s += " " + (t.at_home ? std::string("base") : std::to_string(t.square));
    }
    return s;
}

FriendsMatch::FriendsMatch(int seat_count) {
    m_s.seat_count = std::clamp(seat_count, 2, 4);
    // Built from the clamped count, so the order has at least two seats and front() is valid.
    m_order = seats_in_turn_order(m_s.seat_count);
    m_s.current = m_order.front();
}

FriendsMatch FriendsMatch::resume(const MatchSnapshot& s) {
    FriendsMatch m(s.seat_count);
    // The constructor has clamped the count and built m_order from it. The count is put back after
    // the copy so that it still agrees with m_order; the other fields are taken as given.
    const int count = m.m_s.seat_count;
    m.m_s = s;
    m.m_s.seat_count = count;
    return m;
}

bool FriendsMatch::seated(int seat) const { return std::find(m_order.begin(), m_order.end(), seat) != m_order.end(); }

const TokenState& FriendsMatch::token(int seat, int t) const {
    // An index out of range gets this shared default, which reads as a token in its base.
    static const TokenState none;
    if (!valid_seat(seat) || t < 0 || t >= kTokens) return none;
    return m_s.tokens[static_cast<std::size_t>(seat)][static_cast<std::size_t>(t)];
}

std::vector<int> FriendsMatch::movable_tokens() const {
    std::vector<int> out;
    if (m_s.phase != Phase::Move) return out;
    for (int t = 0; t < kTokens; ++t) {
        const TokenState& k = token(m_s.current, t);
        if (rules::can_move(k.finished(), k.at_home, k.square, m_s.value_in_play)) out.push_back(t);
    }
    return out;
}

int FriendsMatch::auto_choice() const {
    if (m_s.phase == Phase::Roll) return -1;
    std::vector<int> lit = movable_tokens();
    // Lowest token index first, so devices in the same state choose alike. A finished match has no
    // movable tokens and gives -1 too.
    return lit.empty() ? -1 : lit.front();
}

InputResult FriendsMatch::roll(int seat, int value) {
    InputResult r;
    // The first failing test sets the refusal, and an empty refusal means the input is accepted.
    // Nothing in m_s is touched before that is known.
    if (m_s.phase == Phase::Over) r.refusal = "the match is over";
    else if (seat != m_s.current) r.refusal = std::string("it is ") + colour_of_seat(m_s.current) + "'s turn";
    else if (m_s.phase != Phase::Roll) r.refusal = "a value is still to be played";
    else if (value < 1 || value > 6) r.refusal = "no die value";
    if (!r.refusal.empty()) return r;

    r.taken = true;
    ++m_s.step;
    ++m_s.rolls;
    m_s.record = rules::record_add(m_s.record, value).record;
    r.events.push_back({MatchEvent::Kind::Rolled, seat, -1, 0, 0, value});
    if (m_s.record == "666") {
        r.events.push_back({MatchEvent::Kind::TurnMissed, seat});
        end_turn(r.events);
        return r;
    }
    // The phase stays Roll, so the same seat must roll again. A 6 followed by a 4 is then played
    // as 6 first and 4 second.
    if (value == 6) return r;  // rolls again before it moves
    r.events = put_in_play(std::move(r.events));
    return r;
}

std::vector<MatchEvent> FriendsMatch::put_in_play(std::vector<MatchEvent> events) {
    m_s.value_in_play = rules::record_first_value(m_s.record);
    m_s.phase = Phase::Move;
    if (movable_tokens().empty()) {
        // Recorded before end_turn(), which resets the value and may change the current seat.
        events.push_back({MatchEvent::Kind::NoMove, m_s.current, -1, 0, 0, m_s.value_in_play});
        end_turn(events);
    }
    return events;
}

InputResult FriendsMatch::move(int seat, int t) {
    InputResult r;
    if (m_s.phase == Phase::Over) r.refusal = "the match is over";
    else if (seat != m_s.current) r.refusal = std::string("it is ") + colour_of_seat(m_s.current) + "'s turn";
    else if (m_s.phase != Phase::Move) r.refusal = "the die is to be rolled first";
    else if (t < 0 || t >= kTokens) r.refusal = "no such token";
    else if (std::vector<int> lit = movable_tokens(); std::find(lit.begin(), lit.end(), t) == lit.end())
        r.refusal = "that token cannot move by " + std::to_string(m_s.value_in_play);
    if (!r.refusal.empty()) return r;

    r.taken = true;
    ++m_s.step;
    TokenState& k = m_s.tokens[static_cast<std::size_t>(seat)][static_cast<std::size_t>(t)];
    // Leaving the base uses up the whole value: a six puts the token on the start square and no
    // further, and no capture is looked for.
    if (k.at_home) {
        k.at_home = false;
        k.square = rules::kStartSquare;
        r.events.push_back({MatchEvent::Kind::LeftBase, seat, t, 0, 0, m_s.value_in_play});
    } else {
        const int from = k.square;
        k.square += m_s.value_in_play;
        r.events.push_back({MatchEvent::Kind::Moved, seat, t, from, k.square, m_s.value_in_play});
        if (k.finished()) {
            m_s.keep_for_finish = true;
            r.events.push_back({MatchEvent::Kind::Finished, seat, t, from, k.square});
            int done = 0;
            for (const TokenState& o : m_s.tokens[static_cast<std::size_t>(seat)]) done += o.finished();
            // A win returns before the record is advanced, so no keep is spent and no turn passes.
            // The value and record are emptied here because end_turn() is not reached.
            if (done == kTokens) {
                m_s.winner = seat;
                m_s.phase = Phase::Over;
                m_s.value_in_play = 0;
                m_s.record = rules::kEmptyRecord;
                r.events.push_back({MatchEvent::Kind::Won, seat});
                return r;
            }
        } else {
            capture_at(seat, k.square, r.events);
        }
    }

    rules::RecordPlay played = rules::record_play(m_s.record);
    m_s.record = played.record;
    // Values left in the record keep the turn with this seat. The next one may prove unplayable,
    // and put_in_play() then ends the turn itself.
    if (rules::record_empty(m_s.record)) {
        end_turn(r.events);
        return r;
    }
    r.events = put_in_play(std::move(r.events));
    return r;
}

void FriendsMatch::capture_at(int seat, int square, std::vector<MatchEvent>& events) {
    if (rules::is_safe_square(square)) return;
    const int spot = ring_square(seat, square);
    // Home column squares have no ring place, so nothing can be captured there.
    if (spot < 0) return;
    for (int other : m_order) {
        if (other == seat) continue;
        for (int t = 0; t < kTokens; ++t) {
            TokenState& v = m_s.tokens[static_cast<std::size_t>(other)][static_cast<std::size_t>(t)];
            if (v.at_home || ring_square(other, v.square) != spot) continue;
            events.push_back({MatchEvent::Kind::Captured, other, t, v.square, 0});
            // The event above takes the old square first, since this reset wipes it. The keep is a
            // flag, so several tokens sent back at once still earn one roll.
            v = TokenState{};
            m_s.keep_for_capture = true;
        }
    }
}

void FriendsMatch::end_turn(std::vector<MatchEvent>& events) {
    m_s.record = rules::kEmptyRecord;
    m_s.value_in_play = 0;
    m_s.phase = Phase::Roll;
    if (m_s.keep_for_finish || m_s.keep_for_capture) {
        // One keep is one more roll: a finish's first, then a capture's.
        (m_s.keep_for_finish ? m_s.keep_for_finish : m_s.keep_for_capture) = false;
        events.push_back({MatchEvent::Kind::KeptTurn, m_s.current});
        return;
    }
    auto at = std::find(m_order.begin(), m_order.end(), m_s.current);
    // The last seat in the order wraps to the first: with four seats BLUE is followed by YELLOW.
    // The Passed event then names the seat that receives the turn.
    m_s.current = (at == m_order.end() || at + 1 == m_order.end()) ? m_order.front() : *(at + 1);
    events.push_back({MatchEvent::Kind::Passed, m_s.current});
}

}  // namespace game::friends
