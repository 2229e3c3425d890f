#include "art/board_layout.hpp"

namespace art {

namespace {
std::array<Cell, kRingSquares> make_ring() {
    std::array<Cell, kRingSquares> r{};
    int n = 0;
    auto add = [&](float x, float y) { r[n++] = {x, y}; };
    for (int y = 1; y <= 5; ++y) add(6, y);           // 0-4: bottom arm, left column, up
    for (int x = 5; x >= 0; --x) add(x, 6);           // 5-10: left arm, bottom row, outwards
    add(0, 7);                                        // 11: left arm's end
    for (int x = 0; x <= 5; ++x) add(x, 8);           // 12-17: left arm, top row, inwards (13: GREEN start)
    for (int y = 9; y <= 14; ++y) add(6, y);          // 18-23: top arm, left column, up
    add(7, 14);                                       // 24: top arm's end
    for (int y = 14; y >= 9; --y) add(8, y);          // 25-30: top arm, right column, down (26: RED start)
    for (int x = 9; x <= 14; ++x) add(x, 8);          // 31-36: right arm, top row, outwards
    add(14, 7);                                       // 37: right arm's end
    for (int x = 14; x >= 9; --x) add(x, 6);          // 38-43: right arm, bottom row, inwards (39: BLUE start)
    for (int y = 5; y >= 0; --y) add(8, y);           // 44-49: bottom arm, right column, down
    add(7, 0);                                        // 50: bottom arm's end
    add(6, 0);                                        // 51
    return r;
}

// Each home column runs from the arm's end towards the centre; the finish is the colour's side of
// the centre, so finished tokens of different colours never overlap.
Cell home_cell(Colour c, int step) {  // step 1 to 5, 6 = finish
    float d = step == 6 ? 5.6f : static_cast<float>(step);
    switch (c) {
        case Colour::Yellow: return {7, d};
        case Colour::Green: return {d, 7};
        case Colour::Red: return {7, 14 - d};
        case Colour::Blue: return {14 - d, 7};
    }
    return {7, 7};
}
}  // namespace

const std::array<Cell, kRingSquares>& ring() {
    static const std::array<Cell, kRingSquares> r = make_ring();
    return r;
}

int start_ring_index(Colour c) { return 13 * static_cast<int>(c); }

int ring_index(Colour c, int index) {
    if (index < 0 || index > 50) return -1;
    return (start_ring_index(c) + index) % kRingSquares;
}

Cell path_cell(Colour c, int index) {
    if (index <= 50) return ring()[ring_index(c, index < 0 ? 0 : index)];
    return home_cell(c, index - 50);
}

Cell base_corner(Colour c) {
    switch (c) {
        case Colour::Yellow: return {0, 0};
        case Colour::Green: return {0, 9};
        case Colour::Red: return {9, 9};
        case Colour::Blue: return {9, 0};
    }
    return {0, 0};
}

std::array<Cell, 4> base_spots(Colour c) {
    Cell o = base_corner(c);
    return {{{o.x + 1.5f, o.y + 3.5f}, {o.x + 3.5f, o.y + 3.5f}, {o.x + 1.5f, o.y + 1.5f}, {o.x + 3.5f, o.y + 1.5f}}};
}

}  // namespace art
