/*
 * Turns UTF-8 text into measured widths or one white ARGB surface, for scripts that need their own
 * fonts and for right-to-left text. Text is decoded to code points, and analyse() cuts each
 * paragraph into runs of one script and one bidi level. Widths are sums over runs; lines_of()
 * breaks paragraphs by those sums, and reorder() then puts each line's runs in visual order for
 * render(). The font faces are shared, mutable state: size, script and direction stay as last set,
 * so a face is fetched again through font() or shaped() right before each use.
 */
#include "engine/sdl/text_shaper.hpp"

#include <fribidi.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/sdl/fonts.hpp"

namespace engine {

using i18n::Script;

namespace {

// [SECTION] code points

std::u32string decode(std::string_view s) {
    // The bytes E0 A4 95 give 0, then 0x24 << 6 = 0x900, then 0x15: U+0915. A step of one byte is
    // taken as it is, and a step longer than four bytes becomes U+FFFD.
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t next = next_code_point(s, i);
        auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
        char32_t c = 0xFFFD;
        switch (next - i) {
            case 1: c = b(0); break;
            case 2: c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
            case 3: c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
            case 4: c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F); break;
        }
        out += c;
        i = next;
    }
    return out;
}

// The inverse of decode(), needed because SDL_ttf takes UTF-8 while runs are ranges of code
// points. U+0915 becomes E0 A4 95.
std::string encode(const char32_t* c, std::size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        char32_t v = c[i];
        if (v < 0x80) {
            out += static_cast<char>(v);
        } else if (v < 0x800) {
            out += static_cast<char>(0xC0 | (v >> 6));
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            out += static_cast<char>(0xE0 | (v >> 12));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (v >> 18));
            out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        }
    }
    return out;
}

// Wider than Script::Arabic: Hebrew falls in these ranges although script_of() calls it Latin. So
// direction has to be tested apart from script, here and in needs_shaping().
bool right_to_left_letter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Marks that join letters (zero-width joiner and non-joiner) belong with the letters around them.
bool joiner(char32_t c) { return c == 0x200C || c == 0x200D; }

// The four-letter script tags the shaping engine expects. The switch has no default, so a compiler
// can warn when a Script is added without a tag.
const char* script_tag(Script s) {
    switch (s) {
        case Script::Latin: return "Latn";
        case Script::Devanagari: return "Deva";
        case Script::Bengali: return "Beng";
        case Script::Arabic: return "Arab";
    }
    return "Latn";
}

// Copies the glyphs of a white run onto the white line: the alphas add up, the colour stays white.
void add_white(SDL_Surface* into, SDL_Surface* run, int x, int y) {
    // `into` must already be ARGB8888, as both kinds of surface render() passes are. Only the run
    // is converted, and the converted copy is owned here and freed at the end.
    SDL_Surface* src = run->format->format == SDL_PIXELFORMAT_ARGB8888 ? run
                                                                       : SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    SDL_LockSurface(src);
    SDL_LockSurface(into);
    for (int row = 0; row < src->h; ++row) {
        int ty = y + row;
        // Rows outside the target are dropped rather than refused. render() relies on this: it
        // places a line at a negative y to cut off the empty rows above its ink.
        if (ty < 0 || ty >= into->h) continue;
        auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + row * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(into->pixels) + ty * into->pitch);
        for (int col = 0; col < src->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= into->w) continue;
            std::uint32_t a = s[col] >> 24;
            if (a == 0) continue;
            std::uint32_t b = d[tx] >> 24;
            // Overlapping glyphs cover each other as in normal blending: 128 over 128 gives 128 +
            // 128 * 127 / 255 = 191. The sum cannot pass 255, so it never spills out of the alpha
            // byte.
            std::uint32_t sum = a + b * (255 - a) / 255;
            d[tx] = (sum << 24) | 0x00FFFFFF;
        }
    }
    SDL_UnlockSurface(into);
    SDL_UnlockSurface(src);
    if (src != run) SDL_FreeSurface(src);
}

}  // namespace

// [SECTION] analysis

