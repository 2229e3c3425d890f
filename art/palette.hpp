#pragma once
// The game's colours and the proportions its pictures share, in one place so that the board, the
// tokens, the panels and the hub agree. Sizes are fractions of the picture they belong to.

#include "art/board_layout.hpp"

namespace art {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

namespace palette {

// The four seats.
constexpr Rgb kYellow = hex(0xF7C600);
constexpr Rgb kGreen = hex(0x1E9E4A);
constexpr Rgb kRed = hex(0xD8232A);
constexpr Rgb kBlue = hex(0x1F6FD1);

// Neutral tones.
constexpr Rgb kWhite = hex(0xFFFFFF);
constexpr Rgb kInk = hex(0x23212E);        // outlines, pips, dark text
constexpr Rgb kShadow = hex(0x000000);
constexpr Rgb kGold = hex(0xF5C443);
constexpr Rgb kGoldDeep = hex(0xC98A12);
constexpr Rgb kCream = hex(0xFFF6E3);

// The board.
constexpr Rgb kBoardWood = hex(0xE9D3A6);   // the warm surface between the arms
constexpr Rgb kBoardFrame = hex(0x6B3F1F);
constexpr Rgb kSquareLine = hex(0xA89A86);
constexpr Rgb kSafeStar = hex(0x8C8477);

// Screen furniture: deep indigo panels with gold trim.
constexpr Rgb kPanelTop = hex(0x3B3F8F);
constexpr Rgb kPanelBottom = hex(0x1F2160);
constexpr Rgb kPanelTrim = kGold;
constexpr Rgb kButtonTop = hex(0x5B8CFF);
constexpr Rgb kButtonBottom = hex(0x2F55D4);
// Deep enough that a white caption stands out from it 3:1, as from the blue.
constexpr Rgb kGreenTop = hex(0x34A84A);
constexpr Rgb kGreenBottom = hex(0x147A36);
constexpr Rgb kRedTop = hex(0xFF6B6B);
constexpr Rgb kRedBottom = hex(0xC21F2A);
constexpr Rgb kTrack = hex(0x15173F);

// Proportions.
constexpr double kBoardFrameWidth = 0.16;   // of one board cell
constexpr double kSquareLineWidth = 0.035;  // of one board cell
constexpr double kOutline = 0.045;          // of a token, die or icon
constexpr double kCornerRadius = 0.18;      // of the shorter side of a panel or button

}  // namespace palette

constexpr Rgb colour_rgb(Colour c) {
    switch (c) {
        case Colour::Yellow: return palette::kYellow;
        case Colour::Green: return palette::kGreen;
        case Colour::Red: return palette::kRed;
        case Colour::Blue: return palette::kBlue;
    }
    return palette::kWhite;
}

// The colour's name as the game writes it: "YELLOW", "GREEN", "RED", "BLUE".
constexpr const char* colour_name(Colour c) {
    switch (c) {
        case Colour::Yellow: return "YELLOW";
        case Colour::Green: return "GREEN";
        case Colour::Red: return "RED";
        case Colour::Blue: return "BLUE";
    }
    return "";
}

constexpr Colour kAllColours[] = {Colour::Yellow, Colour::Green, Colour::Red, Colour::Blue};

}  // namespace art
