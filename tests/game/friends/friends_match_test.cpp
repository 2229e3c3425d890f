/*
 * Plays the rules of a match between two to four seats without any scene. Each roll or move
 * returns an InputResult that says whether the input was taken, why it was refused and which
 * events followed; the match itself holds the turn, the record of rolled values and the tokens.
 * Set positions are made by editing a captured snapshot and resuming from it. The last test lets
 * the automatic choice play whole matches and checks the rules at each rest.
 */
#include "game/friends/friends_match.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "art/board_layout.hpp"
#include "game/match/match_rules.hpp"

namespace game::friends {
namespace {

// Seat numbers are not the turn order: with four seats the turn goes 0, 2, 1, 3.
constexpr int Y = 0, R = 1, G = 2, B = 3;
using K = MatchEvent::Kind;

// Looks for an event of the given kind; with kNoSeat the event may belong to any seat.
bool has(const InputResult& r, K kind, int seat = kNoSeat) {
    for (const MatchEvent& e : r.events)
        if (e.kind == kind && (seat == kNoSeat || e.seat == seat)) return true;
    return false;
}

// A match whose tokens stand where the test puts them: `at` lists seat, token, square.
FriendsMatch position(int seats, int current, std::initializer_list<std::array<int, 3>> at) {
    // Starting from a fresh match leaves the tokens that are not listed in their bases and the
    // record empty.
    MatchSnapshot s = FriendsMatch(seats).capture();
    s.current = current;
    for (auto [seat, token, square] : at) s.tokens[seat][token] = {square, false};
    return FriendsMatch::resume(s);
}

TEST(FriendsMatch, TheTurnGoesRoundTheSeatsOfTheMatch) {
    struct Case {
        int seats;
        std::vector<int> order;
    } cases[] = {{2, {Y, R}}, {3, {Y, R, G}}, {4, {Y, G, R, B}}};
    for (const Case& c : cases) {
        FriendsMatch m(c.seats);
        EXPECT_EQ(seats_in_turn_order(c.seats), c.order);
        // The second round shows that the turn wraps from the last seat back to the first.
        for (int round = 0; round < 2; ++round)
            for (int seat : c.order) {
                ASSERT_EQ(m.current_seat(), seat) << c.seats << " seats";
                // One call does it all: the roll finds no move and passes the turn, so the next
                // seat can roll straight away.
                InputResult r = m.roll(seat, 3);  // everything is in its base: nothing moves by 3
                ASSERT_TRUE(r.taken) << r.refusal;
                EXPECT_TRUE(has(r, K::NoMove));
                EXPECT_TRUE(has(r, K::Passed));
            }
        for (int s = 0; s < kSeats; ++s)
            EXPECT_EQ(m.seated(s), std::find(c.order.begin(), c.order.end(), s) != c.order.end());
    }
}

TEST(FriendsMatch, SixesWaitInTheRecordAndArePlayedFromTheLeft) {
    FriendsMatch m(2);
    ASSERT_TRUE(m.roll(Y, 6).taken);
    EXPECT_EQ(m.phase(), Phase::Roll) << "a six rolls again before it moves";
    ASSERT_TRUE(m.roll(Y, 6).taken);
    // Any value other than a six ends the rolling and opens the moves, with all three values
    // waiting.
    ASSERT_TRUE(m.roll(Y, 2).taken);
    EXPECT_EQ(m.record(), "662");
    EXPECT_EQ(m.value_in_play(), 6);
    EXPECT_EQ(m.movable_tokens(), (std::vector<int>{0, 1, 2, 3}));
    // Leaving the base uses up the whole first six: the token lands on square 0, not 6.
    InputResult out = m.move(Y, 0);
    ASSERT_TRUE(out.taken);
    EXPECT_TRUE(has(out, K::LeftBase));
    EXPECT_EQ(m.token(Y, 0).square, 0);
    EXPECT_EQ(m.value_in_play(), 6);
    ASSERT_TRUE(m.move(Y, 0).taken) << "the second six walks the token out of square 0";
    EXPECT_EQ(m.token(Y, 0).square, 6);
    EXPECT_EQ(m.value_in_play(), 2);
    EXPECT_EQ(m.movable_tokens(), (std::vector<int>{0})) << "tokens in the base need a six";
    InputResult last = m.move(Y, 0);
    EXPECT_EQ(m.token(Y, 0).square, 8);
    EXPECT_TRUE(has(last, K::Passed, R));
    // 000 is the empty record, which the next seat starts with.
    EXPECT_EQ(m.record(), "000");
}

TEST(FriendsMatch, ThreeSixesLoseTheTurn) {
    FriendsMatch m(2);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(m.roll(Y, 6).taken);
    InputResult r = m.roll(Y, 6);
    EXPECT_TRUE(has(r, K::TurnMissed));
    EXPECT_EQ(m.current_seat(), R);
    EXPECT_EQ(m.record(), "000");
    // The first two sixes were still waiting when the third came, so none of them brought a token
    // out.
    for (int t = 0; t < kTokens; ++t) EXPECT_TRUE(m.token(Y, t).at_home);
}

TEST(FriendsMatch, ATokenComingToRestOnAnOpponentOffTheSafeSquaresCapturesIt) {
    // YELLOW 2 is RED 28 (ring 28); YELLOW 8 is safe; YELLOW 5 stands between.
    struct Case {
        const char* what;
        int red_from, value;
        int yellow_at;
        bool captured;
    } cases[] = {
        {"rests on it", 25, 3, 2, true},
        {"passes over it", 25, 5, 2, false},
        {"rests on it on a safe square", 31, 3, 8, false},
        {"stops short", 25, 2, 2, false},
    };
    for (const Case& c : cases) {
        // RED and YELLOW paths lie 26 squares apart on the ring of 52: RED 25 + 3 = 28 meets
        // YELLOW 2, since 28 + 26 - 52 = 2, and RED 31 + 3 = 34 meets YELLOW 8.
        FriendsMatch m = position(2, R, {{R, 0, c.red_from}, {Y, 1, c.yellow_at}});
        ASSERT_TRUE(m.roll(R, c.value).taken) << c.what;
        InputResult r = m.move(R, 0);
        ASSERT_TRUE(r.taken) << c.what << ": " << r.refusal;
        EXPECT_EQ(has(r, K::Captured, Y), c.captured) << c.what;
        EXPECT_EQ(m.token(Y, 1).at_home, c.captured) << c.what;
        EXPECT_EQ(m.current_seat(), c.captured ? R : Y) << c.what << ": a capture keeps the turn";
        EXPECT_EQ(has(r, K::KeptTurn, R), c.captured) << c.what;
    }
    // Every opponent's token on the spot goes home, once; the keep is one roll.
    FriendsMatch m = position(4, R, {{R, 0, 25}, {Y, 1, 2}, {Y, 2, 2}, {G, 0, 41}});
    ASSERT_TRUE(m.roll(R, 3).taken);
    InputResult r = m.move(R, 0);
    int victims = 0;
    for (const MatchEvent& e : r.events) victims += e.kind == K::Captured;
    EXPECT_EQ(victims, 3) << "two YELLOW and one GREEN (RED 28, YELLOW 2 and GREEN 41 are ring square 2)";
    // This roll is the one kept turn. It captures nothing, so three victims at once have not
    // earned three extra rolls.
    ASSERT_TRUE(m.roll(R, 1).taken);
    ASSERT_TRUE(m.move(R, 0).taken);
    EXPECT_EQ(m.current_seat(), B) << "after the one kept roll the turn goes on (RED is followed by BLUE)";
}

TEST(FriendsMatch, TheFinishTakesTheExactCountAndTheFourthWins) {
    // The finish is square 56 and 52 + 5 = 57, so the only token outside the base cannot move.
    FriendsMatch near = position(2, Y, {{Y, 0, 52}});
    ASSERT_TRUE(near.roll(Y, 5).taken);
    EXPECT_EQ(near.current_seat(), R) << "52 + 5 passes the finish: nothing moves, the turn ends";

    // Three tokens already stand on the finish and the fourth needs exactly 2. This match is
    // played further down, after the case of a single finish.
    FriendsMatch m = position(2, Y, {{Y, 0, 56}, {Y, 1, 56}, {Y, 2, 56}, {Y, 3, 54}, {R, 0, 10}});
    FriendsMatch finisher = position(2, Y, {{Y, 0, 50}, {R, 0, 10}});
    ASSERT_TRUE(finisher.roll(Y, 6).taken);
    // The 1 waits behind the six. Once 50 + 6 = 56 finishes the token, the other three are in the
    // base and cannot use it.
    ASSERT_TRUE(finisher.roll(Y, 1).taken);
    InputResult done = finisher.move(Y, 0);
    EXPECT_TRUE(has(done, K::Finished));
    EXPECT_TRUE(finisher.token(Y, 0).finished());
    EXPECT_EQ(finisher.phase(), Phase::Roll) << "the 1 has no token left to move: the finish's keep rolls again";
    EXPECT_EQ(finisher.current_seat(), Y);

    ASSERT_TRUE(m.roll(Y, 2).taken);
    EXPECT_EQ(m.movable_tokens(), (std::vector<int>{3}));
    InputResult win = m.move(Y, 3);
    EXPECT_TRUE(has(win, K::Won, Y));
    EXPECT_TRUE(m.over());
    EXPECT_EQ(m.winner(), Y);
    // After the win both seats are refused, the winner included.
    EXPECT_FALSE(m.roll(Y, 3).taken);
    EXPECT_FALSE(m.roll(R, 3).taken);
}

TEST(FriendsMatch, RefusedInputsChangeNothing) {
    FriendsMatch m = position(3, Y, {{Y, 0, 10}});
    // Snapshots compare the captured state as a whole, so a refused input that altered any
    // captured part would show.
    const MatchSnapshot before = m.capture();
    struct Case {
        const char* what;
        std::function<InputResult(FriendsMatch&)> input;
    } cases[] = {
        {"RED rolls in YELLOW's turn", [](FriendsMatch& x) { return x.roll(R, 3); }},
        {"BLUE is not in a match of three", [](FriendsMatch& x) { return x.roll(B, 3); }},
        {"a move before the roll", [](FriendsMatch& x) { return x.move(Y, 0); }},
        {"a die of 7", [](FriendsMatch& x) { return x.roll(Y, 7); }},
        {"a die of 0", [](FriendsMatch& x) { return x.roll(Y, 0); }},
    };
    // All the inputs go to the same match, so each refusal has to leave it fit for the next.
    for (const Case& c : cases) {
        InputResult r = c.input(m);
        EXPECT_FALSE(r.taken) << c.what;
        EXPECT_FALSE(r.refusal.empty()) << c.what;
        EXPECT_EQ(m.capture(), before) << c.what;
    }
    // Token 0 can go from 10 to 13, so the 3 waits and the turn stays with YELLOW while the wrong
    // moves are tried.
    ASSERT_TRUE(m.roll(Y, 3).taken);
    const MatchSnapshot rolled = m.capture();
    EXPECT_FALSE(m.move(Y, 1).taken) << "a token in its base does not move by 3";
    EXPECT_FALSE(m.move(R, 0).taken) << "RED's token in YELLOW's turn";
    // Tokens are numbered 0 to 3, so 4 is out of range and must be refused, not looked up.
    EXPECT_FALSE(m.move(Y, 4).taken);
    EXPECT_FALSE(m.roll(Y, 2).taken) << "no roll while a value waits";
    EXPECT_EQ(m.capture(), rolled);
}

TEST(FriendsMatch, ThePathsMeetOnTheBoardsRing) {
    // Listed in seat order, because the seat number is the index. The loop goes on through the
    // home column to 56, so both functions must also agree on squares that are off the ring.
    const art::Colour colours[] = {art::Colour::Yellow, art::Colour::Red, art::Colour::Green, art::Colour::Blue};
    for (int seat = 0; seat < kSeats; ++seat)
        for (int square = 0; square <= 56; ++square)
            EXPECT_EQ(ring_square(seat, square), art::ring_index(colours[seat], square)) << colour_of_seat(seat) << " " << square;
}

TEST(FriendsMatch, WholeMatchesOfTheAutoPlayEndWithOneWinnerAndNoTwoColoursOnARingSquare) {
    for (int seats = 2; seats <= 4; ++seats)
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            // The generator's sequence is fixed by the C++ standard, and taking it modulo 6 avoids
            // a library distribution, whose results may differ between platforms.
            std::mt19937_64 dice(seed);
            FriendsMatch m(seats);
            int inputs = 0;
            // The limit stops a match that never ends, which the check after the loop then
            // reports.
            while (!m.over() && inputs < 20000) {
                const int seat = m.current_seat(), choice = m.auto_choice();
                // A negative choice means that a roll is due; otherwise it is the token to move.
                InputResult r = choice < 0 ? m.roll(seat, 1 + static_cast<int>(dice() % 6)) : m.move(seat, choice);
                ASSERT_TRUE(r.taken) << r.refusal << "\n" << m.capture().describe();
                ++inputs;
                // While values still wait, the turn's moves are not finished, so positions are
                // compared only when the next input is a roll.
                if (m.phase() != Phase::Roll) continue;
                // At rest, two colours share a ring square only on a safe square.
                for (int a = 0; a < kSeats; ++a)
                    for (int b = a + 1; b < kSeats; ++b)
                        for (int ta = 0; ta < kTokens; ++ta)
                            for (int tb = 0; tb < kTokens; ++tb) {
                                const TokenState &x = m.token(a, ta), &y = m.token(b, tb);
                                // Squares off the ring give a negative number. Testing x alone is
                                // enough, since a y off the ring can never equal an x on it.
                                if (x.at_home || y.at_home || ring_square(a, x.square) < 0) continue;
                                if (ring_square(a, x.square) == ring_square(b, y.square)) {
                                    ASSERT_TRUE(rules::is_safe_square(x.square)) << m.capture().describe();
                                }
                            }
            }
            ASSERT_TRUE(m.over()) << seats << " seats, seed " << seed;
            int full = 0;
            for (int s = 0; s < kSeats; ++s) {
                int done = 0;
                for (int t = 0; t < kTokens; ++t) done += m.token(s, t).finished();
                // Counts the seats with all four tokens finished. Empty seats are looked at too
                // and must not add to it.
                full += done == kTokens;
                if (done == kTokens) {
                    EXPECT_EQ(s, m.winner());
                }
            }
            EXPECT_EQ(full, 1);
            // Each accepted roll or move advances the step by one.
            EXPECT_EQ(m.step(), static_cast<std::uint32_t>(inputs));
        }
}

}  // namespace
}  // namespace game::friends