bool TextShaper::needs_shaping(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) continue;
        std::u32string c = decode(utf8.substr(i, next_code_point(utf8, i) - i));
        if (!c.empty() && (script_of(c[0]) != Script::Latin || right_to_left_letter(c[0]))) return true;
        // Stops on the last byte of this code point, as the loop's own ++i then moves to the next
        // one.
        i = next_code_point(utf8, i) - 1;
    }
    return false;
}

// Latin is also the answer for whatever has no range here: digits, spaces, joiners, Hebrew.
// analyse() therefore doesn't take Latin as proof of a Latin letter.
Script TextShaper::script_of(char32_t c) {
    if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF) || (c >= 0x1CD0 && c <= 0x1CFF)) return Script::Devanagari;
    if (c >= 0x0980 && c <= 0x09FF) return Script::Bengali;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    return Script::Latin;
}

TextShaper::~TextShaper() {
    for (auto& pair : m_faces)
        for (Face& f : pair)
            if (f.font) TTF_CloseFont(f.font);
}

// One face per script and style is opened on first use and resized on request, so a pointer from
// an earlier call changes size with a later one. A failure to open is remembered: the file is not
// tried again and the error is logged once.
TTF_Font* TextShaper::font(Script script, int px, bool bold) {
    Face& face = m_faces[static_cast<int>(script)][bold ? 1 : 0];
    if (face.failed) return nullptr;
    if (!face.font) {
        const FontFiles& files = script_fonts(script);
        if (!files.found()) {
            face.failed = true;
            return nullptr;
        }
        face.font = TTF_OpenFont((bold ? files.bold : files.regular).c_str(), px);
        if (!face.font) {
            face.failed = true;
            log_error("text", std::string("cannot open the font: ") + TTF_GetError());
            return nullptr;
        }
        face.px = px;
    }
    // When resizing fails, px keeps the old size, so the face is still returned at that size and
    // the next call tries again.
    if (face.px != px && TTF_SetFontSize(face.font, px) == 0) face.px = px;
    return face.font;
}

// The runs are half-open ranges in reading order that cover the text without gaps. An empty text
// has none.
TextShaper::Paragraph TextShaper::analyse(std::u32string text, bool bold) {
    Paragraph p;
    p.text = std::move(text);
    const std::size_t n = p.text.size();
    if (n == 0) return p;

    // Scripts: letters their own; the rest the letters' before them, or after them at the start.
    std::vector<Script> script(n, Script::Latin);
    // Strong characters decide their own script, the others borrow one. The test below 0x80 comes
    // first because isalpha() is undefined for values beyond an unsigned char.
    std::vector<bool> strong(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        script[i] = script_of(p.text[i]);
        strong[i] = script[i] != Script::Latin || (p.text[i] < 0x80 && std::isalpha(static_cast<int>(p.text[i])));
    }
    std::size_t first = 0;
    while (first < n && !strong[first]) ++first;
    for (std::size_t i = 0; i < n; ++i) {
        if (strong[i]) continue;
        // From `first` on, script[i - 1] is already settled, so a script carries over a whole
        // stretch of spaces and digits. Once one of them falls back to Latin, those after it
        // borrow Latin too.
        Script near = i < first ? (first < n ? script[first] : Script::Latin) : script[i - 1];
        // This leaves the face at size 16, which is enough to ask for glyphs; measuring and
        // drawing set their own size again.
        TTF_Font* f = near == Script::Latin ? nullptr : font(near, 16, bold);
        // A borrowed script holds only if its font has the glyph, else the character would show as
        // a missing-glyph box. Joiners are exempt: they must stay in the run for the letters
        // beside them to be shaped correctly.
        script[i] = (f && (joiner(p.text[i]) || TTF_GlyphIsProvided32(f, p.text[i]))) ? near : Script::Latin;
    }

    // Levels: all left to right unless a right-to-left letter is there.
    std::vector<FriBidiLevel> levels(n, 0);
    if (std::any_of(p.text.begin(), p.text.end(), right_to_left_letter)) {
        std::vector<FriBidiChar> chars(p.text.begin(), p.text.end());
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        // The neutral direction lets the first strong letter of the paragraph decide its base
        // direction. If the analysis fails, the levels go back to 0 and the text is set left to
        // right.
        FriBidiParType direction = FRIBIDI_PAR_ON;
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &direction,
                                                levels.data()))
            std::fill(levels.begin(), levels.end(), 0);
    }

    std::size_t begin = 0;
    // i goes up to n itself so that the last run is closed as well. With scripts D D L L at one
    // level, the runs are [0,2) and [2,4).
    for (std::size_t i = 1; i <= n; ++i) {
        if (i < n && script[i] == script[begin] && levels[i] == levels[begin]) continue;
        p.runs.push_back({begin, i, static_cast<int>(levels[begin]), script[begin]});
        begin = i;
    }
    return p;
}

