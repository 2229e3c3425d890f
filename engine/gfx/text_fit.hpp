#pragma once
// Cutting a text to what its box can show before it is rasterised, so that drawing a text costs
// at most what fits, whatever its length (a pasted or stored text may run to megabytes, and the
// text renderer's cost grows faster than its length).
//
// The bound is generous: every line of the box is counted as full of the narrowest glyph a font
// has (kNarrowestAdvance of the font size), and any code point may start a new line. A cut text
// therefore always shows the same as the whole one, except in texts full of zero-width marks.

#include <cstddef>
#include <string_view>

#include "engine/gfx/utf8.hpp"

namespace engine {

inline constexpr float kNarrowestAdvance = 0.1f;  // of the font size

// The most code points that a box of width x height pixels can show at font size `px`, with
// lines `line_skip` pixels apart (at least one line).
std::size_t visible_code_points(int px, float width, float height, int line_skip);

// A window of the text around a byte offset (a caret): at most `n` code points before it and `n`
// after it. `*offset` becomes the caret's offset within the window.
std::string_view code_points_around(std::string_view text, std::size_t* offset, std::size_t n);

}  // namespace engine
