// The roll record's display shows its dark back only while a slot shows a value: none before the
// first roll, the back with the value after it, none again once the turn has passed and the
// record is clear.
#include "game/match/record_back.hpp"

#include <gtest/gtest.h>

#include "match_fixture.hpp"

namespace {

using match_testing::MatchFixture;

TEST(RecordBack, ShowsOnlyWhileARolledValueIsPending) {
    MatchFixture f;
    f.start_match();
    auto back = [&] { return f.obj("DatabaseImage").require<engine::Image>().enabled(); };
    f.frames(1);
    EXPECT_FALSE(back()) << "no roll yet";
    f.dice().AutoClick = false;
    f.roll(3);  // no token can leave the base: the turn passes a second later
    f.frames(1);
    EXPECT_TRUE(f.active("DiceImage1"));
    EXPECT_TRUE(back()) << "a value is pending";
    f.run(3);
    ASSERT_NE(f.current(), "YELLOW") << "the turn has passed";
    EXPECT_FALSE(f.active("DiceImage1"));
    EXPECT_FALSE(back()) << "the record is clear";
}

}  // namespace
