#pragma once
// Texts in the scripts other than Latin and in right-to-left languages, drawn with SDL_ttf's
// HarfBuzz shaping (TTF_SetFontScriptName, TTF_SetFontDirection).
//
// A text is cut into runs of one font and one direction: each code point takes its script's font
// (engine/sdl/fonts.hpp: Devanagari, Bengali, Arabic; Latin, digits and signs in the Latin font),
// and a digit, space or sign takes the font of the letters before it (after it at the start) when
// that font holds it. Directions come from the Unicode bidirectional algorithm (GNU FriBidi), each
// paragraph's own from its first strong letter: an Arabic sentence with a player's Latin name or a
// number in it reads right to left with the name and the number left to right. Lines break at
// spaces to fit the width; each line's runs are put in visual order (the algorithm's rule L2),
// shaped one by one in their script and direction, and set side by side on one baseline.
//
// Texts of Latin letters, digits and signs only are left to the Painter's single font, as before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/i18n.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class TextShaper {
public:
    TextShaper() = default;
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // True when a (valid UTF-8) text needs the shaper: letters of another script than Latin, or
    // right-to-left letters.
    static bool needs_shaping(std::string_view utf8);
    // The script whose font draws a code point, Latin for digits, signs and spaces.
    static i18n::Script script_of(char32_t c);

    // The width in pixels of the text set as one line (line breaks count as spaces).
    int width(std::string_view utf8, int px, bool bold);
    // White on transparent, lines broken at spaces to fit `wrap` pixels (0: only at line breaks),
    // each aligned in the widest; `line_skip` gets the distance between lines. nullptr for no text.
    SDL_Surface* render(std::string_view utf8, int px, bool bold, int wrap, TextAlign align, int* line_skip);
    // The runs of a one-line text in the order they are drawn, left to right, each with its text
    // (in reading order) and whether it is set right to left.
    struct Shown {
        std::string text;
        bool right_to_left;
        i18n::Script script;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> visual_runs(std::string_view utf8, bool bold);

private:
    struct Run {
        std::size_t begin, end;  // code points of the paragraph
        int level;               // bidirectional level: odd is right to left
        i18n::Script script;
    };
    struct Paragraph {
        std::u32string text;
        std::vector<Run> runs;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0;
        bool failed = false;
    };

    Paragraph analyse(std::u32string text, bool bold);
    // Rule L2 of the bidirectional algorithm on one line's runs: from the highest level down to
    // the lowest odd one, every stretch of runs at that level or above is reversed.
    static void reorder(std::vector<Run>& line);
    TTF_Font* font(i18n::Script script, int px, bool bold);
    // The font of a run, set to its script and direction.
    TTF_Font* shaped(const Run& run, int px, bool bold);
    int run_width(const Paragraph& p, const Run& run, std::size_t begin, std::size_t end, int px, bool bold);
    int span_width(const Paragraph& p, std::size_t begin, std::size_t end, int px, bool bold);
    // Where the paragraph's lines start and end (code points), spaces at the ends left out.
    std::vector<std::pair<std::size_t, std::size_t>> lines_of(const Paragraph& p, int px, bool bold, int wrap);

    Face m_faces[4][2];  // per script, regular and bold
};

}  // namespace engine
