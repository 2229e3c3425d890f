/*
 * Limits the text to be drawn, either by counting the code points a box could hold or by cutting a
 * window around a caret.
 */
#include "engine/gfx/text_fit.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::size_t visible_code_points(int px, float width, float height, int line_skip) {
    // At px 20, a 100 x 50 box with line_skip 20 gives 51 per line and 3 lines, so 3 * 52 = 156.
    float narrowest = std::max(1.0f, static_cast<float>(px) * kNarrowestAdvance);
    auto per_line = static_cast<std::size_t>(std::ceil(std::max(0.0f, width) / narrowest)) + 1;
    std::size_t lines = 1;
    if (line_skip > 0 && height > line_skip) lines = static_cast<std::size_t>(height / static_cast<float>(line_skip)) + 1;
    return lines * (per_line + 1);  // + 1: the line break of each line
}

std::string_view code_points_around(std::string_view text, std::size_t* offset, std::size_t n) {
    // An offset past the end counts as the end.
    std::size_t caret = std::min(*offset, text.size());
    std::size_t start = caret;
    for (std::size_t seen = 0; start > 0 && seen < n; ++seen) start = prev_code_point(text, start);
    std::string_view after = first_code_points(text.substr(caret), n);
    *offset = caret - start;
    return text.substr(start, caret - start + after.size());
}

}  // namespace engine
