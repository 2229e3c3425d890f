// A stack's badge counts the tokens of its own colour on its square, shown once, on the token drawn
// on top, as a light digit on a dark badge at the token's edge, off the colour-blind sign in its
// middle; a token alone in its colour shows none, whoever shares its square. The count the rules
// keep (the label's text) stays every token on the spot.
#include "game/match/count_badge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.hpp"

namespace {

using match_testing::MatchFixture;

struct Placed {
    const char* token;
    int square;
};
struct Case {
    const char* what;
    std::vector<Placed> placed;
    const char* badged;    // the one token that shows a badge, or nullptr
    const char* number;    // on it
};

TEST(CountBadge, AStackOfOneColourShowsItsCountOnceAndSharedSquaresShowNone) {
    const Case cases[] = {
        {"two of one colour", {{"YellowPin1", 10}, {"YellowPin2", 10}}, "YellowPin2", "2"},
        {"three of one colour", {{"YellowPin1", 10}, {"YellowPin2", 10}, {"YellowPin4", 10}}, "YellowPin4", "3"},
        {"four of one colour", {{"YellowPin1", 10}, {"YellowPin2", 10}, {"YellowPin3", 10}, {"YellowPin4", 10}}, "YellowPin4", "4"},
        // YELLOW's 8 is GREEN's 47: a safe square, both stay.
        {"two colours on a safe square", {{"YellowPin1", 8}, {"GreenPin1", 47}}, nullptr, ""},
        {"a pair beside another colour", {{"YellowPin1", 8}, {"YellowPin2", 8}, {"GreenPin1", 47}}, "YellowPin2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture f;
        f.start_match();
        for (const Placed& p : c.placed) f.put(p.token, p.square);
        f.frames(3);  // the overlaps begin at the next physics step
        int badges = 0;
        for (const char* colour : {"Yellow", "Green"})
            for (int i = 1; i <= 4; ++i) {
                const std::string name = std::string(colour) + "Pin" + std::to_string(i);
                engine::GameObject& count = *f.obj(name).child("Count");
                engine::GameObject& badge = *count.child("Badge");
                if (!badge.active_in_scene()) continue;
                ++badges;
                EXPECT_EQ(name, c.badged ? c.badged : "none");
                EXPECT_EQ(badge.require<engine::Text>().text, c.number);
                engine::Vec3 at = count.transform().local_position();
                EXPECT_GT(at.x, 0.1f) << "at the edge, not over the sign in the middle";
                EXPECT_GT(at.y, 0.1f);
            }
        EXPECT_EQ(badges, c.badged ? 1 : 0) << "one badge a stack";
    }
}

TEST(CountBadge, TheRulesCountStaysEveryTokenOnTheSpotAndIsNotDrawn) {
    MatchFixture f;
    f.start_match();
    f.put("YellowPin1", 8);
    f.put("GreenPin1", 47);
    f.frames(3);
    for (const char* name : {"YellowPin1", "GreenPin1"}) {
        EXPECT_EQ(f.pin(name).PinText->text, "2") << name;
        EXPECT_EQ(f.pin(name).PinText->color.a, 0) << name << ": the badge shows the stack instead";
    }
}

}  // namespace
