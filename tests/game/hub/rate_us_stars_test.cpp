// The rate-us panel's stars: a tap lights the stars up to the tapped one; 4 and 5 lead to the
// store page, 1 to 3 thank the player; the panel then closes and opens unlit the next time.
#include "game/hub/rate_us_stars.hpp"

#include <gtest/gtest.h>

#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "hub_fixture.hpp"

namespace {

using testing_support::HubFixture;

class RateUs : public ::testing::Test, public HubFixture {
protected:
    game::RateUsStars& stars() { return get("RateUsPanel/Frame/Stars").require<game::RateUsStars>(); }
    int lit() {
        int n = 0;
        for (engine::Image* s : stars().Stars) n += s->color == stars().lit;
        return n;
    }
};

TEST_F(RateUs, ATappedStarRatesAndLeadsOnByItsNumber) {
    open_home();
    const std::string store_page = "https://play.google.com/store/apps/details?id=com.zorvane.ludo";
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("star " + std::to_string(n));
        platform.links.clear();
        platform.toasts.clear();
        tap("RateButton");
        ASSERT_EQ(lit(), 0) << "each showing starts unlit";
        tap("RateUsPanel/Frame/Stars/Star" + std::to_string(n));
        EXPECT_EQ(lit(), n);
        if (n >= 4) {
            EXPECT_EQ(platform.links, std::vector<std::string>{store_page});
            EXPECT_TRUE(platform.toasts.empty());
        } else {
            EXPECT_TRUE(platform.links.empty());
            EXPECT_EQ(platform.toasts, std::vector<std::string>{game::RateUsStars::kThanks});
        }
        tap("RateUsPanel/Frame/Stars/Star1");  // a second tap while it closes changes nothing
        EXPECT_EQ(lit(), n);
        run(game::RateUsStars::kCloseAfter - 0.05);
        EXPECT_TRUE(shown("RateUsPanel")) << "the lit stars are seen for a moment";
        run(0.1);
        EXPECT_FALSE(shown("RateUsPanel"));
    }
}

TEST_F(RateUs, TheStarsLieBetweenTheTitleAndTheMessage) {
    open_home();
    tap("RateButton");
    auto rect = [&](const std::string& path) { return get(path).require<engine::RectTransform>().screen_rect(); };
    engine::Rect title = rect("RateUsPanel/Frame/Title"), row = rect("RateUsPanel/Frame/Stars"),
                 message = rect("RateUsPanel/Frame/Message");
    EXPECT_LE(title.y + title.h, row.y) << "the title is clear of the stars";
    EXPECT_LE(row.y + row.h, message.y);
}

}  // namespace
