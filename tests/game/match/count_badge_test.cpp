// A stack's count reads as a light digit on a dark badge at the token's edge, off the colour-blind
// sign in its middle, for stacks of 2, 3 and 4; a token alone shows no badge.
#include "game/match/count_badge.hpp"

#include <gtest/gtest.h>

#include "match_fixture.hpp"

namespace {

using match_testing::MatchFixture;

TEST(CountBadge, AStackShowsItsCountOnABadgeAtTheTokensEdge) {
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(std::to_string(n) + " tokens");
        MatchFixture f;
        f.start_match();
        for (int i = 1; i <= n; ++i) f.put("YellowPin" + std::to_string(i), 10);
        f.frames(3);  // the overlaps begin at the next physics step
        for (int i = 1; i <= 4; ++i) {
            engine::GameObject& count = *f.obj("YellowPin" + std::to_string(i)).child("Count");
            engine::GameObject& badge = *count.child("Badge");
            if (i <= n) {
                EXPECT_EQ(count.require<engine::Text>().text, std::to_string(n));
                EXPECT_TRUE(badge.active_in_scene());
                engine::Vec3 at = count.transform().local_position();
                EXPECT_GT(at.x, 0.1f) << "at the edge, not over the sign in the middle";
                EXPECT_GT(at.y, 0.1f);
            } else {
                EXPECT_FALSE(badge.active_self()) << "a token alone shows no badge";
            }
        }
    }
}

}  // namespace
