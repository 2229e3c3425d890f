/*
 * Checks that the art library has a picture or sound for the names listed here, and that its
 * pictures can be drawn. The two name lists feed the registration test alone. The drawing tests
 * walk the names the library itself reports, so a picture missing from the lists is still drawn.
 * Each drawing goes into a Rendered, whose cairo status and opaque pixels the tests read.
 */
#include "art/art.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/gfx/resources.hpp"
#include "tests/art/picture_probe.hpp"

namespace {

// Every name the scenes draw or play, as they write them.
std::vector<std::string> picture_names() {
    // Names that follow no pattern are spelled out here, and the loops below add the numbered and
    // coloured ones. A new picture in a scene needs its name in this function too, or the
    // registration test can't notice that it is missing.
    std::vector<std::string> names = {"board", "marker", "dicedeco/real", "record/back", "timer", "button/auto",
                                      "button/auto/on", "button/auto/off", "panel/message", "notice/extra", "notice/killed", "notice/banner", "panel/win", "panel/lose", "panel/generic",
                                      "panel/cover", "ui/button", "ui/button/green", "ui/button/red",
                                      "ui/slider/track", "ui/slider/fill", "ui/slider/handle", "ui/dot", "ui/input",
                                      "ui/bar/back", "ui/bar/fill", "logo", "particle"};
    for (const char* colour : {"YELLOW", "RED", "GREEN", "BLUE"}) {
        // Every kind with every colour, 16 names such as token/RED and seat/BLUE.
        for (const char* kind : {"token/", "arrow/", "dicedeco/", "seat/"}) names.push_back(std::string(kind) + colour);
    }
    // The dice faces count from 1 to 6, but the tumble pictures from 0 to 5.
    for (int i = 1; i <= 6; ++i) names.push_back("dice/" + std::to_string(i));
    for (int i = 0; i <= 5; ++i) names.push_back("dice/tumble/" + std::to_string(i));
    for (const char* icon : {"coin", "home", "restart", "close", "sound", "music", "share", "settings", "profile", "star",
                             "rate", "privacy", "more", "quit", "back", "play", "wheel", "gift", "video", "tick"}) {
        names.push_back(std::string("icon/") + icon);
    }
    for (int i = 0; i <= 7; ++i) {
        for (const char* kind : {"bg/", "avatar/", "flag/"}) names.push_back(kind + std::to_string(i));
    }
    for (int i = 11; i <= 30; ++i) names.push_back("Pics/" + std::to_string(i));
    for (int i = 0; i <= 5; ++i) names.push_back("emoji/" + std::to_string(i));
    names.push_back("emoji/bubble");
    names.push_back("emoji/bubble/up");
    return names;
}

const char* const kSoundNames[] = {"sfx/roll", "sfx/step", "sfx/capture", "sfx/finish",
                                   "sfx/turn", "sfx/click", "music/loop"};

class ArtLibrary : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each; the tests then call the same
    // two functions again.
    static void SetUpTestSuite() {
        art_test::game_pictures();
        art_test::game_sounds();
    }
};

TEST_F(ArtLibrary, RegistersEveryPictureAndSoundTheScenesUse) {
    // The check goes one way: a listed name must be registered, but a registered name that is not
    // listed passes.
    for (const std::string& name : picture_names()) {
        EXPECT_TRUE(art_test::game_pictures().has(name)) << name;
    }
    for (const char* name : kSoundNames) EXPECT_NE(art_test::game_sounds().find(name), nullptr) << name;
}

// Each picture at a small square size, a large wide one and a tall one: no cairo error and some
// solid ink, so nothing comes out blank or fails at an odd shape.
TEST_F(ArtLibrary, EveryPictureDrawsSomethingAtSmallLargeAndOddShapes) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{16, 16}, {640, 360}, {90, 400}};
    for (const std::string& name : art_test::game_pictures().names()) {
        for (Size s : sizes) {
            art_test::Rendered picture(name, s.w, s.h);
            EXPECT_EQ(picture.status(), CAIRO_STATUS_SUCCESS) << name << " at " << s.w << "x" << s.h;
            EXPECT_GT(picture.count_opaque(), 0) << name << " at " << s.w << "x" << s.h << " is empty";
        }
    }
}

// An area of 0 by 0 has no pixel to count, so the status is all there is to check. Scaling by a
// width of 0, for one, would put cairo into an error state.
TEST_F(ArtLibrary, AnEmptyAreaDrawsNothingAndFailsNothing) {
    for (const std::string& name : art_test::game_pictures().names()) {
        art_test::Rendered picture(name, 0, 0);
        EXPECT_EQ(picture.status(), CAIRO_STATUS_SUCCESS) << name;
    }
}

}  // namespace
