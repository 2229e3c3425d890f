// The player's default name and avatar, and the avatar picker.
#include "game/hub/profile_images.hpp"

#include <gtest/gtest.h>

#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "art/art.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/gfx/viewport.hpp"
#include "hub_fixture.hpp"
#include "support/screen_pixels.hpp"

#include <algorithm>
#include <functional>

namespace {

using testing_support::HubFixture;

class Profile : public ::testing::Test, public HubFixture {
protected:
    std::vector<std::string> avatars() {
        std::vector<std::string> out;
        for (const char* pic : {"HomePanel/ProfileBadge/Avatar", "ProfilePic1", "SelectionPanel/PlayerPlace/Avatar",
                                "PlayerSelectionPanel/PlayerPlace/Avatar", "OfflineGameEnterPanel/Card/PlayerPlace/Avatar",
                                "ComputerGameEnterPanel/Card/PlayerPlace/Avatar", "GameEnterPanel/Card/PlayerPlace/Avatar"})
            out.push_back(get(pic).require<engine::Image>().sprite.name);
        return out;
    }
    engine::Vec2 centre(const std::string& path) {
        return get(path).require<engine::RectTransform>().canvas_rect().center();
    }
};

TEST_F(Profile, ANewPlayerIsNamedPlayerWithFourDigitsAndGetsTheFirstAvatar) {
    engine.random().queue_int(4821);
    open_hub();
    EXPECT_EQ(store.get_string("username"), "Player4821");
    EXPECT_EQ(text("ProfileBadge/Name"), "Player4821");
    EXPECT_EQ(text("username1"), "Player4821");
    EXPECT_EQ(text("GameEnterPanel/Card/PlayerPlace/Name"), "Player4821");
    EXPECT_TRUE(store.has("userpic"));
    EXPECT_EQ(store.get_int("userpic"), 0);
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/0"));
    EXPECT_EQ(centre("TickSelectedPic").x, centre("content_all/Avatar0").x);
}

TEST_F(Profile, DrawnNamesStayWithinFourDigits) {
    for (int draw : {1000, 9999}) {
        store.remove("username");
        engine.random().queue_int(draw);
        open_hub();
        EXPECT_EQ(store.get_string("username"), "Player" + std::to_string(draw));
    }
}

TEST_F(Profile, AStoredNameIsKeptEvenWhenEmpty) {
    store.set_string("username", "");
    open_hub();
    EXPECT_EQ(store.get_string("username"), "");
    EXPECT_EQ(text("ProfileBadge/Name"), "");
}

// A name is one line: control characters and line separators are dropped from a stored name
// wherever it is shown (a hand edit, another program), and from a typed one when it is stored.
TEST_F(Profile, ANameIsOneLineShownAndStored) {
    store.set_string("username", "Ann\nForged\r\x1b[31m\xe2\x80\xa8\xc2\x85Lee\t");
    open_hub();
    for (const char* name : {"ProfileBadge/Name", "username1"}) EXPECT_EQ(text(name), "AnnForged[31mLee") << name;
    hub().ProfilePanelActive();
    frames(1);
    auto& field = get("Field").require<engine::InputField>();
    EXPECT_EQ(field.text(), "AnnForged[31mLee");
    field.set_text("Bob\nSmith");
    hub().ProfilePanelDeActive();
    EXPECT_EQ(store.get_string("username"), "BobSmith");

    // The match's places and seat plates, and the online opponent's name.
    store.set_string("username", "Two\nLines");
    store.set_string("oppname", "Opp\nName");
    scenes::register_match_scenes(engine.scenes());
    scenes::register_online_scene(engine.scenes());
    for (const char* scene : {"PlayerScene", "OnlinePlayer"}) {
        engine.scenes().load_now(scene);
        frames(1);
        ASSERT_EQ(this->scene(), scene);
        int names = 0;
        for (engine::Text* t : engine.scenes().active()->find_components<engine::Text>()) {
            if (t->text.find("Lines") == std::string::npos && t->text.find("Name") == std::string::npos) continue;
            ++names;
            EXPECT_TRUE(t->text == "TwoLines" || t->text == "OppName") << scene << ": " << t->text;
        }
        EXPECT_GT(names, 0) << scene;
    }
}

// A name is at most 20 characters: a longer paste is cut with a toast that says so, and a longer
// stored name (an older file, a hand edit) is shown shortened and never stops the hub.
TEST_F(Profile, NamesAreCutToTwentyCharactersWhenTypedAndShownShortenedWhenStoredLonger) {
    const std::string twenty_one = "\xC3\x89lodie-Ana\xC3\xAFs de la Cour";  // 24 code points
    open_hub();
    hub().ProfilePanelActive();
    frames(1);
    auto& field = get("Field").require<engine::InputField>();
    field.focus();
    field.set_text_without_notify("");
    engine.input().push_text(twenty_one);
    frames(1);
    EXPECT_EQ(field.text(), "\xC3\x89lodie-Ana\xC3\xAFs de la C");
    EXPECT_EQ(engine.toasts().last(), "A name can have at most 20 characters");
    engine.input().push_text("x");  // full: nothing more goes in
    frames(1);
    EXPECT_EQ(field.text(), "\xC3\x89lodie-Ana\xC3\xAFs de la C");
    hub().ProfilePanelDeActive();
    EXPECT_EQ(store.get_string("username"), "\xC3\x89lodie-Ana\xC3\xAFs de la C");

    const std::string huge(200000, 'W');
    store.set_string("username", huge);
    open_hub();
    EXPECT_EQ(store.get_string("username"), huge);
    EXPECT_EQ(text("ProfileBadge/Name"), std::string(20, 'W') + "\u2026");
    EXPECT_EQ(text("username1"), std::string(20, 'W') + "\u2026");
    store.set_string("username", std::string(20, 'W'));
    open_hub();
    EXPECT_EQ(text("username1"), std::string(20, 'W'));
}

TEST_F(Profile, PickingAnAvatarShowsItEverywhereAndStoresIt) {
    open_home();
    tap("ProfileBadge");
    tap("content_all/Avatar3");
    EXPECT_EQ(store.get_int("userpic"), 3);
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/3"));
    engine::Vec2 tick = centre("TickSelectedPic"), picked = centre("content_all/Avatar3");
    EXPECT_NEAR(tick.x, picked.x, 1e-3);
    EXPECT_NEAR(tick.y, picked.y, 1e-3);

    // The next visit starts from the stored avatar.
    open_hub();
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/3"));
    EXPECT_NEAR(centre("TickSelectedPic").x, centre("content_all/Avatar3").x, 1e-3);
}

TEST_F(Profile, AStoredAvatarOutsideTheListLeavesTheFirstOneShown) {
    store.set_int("userpic", 42);
    open_hub();
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/0"));
    EXPECT_EQ(store.get_int("userpic"), 42);
}

}  // namespace

