// Whose turn it is shows on the seat panels: the panel of the colour in turn grows and shows in
// full colour, the others shrink and dim, and the highlight follows every pass, for each seating.
#include "game/match/seat_highlight.hpp"

#include <gtest/gtest.h>

#include "match_fixture.hpp"

namespace {

using match_testing::MatchFixture;
using match_testing::Seating;

TEST(SeatHighlight, FollowsThePassForEverySeating) {
    const struct {
        const char* what;
        Seating seats;
        int panels;
    } cases[] = {
        {"four seats", {true, true, true, true}, 4},
        {"three seats", {true, true, true, false}, 3},
        {"two seats", {true, true, false, false}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture f(c.seats);
        f.start_match();
        f.run(3.2);  // the opening cover
        for (int turn = 0; turn < c.panels + 1; ++turn) {
            f.frames(30);  // the panels settle
            int in_turn = 0, shown = 0;
            for (const char* name : {"Yellowplayer", "Redplayer", "Greenplayer", "Blueplayer"}) {
                engine::GameObject& panel = f.obj(name);
                if (!panel.active_in_scene()) continue;
                ++shown;
                auto& h = panel.require<game::SeatHighlight>();
                float scale = panel.transform().local_scale().x;
                float shade = panel.require<engine::Image>().color.r;
                if (h.Colour == f.current()) {
                    ++in_turn;
                    EXPECT_FLOAT_EQ(scale, game::SeatHighlight::kInTurnScale) << name;
                    EXPECT_FLOAT_EQ(shade, 1.0f) << name;
                } else {
                    EXPECT_FLOAT_EQ(scale, game::SeatHighlight::kWaitingScale) << name;
                    EXPECT_FLOAT_EQ(shade, game::SeatHighlight::kWaitingShade) << name;
                }
            }
            EXPECT_EQ(shown, c.panels);
            EXPECT_EQ(in_turn, 1) << "one seat in turn, " << f.current();
            std::string before = f.current();
            f.roll(3);  // nothing leaves the base on a 3: the turn passes
            f.run(3.0);
            EXPECT_NE(f.current(), before);
        }
    }
}

}  // namespace
