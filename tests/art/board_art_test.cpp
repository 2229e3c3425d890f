#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "art/art.hpp"
#include "art/board_layout.hpp"
#include "art/palette.hpp"
#include "tests/art/picture_probe.hpp"

using namespace art;

namespace {

constexpr int kSize = 300;
constexpr double kCellPixels = kSize / 15.0;

// The named colour a pixel is closest to: a seat colour, "WHITE", or "OTHER" when none is near.
std::string nearest_colour(art_test::Pixel p) {
    struct Named {
        const char* name;
        Rgb rgb;
    };
    const Named named[] = {{"YELLOW", palette::kYellow}, {"GREEN", palette::kGreen}, {"RED", palette::kRed},
                           {"BLUE", palette::kBlue},     {"WHITE", palette::kWhite}};
    std::string best = "OTHER";
    double best_distance = 70;
    for (const Named& n : named) {
        double d = std::hypot(p.r - n.rgb.r * 255, p.g - n.rgb.g * 255, p.b - n.rgb.b * 255);
        if (d < best_distance) {
            best_distance = d;
            best = n.name;
        }
    }
    return best;
}

// A point of a layout cell, as a fraction (fx, fy) across the cell from its lower-left corner.
art_test::Pixel cell_pixel(const art_test::Rendered& board, Cell c, double fx = 0.5, double fy = 0.5) {
    int x = static_cast<int>((c.x + fx) * kCellPixels);
    int y = static_cast<int>((kGrid - c.y - fy) * kCellPixels);
    return board.at(x, y);
}

class BoardArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { art_test::game_pictures(); }
    art_test::Rendered board{"board", kSize, kSize};
};

TEST_F(BoardArt, CornersAreTheFourBases) {
    struct Corner {
        int x, y;
        const char* colour;
    };
    const Corner corners[] = {{15, kSize - 15, "YELLOW"}, {15, 15, "GREEN"}, {kSize - 15, 15, "RED"},
                              {kSize - 15, kSize - 15, "BLUE"}};
    for (const Corner& c : corners) EXPECT_EQ(nearest_colour(board.at(c.x, c.y)), c.colour) << c.x << "," << c.y;
}

// The art must put each colour's squares where the match walks its tokens.
TEST_F(BoardArt, HomeColumnsAndStartSquaresAreInTheirColourOnTheLayoutsCells) {
    for (Colour c : kAllColours) {
        for (int i = 51; i <= 55; ++i) {
            EXPECT_EQ(nearest_colour(cell_pixel(board, path_cell(c, i))), colour_name(c)) << colour_name(c) << " " << i;
        }
        // The arrow on the colour's last ring square, pointing into its column.
        EXPECT_EQ(nearest_colour(cell_pixel(board, path_cell(c, 50))), colour_name(c)) << colour_name(c) << " entry";
        // Off-centre, beside the start square's star.
        EXPECT_EQ(nearest_colour(cell_pixel(board, path_cell(c, 0), 0.15, 0.15)), colour_name(c)) << colour_name(c);
    }
}

TEST_F(BoardArt, OrdinaryRingSquaresAreWhiteAndSafeSquaresCarryAStar) {
    const int safe[] = {0, 8, 13, 21, 26, 34, 39, 47};
    for (int i = 1; i <= 50; ++i) {
        bool is_safe = std::find(std::begin(safe), std::end(safe), i) != std::end(safe);
        bool home_entry = i % 13 == 11;  // the last ring square of some colour, with its arrow
        if (is_safe || home_entry) continue;
        EXPECT_EQ(nearest_colour(cell_pixel(board, path_cell(Colour::Yellow, i))), "WHITE") << "square " << i;
    }
    for (int s : {8, 21, 34, 47}) {
        // A star's centre is darker than the white square around it.
        art_test::Pixel centre = cell_pixel(board, path_cell(Colour::Yellow, s));
        EXPECT_NE(nearest_colour(centre), "WHITE") << "safe square " << s;
        EXPECT_EQ(nearest_colour(cell_pixel(board, path_cell(Colour::Yellow, s), 0.08, 0.5)), "WHITE") << s;
    }
}

TEST_F(BoardArt, BaseSpotsAreWhite) {
    for (Colour c : kAllColours) {
        for (Cell spot : base_spots(c)) {
            EXPECT_EQ(nearest_colour(cell_pixel(board, spot)), "WHITE") << colour_name(c) << " " << spot.x << "," << spot.y;
        }
    }
}

}  // namespace