namespace {

// The part of a frame where two captures differ, in pixels.
struct Changed {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long pixels = 0;
};
Changed changed(const testing_support::Pixels& a, const testing_support::Pixels& b) {
    Changed c;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
                ++c.pixels;
            }
    return c;
}

// At the usual window sizes, names of twenty wide letters stay inside what shows them: the home
// badge's plate, the profile frame's inner edge under the avatar, and the name field, which shows
// them whole (smaller) instead of running past its edge. What a name draws is told apart by
// drawing the same frame again with that one text empty.
TEST_F(Profile, TwentyWideLettersStayInsideEveryBoxThatShowsThem) {
    const std::string names[] = {
        std::string(20, 'W'),
        [] {
            std::string s;
            for (int i = 0; i < 20; ++i) s += "\xE6\xBC\xA2";  // a CJK ideograph, a full em wide
            return s;
        }(),
    };
    struct Size {
        int w, h;
    };
    for (Size size : {Size{640, 360}, Size{1280, 720}, Size{1920, 1080}}) {
        auto backend = engine::make_offscreen_backend(size.w, size.h);
        ASSERT_TRUE(backend && backend->open(engine));
        testing_support::ShotFile shot("profile_name_fit");
        const engine::Viewport vp = engine::letterbox(size.w, size.h, engine.screen_size());
        auto pixels_of = [&](const std::string& path, float inset) {
            engine::Rect r = vp.to_pixel_rect(get(path).require<engine::RectTransform>().screen_rect());
            float d = inset * std::min(r.w, r.h);
            return engine::Rect{r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
        };
        // The whole frame painted anew, so that two frames differ only where what they show does.
        // (The painter's very first paint may draw a picture shown at several sizes from another
        // raster than later paints do: each test paints once before it compares.)
        auto whole = [&] {
            backend->repaint_all();
            return testing_support::capture(*backend, shot.path);
        };
        // What `set` draws, against the same frame with it undone; it must lie within `box`.
        auto expect_inside = [&](const std::string& what, engine::Rect box, const std::function<void(bool)>& set) -> Changed {
            set(true);
            whole();
            testing_support::Pixels with = whole();
            set(false);
            testing_support::Pixels without = whole();
            set(true);
            Changed c = changed(with, without);
            std::string where = what + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            EXPECT_GT(c.pixels, 20) << where << ": the name is not drawn";
            EXPECT_GE(c.x0, box.x - 1) << where;
            EXPECT_GE(c.y0, box.y - 1) << where;
            EXPECT_LE(c.x1, box.x + box.w + 1) << where;
            EXPECT_LE(c.y1, box.y + box.h + 1) << where;
            return c;
        };
        for (const std::string& name : names) {
            store.set_string("username", name);
            open_home();
            run(3.5);  // the cover over the home panel is gone
            engine::Text& badge = get("ProfileBadge/Name").require<engine::Text>();
            expect_inside("the home badge", pixels_of("HomePanel/ProfileBadge", 0.04f),
                          [&](bool on) { badge.text = on ? name : ""; });

            tap("ProfileBadge");
            run(1);
            ASSERT_TRUE(shown("ProfilePanel"));
            // The frame's rim lies within 8 % of its shorter side from its edge.
            const engine::Rect inner = pixels_of("ProfilePanel/Frame", 0.08f);
            engine::Text& under_avatar = get("username1").require<engine::Text>();
            expect_inside("the profile panel", inner, [&](bool on) { under_avatar.text = on ? name : ""; });

            engine::InputField& field = get("ProfilePanel/Frame/Field").require<engine::InputField>();
            const engine::Rect field_box = pixels_of("ProfilePanel/Frame/Field", 0.0f);
            Changed c = expect_inside("the name field", field_box,
                                      [&](bool on) { field.set_text_without_notify(on ? name : "x"); });
            // The line ends short of where the field cuts it (half its font size from the edge).
            EXPECT_LT(c.x1, field_box.x + field_box.w - 22 * vp.scale - 2) << "the name field cuts the name at " << size.w;
            back_key();
        }
    }
}

// Every text that shows the name draws a name too wide for it smaller, then ends it with an
// ellipsis, on one line.
TEST_F(Profile, EveryNameTextEndsALongNameWithAnEllipsis) {
    open_hub();
    game::ProfileImages& p = get("Profile").require<game::ProfileImages>();
    for (engine::Text* t : {p.username, p.username1, p.username2, p.username3, p.username4, p.username5, p.username6}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->ellipsis) << t->object().name();
        EXPECT_GT(t->min_font_size, 0) << t->object().name();
        EXPECT_LT(t->min_font_size, t->font_size) << t->object().name();
    }
}

}  // namespace
