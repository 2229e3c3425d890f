// The cover panel looks like loading: its ring fills over the cover's 3 seconds of real time (in a
// paused match too) and each showing brings the next tip about the rules.
#include "game/hub/cover_panel.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/ui/graphic.hpp"
#include "hub_fixture.hpp"

namespace {

using testing_support::HubFixture;

class Cover : public ::testing::Test, public HubFixture {
protected:
    float progress() { return get("backgroundforinterstital/Progress").require<engine::Image>().fill_amount; }
    std::string tip() { return text("backgroundforinterstital/Tip"); }
};

TEST_F(Cover, TheRingFillsInRealTimeWhileTheCoverStands) {
    open_home();
    hub().QuitPanelActive();  // starts the cover routine
    frames(1);
    ASSERT_TRUE(shown("backgroundforinterstital"));
    EXPECT_LT(progress(), 0.05f);
    engine.clock().set_time_scale(0);  // as in a paused match: the ring still moves
    run(1.5);
    EXPECT_NEAR(progress(), 0.5f, 0.03f);
    engine.clock().set_time_scale(1);
    run(3.1);  // the hub's cover counts game time
    EXPECT_FALSE(shown("backgroundforinterstital"));
    EXPECT_FLOAT_EQ(progress(), 1.0f);
}

TEST_F(Cover, EachShowingBringsTheNextTip) {
    open_home();
    std::set<std::string> seen;
    const std::size_t tips = game::CoverPanel::DefaultTips().size();
    for (std::size_t i = 0; i < tips; ++i) {
        hub().QuitPanelActive();
        frames(1);
        EXPECT_FALSE(tip().empty());
        seen.insert(tip());
        EXPECT_LT(progress(), 0.05f) << "each showing starts its ring again";
        run(3.1);
        hub().QuitPanelDeActive();
    }
    EXPECT_EQ(seen.size(), tips) << "every tip in turn, none twice in a row";
}

}  // namespace
