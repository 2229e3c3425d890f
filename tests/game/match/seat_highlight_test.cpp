// Whose turn it is shows on the seat panels: the panel of the colour in turn grows and shows in
// full colour, the others shrink and dim, and the turn timer's ring goes round the picture of the
// plate on that panel. Each plate tells who plays the seat: the profile for the person's own seat
// (YELLOW), the colour and its token for the others of a pass-and-play match, the computer, and
// the drawn opponent. Every seating, and the two matches against the device.
#include "game/match/seat_highlight.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/ui/rect_transform.hpp"
#include "game/match/match_common.hpp"
#include "game/match/seat_plate.hpp"
#include "match_fixture.hpp"
#include "../online/online_fixture.hpp"

namespace {

using match_testing::MatchFixture;
using match_testing::Seating;

const char* const kPanels[] = {"Yellowplayer", "Redplayer", "Greenplayer", "Blueplayer"};

// Where a screen element is drawn: the centre of its rect, in logical screen units.
engine::Vec2 drawn_centre(engine::GameObject& o) { return o.require<engine::RectTransform>().screen_rect().center(); }

// The panel in turn and only it is grown and lit, and the timer's ring lies round its plate's
// picture. Returns the number of panels shown.
template <class Find>
int check_panels(Find find, const std::string& current) {
    int in_turn = 0, shown = 0;
    for (const char* name : kPanels) {
        engine::GameObject* panel = find(name);
        if (!panel || !panel->active_in_scene()) continue;
        ++shown;
        auto& h = panel->require<game::SeatHighlight>();
        float scale = panel->transform().local_scale().x;
        float shade = panel->require<engine::Image>().color.r;
        if (h.Colour == current) {
            ++in_turn;
            EXPECT_FLOAT_EQ(scale, game::SeatHighlight::kInTurnScale) << name;
            EXPECT_FLOAT_EQ(shade, 1.0f) << name;
            engine::Vec2 ring = drawn_centre(*find("TimerImage"));
            engine::Vec2 picture = drawn_centre(panel->require<game::SeatPlate>().Picture->object());
            EXPECT_LT(std::hypot(ring.x - picture.x, ring.y - picture.y), 1.0f) << "the ring goes round " << name << "'s picture";
        } else {
            EXPECT_FLOAT_EQ(scale, game::SeatHighlight::kWaitingScale) << name;
            EXPECT_FLOAT_EQ(shade, game::SeatHighlight::kWaitingShade) << name;
        }
    }
    EXPECT_EQ(in_turn, 1) << "one seat in turn, " << current;
    return shown;
}

struct Plate {
    std::string name, picture;
    bool operator==(const Plate&) const = default;
};
void PrintTo(const Plate& p, std::ostream* os) { *os << "\"" << p.name << "\" with " << p.picture; }
Plate plate_of(engine::GameObject& panel) {
    auto& plate = panel.require<game::SeatPlate>();
    EXPECT_TRUE(plate.Name->object().active_in_scene() && plate.Picture->object().active_in_scene());
    return {plate.Name->text, plate.Picture->sprite.name};
}

TEST(SeatHighlight, PanelRingAndPlateFollowThePassForEverySeating) {
    const struct {
        const char* what;
        Seating seats;
        int panels;
    } cases[] = {
        {"four seats", {true, true, true, true}, 4},
        {"yellow, red, green", {true, true, true, false}, 3},
        {"yellow, red, blue", {true, true, false, true}, 3},
        {"yellow, green, blue", {true, false, true, true}, 3},
        {"yellow and red", {true, true, false, false}, 2},
        {"yellow and green", {true, false, true, false}, 2},
        {"yellow and blue", {true, false, false, true}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture f(c.seats);
        f.store.set_string("username", "Ada");
        f.store.set_int("userpic", 5);
        f.start_match();
        f.run(3.2);  // the opening cover
        auto find = [&f](const std::string& name) { return f.object(name); };
        for (int turn = 0; turn < c.panels + 1; ++turn) {
            f.frames(30);  // the panels settle
            EXPECT_EQ(check_panels(find, f.current()), c.panels);
            const Plate expected = f.current() == "YELLOW" ? Plate{"Ada", "avatar/5"} : Plate{f.current(), "token/" + f.current()};
            EXPECT_EQ(plate_of(f.obj(game::match::title_case(f.current()) + "player")), expected);
            std::string before = f.current();
            f.roll(3);  // nothing leaves the base on a 3: the turn passes
            f.run(3.0);
            EXPECT_NE(f.current(), before);
        }
    }
}

TEST(SeatHighlight, TheComputerAndTheOpponentHaveTheirPlatesAndTheRingInTheirTurn) {
    {
        SCOPED_TRACE("computer");
        match_testing::ComputerFixture f;
        f.store.set_string("username", "Ada");
        f.store.set_int("userpic", 5);
        f.start_match();
        f.run(3.2);
        auto find = [&f](const std::string& name) { return f.object(name); };
        EXPECT_EQ(plate_of(f.obj("Yellowplayer")), (Plate{"Ada", "avatar/5"}));
        EXPECT_EQ(plate_of(f.obj("Redplayer")), (Plate{"COMPUTER", "avatar/computer"}));
        f.frames(30);
        EXPECT_EQ(check_panels(find, "YELLOW"), 2);
        f.roll(3);
        f.engine.random().queue_float(8.5f);
        for (int i = 0; i < 600 && f.current() != "RED"; ++i) f.frames(1);
        f.frames(30);
        EXPECT_EQ(check_panels(find, "RED"), 2);
    }
    {
        SCOPED_TRACE("online");
        online_testing::OnlineFixture f;
        f.start_match();
        f.run(3.2);
        auto find = [&f](const std::string& name) { return f.find(name); };
        EXPECT_EQ(plate_of(f.get("Yellowplayer")), (Plate{"Zed", "avatar/3"}));
        EXPECT_EQ(plate_of(f.get("Redplayer")), (Plate{"NeonKatana", "Pics/17"}));
        EXPECT_EQ(f.get("Redplayer").child("OpponentPlace"), &f.get("OpponentPlace")) << "the opponent's place is the plate";
        f.frames(30);
        EXPECT_EQ(check_panels(find, "YELLOW"), 2);
        f.pass_to_red();
        f.frames(30);
        EXPECT_EQ(check_panels(find, "RED"), 2);
    }
}

}  // namespace
