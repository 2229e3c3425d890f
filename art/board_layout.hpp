#pragma once
// The board's layout on a 15 x 15 grid of cells: the shared ring of 52 squares, the four home
// columns, the four bases and the centre. Cell coordinates: x to the right, y up, (0, 0) the centre
// of the bottom-left cell, so the board's centre is (7, 7).
//
// YELLOW's base is bottom left, GREEN's top left, RED's top right, BLUE's bottom right. Tokens go
// clockwise; each colour's start square is 13 ring squares after the previous colour's in the order
// YELLOW, GREEN, RED, BLUE. A colour's path has 57 squares: 0 is its start square, 0 to 50 are on
// the ring, 51 to 55 its home column, 56 its finish in the centre.
// The scene maps cells to world positions; the art draws the board from the same cells.

#include <array>

namespace art {

struct Cell {
    float x, y;
    friend bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
};

enum class Colour { Yellow = 0, Green = 1, Red = 2, Blue = 3 };  // in the order of the ring

constexpr int kGrid = 15;
constexpr int kRingSquares = 52;
constexpr int kPathSquares = 57;

// The ring in clockwise order; ring index 0 is YELLOW's start square.
const std::array<Cell, kRingSquares>& ring();
// Ring index of a colour's start square: 0, 13, 26, 39.
int start_ring_index(Colour c);
// The cell of path square `index` (0 to 56) of a colour.
Cell path_cell(Colour c, int index);
// Ring index of path square `index` of a colour, or -1 off the ring (51 to 56).
int ring_index(Colour c, int index);
// The four base spots of a colour, where its tokens wait.
std::array<Cell, 4> base_spots(Colour c);
// The lower-left cell of the colour's 6 x 6 base area.
Cell base_corner(Colour c);

}  // namespace art
