// The opponent identities: the name lists the matchmaking and the rematch show, and the pairing of
// a name's index with its range of pictures.
#include "game/online/opponents.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/gfx/utf8.hpp"

namespace {

namespace online = game::online;

template <class List>
void expect_distinct_display_names(const List& names) {
    std::set<std::string_view> seen;
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(seen.insert(name).second) << "twice";
        EXPECT_FALSE(name.empty());
        // Short enough for the name labels, and nothing that a label would draw as a gap.
        EXPECT_LE(engine::code_point_count(name), online::kLongestName);
        EXPECT_EQ(name.find(' '), std::string_view::npos);
        EXPECT_EQ(engine::sanitize_utf8(name), name);
    }
}

TEST(Opponents, TheListsHoldDistinctShortNames) {
    expect_distinct_display_names(online::opponent_names());
    expect_distinct_display_names(online::rematch_names());
    expect_distinct_display_names(online::search_order());
}

TEST(Opponents, TheSearchShowsOpponentNamesOnly) {
    std::set<std::string_view> opponents(online::opponent_names().begin(), online::opponent_names().end());
    for (std::string_view name : online::search_order()) EXPECT_TRUE(opponents.count(name)) << name;
}

TEST(Opponents, IndexesUpTo18GoWithPictures11To20AndTheRestWith21To30) {
    struct Case {
        int index, first, last;
    };
    for (Case c : {Case{0, 11, 20}, Case{18, 11, 20}, Case{19, 21, 30}, Case{39, 21, 30}}) {
        online::PictureRange r = online::picture_range(c.index);
        EXPECT_EQ(r.first, c.first) << c.index;
        EXPECT_EQ(r.last, c.last) << c.index;
    }
    EXPECT_EQ(online::picture_path("27"), "Pics/27");
    EXPECT_EQ(online::picture_path(""), "Pics/");
}

}  // namespace
