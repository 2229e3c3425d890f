/*
 * Checks the board's geometry in cells: a ring of 52 squares shared by the four colours, and for
 * each colour a path that starts at its own place on the ring and leaves it for a column of its
 * own. Squares are compared by position, since one cell has a different index on each colour's
 * path.
 */
#include "art/board_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using namespace art;

namespace {

const Colour kColours[] = {Colour::Yellow, Colour::Green, Colour::Red, Colour::Blue};

TEST(BoardLayout, RingIsFiftyTwoDistinctNeighbouringCells) {
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < kRingSquares; ++i) {
        // The modulo pairs square 51 with square 0, so the ring must also close.
        Cell a = ring()[i], b = ring()[(i + 1) % kRingSquares];
        seen.insert({a.x, a.y});
        // Neighbours, the four corners of the centre crossed diagonally.
        EXPECT_EQ(std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)), 1) << "ring squares " << i << " and " << i + 1;
    }
    // A cell visited twice goes into the set once and would leave fewer than 52.
    EXPECT_EQ(seen.size(), 52u);
}

TEST(BoardLayout, SafeSquaresNameTheSamePhysicalSquaresForEveryColour) {
    // Moved by 13 and wrapped at 52, this list maps onto itself: 0, 13, 26, 39 and 8, 21, 34, 47.
    // With the starts 13 apart, each colour's indices land on the same eight cells.
    const int safe[] = {0, 8, 13, 21, 26, 34, 39, 47};
    std::set<std::pair<float, float>> yellow;
    for (int s : safe) yellow.insert({path_cell(Colour::Yellow, s).x, path_cell(Colour::Yellow, s).y});
    for (Colour c : kColours) {
        std::set<std::pair<float, float>> cells;
        for (int s : safe) cells.insert({path_cell(c, s).x, path_cell(c, s).y});
        EXPECT_EQ(cells, yellow);
    }
}

TEST(BoardLayout, PathsShareTheRingAndEndInTheirOwnHomeColumn) {
    for (Colour c : kColours) {
        for (int i = 1; i < kPathSquares; ++i) {
            Cell a = path_cell(c, i - 1), b = path_cell(c, i);
            EXPECT_LE(std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)), 1.0f) << "colour " << int(c) << " square " << i;
        }
        // The home column is nobody else's.
        for (int i = 51; i <= 56; ++i)
            for (Colour other : kColours) {
                if (other == c) continue;
                for (int j = 0; j < kPathSquares; ++j) EXPECT_FALSE(path_cell(c, i) == path_cell(other, j));
            }
    }
    // Each start is 13 ring squares after the previous colour's, clockwise.
    EXPECT_EQ(path_cell(Colour::Green, 0), path_cell(Colour::Yellow, 13));
    EXPECT_EQ(path_cell(Colour::Red, 0), path_cell(Colour::Green, 13));
    EXPECT_EQ(path_cell(Colour::Blue, 0), path_cell(Colour::Red, 13));
    // Four steps of 13 make 52, so the last colour's step leads back to the first start.
    EXPECT_EQ(path_cell(Colour::Yellow, 0), path_cell(Colour::Blue, 13));
}

}  // namespace
