// Texts in the game's other scripts: which texts need the shaper, the runs a line is cut into and
// the order they are drawn in (a Latin name or a number in an Arabic sentence reads left to right
// where the sentence reads right to left), and the lines as high as a Latin line where their ink
// allows, broken to the width asked for.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <random>
#include <string>
#include <vector>

#include "engine/sdl/fonts.hpp"
#include "engine/sdl/text_shaper.hpp"

namespace {

using engine::TextShaper;
using engine::i18n::Script;
using Shown = TextShaper::Shown;

class Shaper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        for (Script s : {Script::Latin, Script::Devanagari, Script::Bengali, Script::Arabic})
            if (!engine::script_font_found(s)) GTEST_SKIP() << "the fonts of fonts-noto-core are not installed";
        shaper = std::make_unique<TextShaper>();
    }
    void TearDown() override {
        shaper.reset();
        TTF_Quit();
    }
    std::unique_ptr<TextShaper> shaper;
};

TEST(ShaperChoice, OnlyTextsOfOtherScriptsOrRightToLeftLettersNeedIt) {
    const struct {
        const char* text;
        bool needs;
    } cases[] = {
        {"PLAY", false}, {"Français: 16,7 %", false}, {"1\u202F234 → 5", false}, {"खेलें", true},
        {"খেলুন", true}, {"العب", true}, {"کھیلیں", true}, {"Player12 जीता", true}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TextShaper::needs_shaping(c.text), c.needs) << c.text;
}

TEST_F(Shaper, ALineIsCutIntoRunsOfOneFontAndOneDirectionInTheOrderTheyAreDrawn) {
    const struct {
        const char* text;
        std::vector<Shown> drawn;  // left to right
    } cases[] = {
        {"abc", {{"abc", false, Script::Latin}}},
        // A player's name in an Arabic sentence: the sentence right to left, the name in it left
        // to right, at its right place (the sentence starts at the right).
        {"فاز Player12", {{"Player12", false, Script::Latin}, {"فاز ", true, Script::Arabic}}},
        {"Player12 فاز", {{"Player12 ", false, Script::Latin}, {"فاز", true, Script::Arabic}}},
        // Arabic-Indic digits read left to right too.
        {"خصمت ٢٠٠ عملة", {{" عملة", true, Script::Arabic}, {"٢٠٠", false, Script::Arabic}, {"خصمت ", true, Script::Arabic}}},
        // Digits and signs take the font of the letters next to them.
        {"12 और चाहिए", {{"12 और चाहिए", false, Script::Devanagari}}},
        {"Player12 जीता", {{"Player12 ", false, Script::Latin}, {"जीता", false, Script::Devanagari}}},
        {"৫০ কয়েন!", {{"৫০ কয়েন!", false, Script::Bengali}}},
    };
    for (const auto& c : cases) {
        auto got = shaper->visual_runs(c.text, false);
        ASSERT_EQ(got.size(), c.drawn.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.drawn[i].text) << c.text << " run " << i;
            EXPECT_EQ(got[i].right_to_left, c.drawn[i].right_to_left) << c.text << " run " << i;
            EXPECT_EQ(got[i].script, c.drawn[i].script) << c.text << " run " << i;
        }
    }
}

TEST_F(Shaper, LinesAreAsHighAsTheirInkAndBreakToTheWidth) {
    TTF_Font* latin = TTF_OpenFont(engine::system_fonts().regular.c_str(), 28);
    ASSERT_NE(latin, nullptr);
    const int latin_height = TTF_FontHeight(latin);
    TTF_CloseFont(latin);
    for (const char* text : {"المستوى", "लेवल", "লেভেল", "لیول"}) {
        int skip = 0;
        SDL_Surface* s = shaper->render(text, 28, false, 0, engine::TextAlign::Center, &skip);
        ASSERT_NE(s, nullptr) << text;
        // The Arabic font leaves room for marks far above and below; a word without them keeps
        // close to the height of a Latin line, so it fits the boxes laid out for English.
        EXPECT_LE(s->h, latin_height * 13 / 10) << text;
        EXPECT_EQ(skip, s->h) << text;
        EXPECT_NEAR(s->w, shaper->width(text, 28, false), 2) << text;
        SDL_FreeSurface(s);
    }
    const char* sentence = "تنتظر المباراة عودة الاتصال وتُستأنف تلقائيًا.";
    int skip = 0;
    const int whole = shaper->width(sentence, 28, false);
    SDL_Surface* s = shaper->render(sentence, 28, false, whole / 2, engine::TextAlign::Center, &skip);
    ASSERT_NE(s, nullptr);
    EXPECT_LE(s->w, whole / 2);
    EXPECT_GE(s->h, 2 * skip);
    SDL_FreeSurface(s);
    EXPECT_EQ(shaper->render("", 28, false, 0, engine::TextAlign::Center, nullptr), nullptr);
}

// Any mix of the scripts, both directions, digits, joiners, combining marks, the bidirectional
// controls (embeddings, overrides, isolates) and line breaks is set and measured: each line no
// wider than the width asked for unless one word is, and every run's text drawn.
TEST_F(Shaper, AnyMixOfScriptsDirectionsAndControlsIsSetWithinItsWidth) {
    const std::vector<std::u32string> pieces = {
        U"فاز", U"لاعب", U"خُصمت", U"٢٠٠", U"ۍ", U"\u200D", U"\u200C", U"खेलें", U"क्ष", U"\u094D", U"ক্কা", U"Player12",
        U"abc", U"123", U" ", U" ", U" ", U"\n", U"(", U")", U"[", U"!", U"؟", U"\u202B", U"\u202E", U"\u202C",
        U"\u2067", U"\u2069", U"\u200F", U"\u0651", U"\u064E", U"–", U"…"};
    std::mt19937 random(7);
    for (int n = 0; n < 300; ++n) {
        std::u32string text;
        const int parts = static_cast<int>(random() % 12);
        for (int i = 0; i < parts; ++i) text += pieces[random() % pieces.size()];
        std::string utf8;
        for (char32_t c : text) {
            if (c < 0x80) utf8 += static_cast<char>(c);
            else if (c < 0x800) utf8 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            else utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
        SCOPED_TRACE(utf8);
        const int px = 12 + static_cast<int>(random() % 40);
        const int wrap = static_cast<int>(random() % 300);
        const auto align = static_cast<engine::TextAlign>(random() % 3);
        EXPECT_GE(shaper->width(utf8, px, n % 2 == 0), 0);
        int skip = 0;
        SDL_Surface* s = shaper->render(utf8, px, n % 2 == 0, wrap, align, &skip);
        if (!s) continue;
        EXPECT_GT(skip, 0);
        EXPECT_EQ(s->h % skip, 0) << "whole lines";
        int widest_word = 0;
        std::string word;
        for (char c : utf8 + " ") {
            if (c == ' ' || c == '\n') {
                widest_word = std::max(widest_word, shaper->width(word, px, n % 2 == 0));
                word.clear();
            } else {
                word += c;
            }
        }
        if (wrap > 0) {
            EXPECT_LE(s->w, std::max(wrap, widest_word) + 2);
        }
        SDL_FreeSurface(s);
    }
}

}  // namespace
