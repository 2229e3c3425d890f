/*
 * Renders groups of faces and measures how far their pixels differ, so that the faces of a group
 * can be told apart and one name keeps one face. Both groups go through the same pairwise check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "tests/art/picture_probe.hpp"

namespace {

constexpr int kSize = 64;

// Every pair of the group differs on a visible share of its pixels, so two players are never shown
// with the same face.
void expect_pairwise_distinct(const std::vector<std::string>& names) {
    std::vector<std::unique_ptr<art_test::Rendered>> faces;
    for (const std::string& n : names) faces.push_back(std::make_unique<art_test::Rendered>(n, kSize, kSize));
    // b starts after a, so each pair is compared once and no face with itself: 20 names give 190
    // pairs, 8 give 28.
    for (size_t a = 0; a < faces.size(); ++a) {
        for (size_t b = a + 1; b < faces.size(); ++b) {
            EXPECT_GT(art_test::difference(*faces[a], *faces[b]), 0.03) << names[a] << " looks like " << names[b];
        }
    }
}

TEST(AvatarArt, OpponentPicturesAreTwentyDifferentFaces) {
    std::vector<std::string> names;
    for (int n = 11; n <= 30; ++n) names.push_back("Pics/" + std::to_string(n));
    expect_pairwise_distinct(names);
}

TEST(AvatarArt, PlayerAvatarsAreEightDifferentFaces) {
    std::vector<std::string> names;
    for (int n = 0; n < 8; ++n) names.push_back("avatar/" + std::to_string(n));
    expect_pairwise_distinct(names);
}

TEST(AvatarArt, TheSameNumberAlwaysShowsTheSameFace) {
    // Two separate renders of one name must match exactly, so a face can't hang on a random number
    // drawn at each render.
    art_test::Rendered first("Pics/17", kSize, kSize), again("Pics/17", kSize, kSize);
    EXPECT_EQ(art_test::difference(first, again), 0.0);
}

}  // namespace
