// The addresses the hub opens and the mail it prepares for sharing.
#include "game/hub/links.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Links, StorePageCarriesTheApplicationIdAsItsQuery) {
    EXPECT_EQ(game::links::store_page("com.zorvane.ludo"), "https://play.google.com/store/apps/details?id=com.zorvane.ludo");
    // An identifier cannot add query keys or change the path.
    EXPECT_EQ(game::links::store_page("a&b=c/d"), "https://play.google.com/store/apps/details?id=a%26b%3Dc%2Fd");
    EXPECT_EQ(game::links::developer_page(), "https://play.google.com/store/apps/developer?id=Zorvane%20Games");
}

TEST(Links, MailtoEncodesSubjectAndBodyWhole) {
    EXPECT_EQ(game::links::mailto("Hi there, ludo?", "line one\nhttps://x.y/?a=1&b=2"),
              "mailto:?subject=Hi%20there%2C%20ludo%3F&body=line%20one%0Ahttps%3A%2F%2Fx.y%2F%3Fa%3D1%26b%3D2");
    // UTF-8 is encoded byte by byte.
    EXPECT_EQ(game::links::url_encode("\xC3\xA9~_.-"), "%C3%A9~_.-");
}

}  // namespace
