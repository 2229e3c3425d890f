// The Hard computer's rule list as a table of positions on the two facing seats' board, the board
// of the real "ComputerPlay" read the same way, and the Hard computer's pick in the real match.
#include "game/computer/hard_choice.hpp"

#include <gtest/gtest.h>

#include "../match/match_fixture.hpp"

namespace {

using game::computer::Position;
using game::computer::Rule;
using game::computer::TokenSpot;

constexpr TokenSpot kHome{};
constexpr TokenSpot at(int square) { return {false, false, square}; }
// An opponent's token on the mover's square `mine` (on the facing seats' board).
constexpr TokenSpot theirs_on(int mine) { return at((mine + 26) % 52); }

TEST(HardChoice, TheRuleListPicksInOrderAndTheFurthestAlongWithinARule) {
    const struct {
        const char* name;
        std::vector<TokenSpot> mine, theirs;
        int value;
        std::size_t picked;
        Rule rule;
    } cases[] = {
        {"a capture before a safe square", {at(10), at(20)}, {theirs_on(23)}, 3, 1, Rule::Capture},
        {"no capture on a safe square", {at(10), at(30)}, {theirs_on(13)}, 3, 0, Rule::Safe},
        {"a token in its base is never captured", {at(10), at(20)}, {kHome}, 3, 0, Rule::Safe},
        {"a finish before leaving the base", {kHome, at(50)}, {}, 6, 1, Rule::Finish},
        {"leaving the base before a safe square", {at(2), kHome}, {}, 6, 1, Rule::LeaveBase},
        {"an escape before a safe square", {at(3), at(30)}, {theirs_on(28)}, 5, 1, Rule::Escape},
        {"no escape into reach again", {at(6), at(30)}, {theirs_on(28)}, 2, 0, Rule::Safe},
        {"an opponent ahead is no threat", {at(3), at(30)}, {theirs_on(33)}, 5, 0, Rule::Safe},
        {"the home column is out of reach", {at(20), at(47)}, {}, 5, 1, Rule::Safe},
        {"otherwise the furthest along", {at(5), at(40)}, {}, 2, 1, Rule::Furthest},
        {"two safe moves: the furthest along", {at(6), at(19)}, {}, 2, 1, Rule::Safe},
        {"a token that cannot move is no candidate", {at(20), at(53)}, {}, 5, 0, Rule::Furthest},
        {"a finished token is no candidate", {at(20), {false, true, 56}}, {}, 5, 0, Rule::Furthest},
    };
    for (const auto& c : cases) {
        Position p{c.mine, c.theirs, game::computer::facing_seats()};
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < p.mine.size(); ++i)
            if (game::rules::can_move(p.mine[i].finished, p.mine[i].at_home, p.mine[i].square, c.value)) candidates.push_back(i);
        ASSERT_FALSE(candidates.empty()) << c.name;
        const game::computer::Pick pick = game::computer::hard_pick(p, candidates, c.value);
        EXPECT_EQ(pick.token, c.picked) << c.name;
        EXPECT_EQ(pick.rule, c.rule) << c.name;
    }
}

// The facing seats' board is the board of the match against the computer: square j of RED's path
// lies on square j + 26 of YELLOW's (and the other way round), their home columns apart.
TEST(HardChoice, TheFacingSeatsAreTheComputerMatchsBoard) {
    match_testing::ComputerFixture f;
    f.start_match();
    engine::GameObject* yellow = f.pin("YellowPin1").Path;
    engine::GameObject* red = f.pin("RedPin1").Path;
    const auto expected = game::computer::facing_seats();
    for (std::size_t j = 0; j < expected.size(); ++j) {
        const engine::Vec3 q = red->child(j)->transform().position();
        int found = -1;
        for (std::size_t i = 0; i <= 50; ++i) {
            const engine::Vec3 a = yellow->child(i)->transform().position();
            if (std::abs(a.x - q.x) < 1e-3f && std::abs(a.y - q.y) < 1e-3f) found = static_cast<int>(i);
        }
        EXPECT_EQ(found, expected[j]) << "RED square " << j;
    }
}

// The Hard computer takes the capture where Easy would draw among its two tokens.
TEST(HardChoice, TheHardComputerCapturesInTheMatch) {
    match_testing::ComputerFixture f;
    f.store.set_int("ComputerLevel", 1);
    f.start_match();
    f.put("RedPin1", 33);
    f.put("RedPin2", 40);
    f.roll(2);  // YELLOW has nothing to move
    f.engine.random().queue_float(9.0f);
    for (int i = 0; i < 600 && f.current() != "RED"; ++i) f.frames(1);
    ASSERT_EQ(f.current(), "RED");
    f.put("YellowPin1", 10);  // on RED's square 36
    f.engine.random().queue_int(3);       // the computer's roll
    f.engine.random().queue_float(9.0f);  // its next reaction
    f.run(2.7);
    EXPECT_EQ(f.pin("RedPin1").PinFinalvalue, 36);
    EXPECT_EQ(f.pin("RedPin2").PinFinalvalue, 40);
    EXPECT_EQ(f.engine.random().queued(), 0u) << "Hard draws nothing to choose";
    f.run(0.5);
    EXPECT_TRUE(f.pin("YellowPin1").walking_home() || f.pin("YellowPin1").pinAtHome) << "captured";
}

}  // namespace