// [SECTION] measuring

TTF_Font* TextShaper::shaped(const Run& run, int px, bool bold) {
    // Without a font for the script, the Latin face stands in. Script and direction stay on the
    // shared face, so they are set for each run, even when the same face served the run before.
    // Odd levels read right to left.
    TTF_Font* f = font(run.script, px, bold);
    if (!f) f = font(Script::Latin, px, bold);
    if (!f) return nullptr;
    TTF_SetFontScriptName(f, script_tag(run.script));
    TTF_SetFontDirection(f, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return f;
}

// Measures only the part of the run inside [begin, end), so callers can pass a span reaching over
// several runs. No overlap, or no font, counts as 0.
int TextShaper::run_width(const Paragraph& p, const Run& run, std::size_t begin, std::size_t end, int px, bool bold) {
    begin = std::max(begin, run.begin);
    end = std::min(end, run.end);
    if (begin >= end) return 0;
    TTF_Font* f = shaped(run, px, bold);
    if (!f) return 0;
    int w = 0;
    TTF_SizeUTF8(f, encode(p.text.data() + begin, end - begin).c_str(), &w, nullptr);
    return w;
}

int TextShaper::span_width(const Paragraph& p, std::size_t begin, std::size_t end, int px, bool bold) {
    int w = 0;
    // Reading order serves as well as visual order here, since the sum is the same.
    for (const Run& r : p.runs) w += run_width(p, r, begin, end, px, bold);
    return w;
}

int TextShaper::width(std::string_view utf8, int px, bool bold) {
    std::u32string text = decode(utf8);
    // A line break counts as a space, so the whole text is measured as one line.
    std::replace(text.begin(), text.end(), U'\n', U' ');
    Paragraph p = analyse(std::move(text), bold);
    return span_width(p, 0, p.text.size(), px, bold);
}

// Breaks greedily at spaces and returns ranges of p.text with the spaces at both ends trimmed.
// Even an empty paragraph gives one (empty) line, so blank lines keep their height.
std::vector<std::pair<std::size_t, std::size_t>> TextShaper::lines_of(const Paragraph& p, int px, bool bold, int wrap) {
    const std::u32string& t = p.text;
    auto trimmed = [&](std::size_t a, std::size_t b) {
        while (a < b && t[a] == U' ') ++a;
        while (b > a && t[b - 1] == U' ') --b;
        return std::make_pair(a, b);
    };
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    if (wrap <= 0 || span_width(p, 0, t.size(), px, bold) <= wrap) {
        lines.push_back(trimmed(0, t.size()));
        return lines;
    }
    std::size_t start = 0, fits_to = 0;  // the line so far ends at fits_to (a space or the end)
    std::size_t i = 0;
    while (i <= t.size()) {
        if (i < t.size() && t[i] != U' ') {
            ++i;
            continue;
        }
        // A word ends at i.
        auto [a, b] = trimmed(start, i);
        // Take "aa bb cc" with room for "aa bb": fits_to reaches 5, the span to 8 is too wide, so
        // [0,5) is a line and start becomes 5. Now fits_to equals start, so "cc" is accepted
        // unmeasured. That ends the retry, and leaves a word wider than `wrap` whole on its own
        // line.
        if (fits_to > start && span_width(p, a, b, px, bold) > wrap) {
            lines.push_back(trimmed(start, fits_to));
            start = fits_to;
            continue;  // the same word again, at the start of a line
        }
        fits_to = i;
        if (i == t.size()) break;
        ++i;
    }
    auto last = trimmed(start, t.size());
    if (last.first < last.second || lines.empty()) lines.push_back(last);
    return lines;
}

// [SECTION] drawing

void TextShaper::reorder(std::vector<Run>& line) {
    // With no odd level, lowest_odd stays above top and nothing moves.
    int top = 0, lowest_odd = 1 << 20;
    for (const Run& r : line) {
        top = std::max(top, r.level);
        if (r.level % 2) lowest_odd = std::min(lowest_odd, r.level);
    }
    // From the highest level down, each stretch at that level or above is reversed. Runs A0 B1 C2
    // D1 E0 stay put at level 2 and become A D C B E at level 1. Only whole runs move; the font's
    // direction orders the letters inside them.
    for (int level = top; level >= lowest_odd; --level) {
        for (std::size_t i = 0; i < line.size();) {
            if (line[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && line[j].level >= level) ++j;
            std::reverse(line.begin() + static_cast<std::ptrdiff_t>(i), line.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

std::vector<TextShaper::Shown> TextShaper::visual_runs(std::string_view utf8, bool bold) {
    Paragraph p = analyse(decode(utf8), bold);
    std::vector<Run> runs = p.runs;
    reorder(runs);
    std::vector<Shown> out;
    // Each string keeps its letters in reading order; the flag tells that it is shown right to
    // left.
    for (const Run& r : runs) out.push_back({encode(p.text.data() + r.begin, r.end - r.begin), r.level % 2 == 1, r.script});
    return out;
}

// The caller owns the surface. It is nullptr when no font opens or no line has any width; in the
// second case line_skip is still set.
SDL_Surface* TextShaper::render(std::string_view utf8, int px, bool bold, int wrap, TextAlign align, int* line_skip) {
    // Paragraphs, and their lines as pieces of runs in visual order.
    struct Piece {
        const Paragraph* paragraph;
        Run run;
    };
    // Pieces point into this vector, so it is filled completely before the first line is made:
    // growing it later would leave them dangling.
    std::vector<Paragraph> paragraphs;
    std::u32string all = decode(utf8);
    // A text ending in a line break gets a last, empty paragraph, and so an empty line.
    for (std::size_t begin = 0;;) {
        std::size_t end = all.find(U'\n', begin);
        paragraphs.push_back(analyse(all.substr(begin, end == std::u32string::npos ? std::u32string::npos : end - begin), bold));
        if (end == std::u32string::npos) break;
        begin = end + 1;
    }
    std::vector<std::vector<Piece>> lines;
    for (const Paragraph& p : paragraphs) {
        for (auto [a, b] : lines_of(p, px, bold, wrap)) {
            std::vector<Run> runs;
            for (const Run& r : p.runs) {
                // Cuts each run to the line: runs [0,10) and [10,14) on line [6,12) leave [6,10)
                // and [10,12). Reordering comes after this, as visual order holds only within one
                // line.
                std::size_t s = std::max(a, r.begin), e = std::min(b, r.end);
                if (s < e) runs.push_back({s, e, r.level, r.script});
            }
            reorder(runs);
            std::vector<Piece> line;
            for (const Run& r : runs) line.push_back({&p, r});
            lines.push_back(std::move(line));
        }
    }

    // Each line is set on a baseline as far down as the tallest font's ascent, then kept only as
    // high as its ink reaches, and no lower than a Latin line, its ink in the middle: the fonts of
    // some scripts leave room for marks stacked far above and below, which most texts never use,
    // and their letters stand higher on the baseline than Latin capitals.
    int tall_ascent = 0, tall_descent = 0, latin_ascent = 0, latin_descent = 0;
    if (TTF_Font* latin = font(Script::Latin, px, bold)) {
        latin_ascent = TTF_FontAscent(latin);
        latin_descent = -TTF_FontDescent(latin);
    }
    // Falls back just as shaped() does, so the metrics come from the face that draws. It sets no
    // script or direction.
    auto face_of = [&](const Run& run) {
        TTF_Font* f = font(run.script, px, bold);
        return f ? f : font(Script::Latin, px, bold);
    };
    for (const auto& line : lines)
        for (const Piece& piece : line)
            if (TTF_Font* f = face_of(piece.run)) {
                tall_ascent = std::max(tall_ascent, TTF_FontAscent(f));
                tall_descent = std::max(tall_descent, -TTF_FontDescent(f));
            }
    tall_ascent = std::max(tall_ascent, latin_ascent);
    tall_descent = std::max(tall_descent, latin_descent);
    const int tall = tall_ascent + tall_descent;
    if (tall <= 0) return nullptr;

    const SDL_Color white{255, 255, 255, 255};
    // A line without width keeps its nullptr slot, so the lines after it still land at their own
    // index.
    std::vector<SDL_Surface*> set(lines.size(), nullptr);
    int widest = 0, ink_above = 0, ink_below = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<SDL_Surface*> shots;
        int w = 0;
        for (const Piece& piece : lines[l]) {
            TTF_Font* f = shaped(piece.run, px, bold);
            std::string run = encode(piece.paragraph->text.data() + piece.run.begin, piece.run.end - piece.run.begin);
            SDL_Surface* shot = f ? TTF_RenderUTF8_Blended(f, run.c_str(), white) : nullptr;
            // A failed shot is stored too, which keeps shots[k] in step with lines[l][k].
            shots.push_back(shot);
            if (shot) w += shot->w;
        }
        widest = std::max(widest, w);
        SDL_Surface* line = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, tall, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        // Transparent but white, so soft glyph edges don't darken when the texture is scaled or
        // tinted.
        if (line) SDL_FillRect(line, nullptr, 0x00FFFFFF);
        int x = 0;
        for (std::size_t k = 0; k < shots.size(); ++k) {
            if (!shots[k]) continue;
            TTF_Font* f = face_of(lines[l][k].run);
            // Puts all baselines on row tall_ascent: with a tall ascent of 30, a font whose ascent
            // is 22 starts at row 8.
            if (line) add_white(line, shots[k], x, tall_ascent - (f ? TTF_FontAscent(f) : tall_ascent));
            x += shots[k]->w;
            SDL_FreeSurface(shots[k]);
        }
        if (line) {
            int top = tall, bottom = -1;
            SDL_LockSurface(line);
            for (int row = 0; row < tall; ++row) {
                auto* px_row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(line->pixels) + row * line->pitch);
                if (std::any_of(px_row, px_row + line->w, [](std::uint32_t v) { return (v >> 24) != 0; })) {
                    top = std::min(top, row);
                    bottom = row;
                }
            }
            SDL_UnlockSurface(line);
            if (bottom >= 0) {
                // With tall_ascent 30 and ink on rows 8 to 35, 22 rows lie above the baseline and
                // 6 below. The largest values of all lines are kept, so the lines are evenly
                // spaced.
                ink_above = std::max(ink_above, tall_ascent - top);
                ink_below = std::max(ink_below, bottom + 1 - tall_ascent);
            }
        }
        set[l] = line;
    }
    // Without ink, as in a text of spaces, the height is that of a Latin line.
    if (ink_above + ink_below <= 0) {
        ink_above = latin_ascent;
        ink_below = latin_descent;
    }
    // Rounded up so that a line is never lower than a Latin one: Latin 25 and ink 22 give a pad of
    // 2 and a skip of 26. Ink of 30 gives no pad.
    const int pad = std::max(0, (latin_ascent + latin_descent - ink_above - ink_below + 1) / 2);
    const int ascent = ink_above + pad, descent = ink_below + pad;
    const int skip = ascent + descent;
    if (line_skip) *line_skip = skip;
    SDL_Surface* out = nullptr;
    const int height = static_cast<int>(lines.size()) * skip;
    if (widest > 0 && height > 0) {
        out = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) SDL_FillRect(out, nullptr, 0x00FFFFFF);
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        SDL_Surface* line = set[l];
        if (!line) continue;
        // The y below may be negative: on the first line, an ascent of 24 under a tall_ascent of
        // 30 gives -6, and the six rows lost hold no ink.
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? widest - line->w : (widest - line->w) / 2;
        // The line's rows from its ascent above the baseline to its descent below.
        if (out) add_white(out, line, x, static_cast<int>(l) * skip + ascent - tall_ascent);
        // Freed even when `out` could not be made.
        SDL_FreeSurface(line);
    }
    return out;
}

}  // namespace engine
