// The pass-and-play match has one auto-play control, a switch whose two states look different:
// lit with "AUTO ON" and its knob to the right, dark with "AUTO OFF" and its knob to the left. It
// follows auto-play however it was switched. The flash in the seat's corner is no control.
#include "game/match/auto_play_switch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "match_fixture.hpp"

namespace {

using match_testing::MatchFixture;

struct Look {
    std::string caption, face;
    float caption_x;
};
Look look_of(MatchFixture& f) {
    engine::GameObject& toggle = f.obj("AutoPlayToggle");
    engine::GameObject& caption = *toggle.child("Caption");
    return {caption.require<engine::Text>().text, toggle.require<engine::Image>().sprite.name,
            caption.require<engine::RectTransform>().anchored_position().x};
}

TEST(AutoPlaySwitch, ShowsOnAndOffApartAndFollowsEveryWayOfSwitching) {
    MatchFixture f;
    f.start_match();
    f.frames(1);
    const Look on = look_of(f);
    EXPECT_TRUE(f.dice().AutoClick) << "auto-play is on at the start of every match";
    EXPECT_EQ(on.caption, "AUTO ON");

    f.tap("AutoPlayToggle");
    EXPECT_FALSE(f.dice().AutoClick);
    const Look off = look_of(f);
    EXPECT_EQ(off.caption, "AUTO OFF");
    EXPECT_NE(off.face, on.face) << "the two states have different faces";
    EXPECT_GT(off.caption_x, on.caption_x) << "the caption moves off the knob's side";

    // Switched by the operation itself (a script, another control): the switch follows.
    f.dice().AutoButtonClick();
    f.frames(1);
    EXPECT_EQ(look_of(f).caption, "AUTO ON");
    EXPECT_EQ(look_of(f).face, on.face);
    f.dice().AutoButtonClick();
    f.frames(1);
    EXPECT_EQ(look_of(f).caption, "AUTO OFF");
}

TEST(AutoPlaySwitch, IsTheOnlyControlThatSwitchesAutoPlay) {
    MatchFixture f;
    f.start_match();
    // The flash shows when a countdown runs out; it takes no part in switching.
    f.run(10.1);
    ASSERT_TRUE(f.active("AutoButtonPosition"));
    std::vector<std::string> switching;
    f.engine.scenes().active()->visit_all([&](engine::GameObject& o) {
        auto* button = o.get<engine::Button>();
        if (!button || !o.active_in_scene()) return;
        const bool before = f.dice().AutoClick;
        button->on_click();
        if (f.dice().AutoClick != before) switching.push_back(o.name());
        f.dice().AutoClick = before;
    });
    EXPECT_EQ(switching, std::vector<std::string>{"AutoPlayToggle"});
}

}  // namespace
