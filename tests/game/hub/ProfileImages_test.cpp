// The player's default name and avatar, and the avatar picker.
#include "game/hub/ProfileImages.hpp"

#include <gtest/gtest.h>

#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "hub_fixture.hpp"

namespace {

using testing_support::HubFixture;

// The two helpers let a test compare many pictures in one check, and compare the tick's place with
// that of an avatar in the list.
class Profile : public ::testing::Test, public HubFixture {
protected:
    // Reads the sprite name of seven pictures in a fixed order. Comparing the result with seven
    // copies of one name fails if a single place was left behind, and get() throws if an object is
    // missing.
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
    // The draw is queued before the hub opens because the name is made during that opening.
    engine.random().queue_int(4821);
    open_hub();
    EXPECT_EQ(store.get_string("username"), "Player4821");
    EXPECT_EQ(text("ProfileBadge/Name"), "Player4821");
    EXPECT_EQ(text("username1"), "Player4821");
    EXPECT_EQ(text("GameEnterPanel/Card/PlayerPlace/Name"), "Player4821");
    // has() shows that the choice of 0 was really written, which a read of 0 alone need not prove.
    EXPECT_TRUE(store.has("userpic"));
    EXPECT_EQ(store.get_int("userpic"), 0);
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/0"));
    EXPECT_EQ(centre("TickSelectedPic").x, centre("content_all/Avatar0").x);
}

TEST_F(Profile, DrawnNamesStayWithinFourDigits) {
    // The smallest and the largest number with four digits.
    for (int draw : {1000, 9999}) {
        // Without this the second pass would find Player1000 stored and keep it, so 9999 would
        // never be used.
        store.remove("username");
        engine.random().queue_int(draw);
        open_hub();
        EXPECT_EQ(store.get_string("username"), "Player" + std::to_string(draw));
    }
}

TEST_F(Profile, AStoredNameIsKeptEvenWhenEmpty) {
    // A stored empty string still counts as a name: it is the presence of the key that stops a new
    // name being drawn.
    store.set_string("username", "");
    open_hub();
    EXPECT_EQ(store.get_string("username"), "");
    EXPECT_EQ(text("ProfileBadge/Name"), "");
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
    // Empties the field first, so the limit is measured on the pasted text alone.
    field.set_text_without_notify("");
    engine.input().push_text(twenty_one);
    frames(1);
    // The cut counts code points, not bytes: the two accented letters take two bytes each, so the
    // 20 characters kept here are 22 bytes long.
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
    // Only the shown text is shortened; opening the hub leaves the long stored name untouched.
    EXPECT_EQ(store.get_string("username"), huge);
    EXPECT_EQ(text("ProfileBadge/Name"), std::string(20, 'W') + "\u2026");
    EXPECT_EQ(text("username1"), std::string(20, 'W') + "\u2026");
    // Exactly 20 characters is the edge: the name fits whole and gets no ellipsis.
    store.set_string("username", std::string(20, 'W'));
    open_hub();
    EXPECT_EQ(text("username1"), std::string(20, 'W'));
}

TEST_F(Profile, PickingAnAvatarShowsItEverywhereAndStoresIt) {
    // tap() needs its target on the screen, so this goes on past the splash to the home panel.
    open_home();
    tap("ProfileBadge");
    tap("content_all/Avatar3");
    EXPECT_EQ(store.get_int("userpic"), 3);
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/3"));
    // Both axes are compared, so a tick in the right column but the wrong row fails too.
    engine::Vec2 tick = centre("TickSelectedPic"), picked = centre("content_all/Avatar3");
    EXPECT_NEAR(tick.x, picked.x, 1e-3);
    EXPECT_NEAR(tick.y, picked.y, 1e-3);

    // The next visit starts from the stored avatar.
    open_hub();
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/3"));
    EXPECT_NEAR(centre("TickSelectedPic").x, centre("content_all/Avatar3").x, 1e-3);
}

TEST_F(Profile, AStoredAvatarOutsideTheListLeavesTheFirstOneShown) {
    // No avatar has the index 42: the pictures fall back to avatar/0, while the stored 42 is not
    // overwritten.
    store.set_int("userpic", 42);
    open_hub();
    EXPECT_EQ(avatars(), std::vector<std::string>(7, "avatar/0"));
    EXPECT_EQ(store.get_int("userpic"), 42);
}

}  // namespace

namespace {

// Every text that shows the name ends a name too long for it with an ellipsis, on one line.
TEST_F(Profile, EveryNameTextEndsALongNameWithAnEllipsis) {
    open_hub();
    game::ProfileImages& p = get("Profile").require<game::ProfileImages>();
    for (engine::Text* t : {p.username, p.username1, p.username2, p.username3, p.username4, p.username5, p.username6}) {
        // Stops here on a null text, since the next line dereferences it.
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->ellipsis) << t->object().name();
    }
}

}  // namespace
