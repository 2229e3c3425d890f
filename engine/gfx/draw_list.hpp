#pragma once
// One frame's drawing, as a flat list in painting order (later items on top), in window pixels
// (origin top left, y down). The scene drawer (scene_drawer.hpp) fills it from the scene; a
// painter (engine/sdl) turns it into pixels. Texts and picture names are pointers into the scene's
// components: a list is only valid during the frame that built it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

// How an image shows a part of its picture, and where a text sits in its box.
enum class FillMethod { None, Radial360, Horizontal };
enum class TextAlign { Left, Center, Right };

enum class DrawOp : std::uint8_t {
    Picture,   // a named picture over `dst`
    Solid,     // a plain rectangle of `color`
    Text,      // `text` inside the box `dst`, wrapped at its width and cut at its edges
    Label,     // `text` centred on `dst`'s centre, free of any box (world labels)
    EditText,  // an input field's single line, scrolled so that the caret stays in `dst`
    Toast,     // a message in a rounded dark box centred on `dst`'s centre
    Group,     // the picture of a group's items (DrawList::group_items) painted over `dst`, turned
};

struct DrawItem {
    DrawOp op = DrawOp::Picture;
    const std::string* text = nullptr;  // the picture's name, or the text to show
    Rect dst;                           // x, y: top-left corner before rotation
    float angle = 0;                    // degrees, clockwise on screen, about the centre of `dst`
    bool flip_x = false, flip_y = false;
    Color color;
    FillMethod fill = FillMethod::None;
    float fill_amount = 1;
    float font_px = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool ellipsis = false;  // Text: one line, ended with an ellipsis where it does not fit
    // Text with the ellipsis, EditText: the smallest size a line too wide for the box is drawn at
    // before it is cut or scrolled (0: never smaller than font_px).
    float min_font_px = 0;
    int caret = -1;  // EditText: byte offset of the caret in the text, -1 when hidden
    // Group: its items, group_count of them from group_first in DrawList::group_items, placed in
    // the picture's own pixels (origin at `dst`'s corner, unturned); and a key of everything they
    // show (equal keys: the same picture).
    std::uint32_t group_first = 0, group_count = 0;
    std::uint64_t group_key = 0;
    // EditText: the selected bytes, drawn over a highlight, and the bytes an input method is
    // composing, drawn underlined ([from, to), -1 when none).
    int select_from = -1, select_to = -1;
    int compose_from = -1, compose_to = -1;
};

struct DrawList {
    Color background{0, 0, 0, 1};  // the logical screen's ground (the camera's background)
    std::vector<DrawItem> items;
    std::vector<DrawItem> group_items;  // the items of the Group items, one run each

    void clear() {
        items.clear();
        group_items.clear();
    }
    DrawItem& add(DrawOp op) {
        items.emplace_back();
        items.back().op = op;
        return items.back();
    }
};

}  // namespace engine
