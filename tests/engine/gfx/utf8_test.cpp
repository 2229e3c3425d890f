// Text of any origin reaches the text renderer as well-formed UTF-8; steps by code point.
#include "engine/gfx/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::sanitize_utf8;

namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes. Expected texts hold one for each
// refused byte, not one for a whole broken sequence.
const std::string kBad = "\xEF\xBF\xBD";

TEST(SanitizeUtf8, KeepsWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    // A refused lead byte costs only itself and the bytes after it are judged afresh: E2 82 at the
    // end gives two marks, while C3 before "(" gives one and the "(" stays. NUL is the one input
    // here that vanishes without a mark.
    const Case cases[] = {
        {"ascii", "Player 1", "Player 1"},
        {"two to four byte sequences", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {"stray continuation", "a\x80z", "a" + kBad + "z"},
        {"lead byte at the end", "ab\xE2\x82", "ab" + kBad + kBad},
        {"lead byte before ascii", "\xC3(", kBad + "("},
        {"overlong slash", "\xC0\xAF", kBad + kBad},
        {"surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
        {"bytes that never start anything", "\xFE\xFF", kBad + kBad},
        {"embedded NUL dropped", std::string("a\0b", 3), "ab"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitize_utf8(c.in), c.out) << c.what;
}

// A caret steps over whole code points, and never out of the text whatever its bytes.
TEST(CodePoints, StepsCoverWholeSequencesAndStayInTheText) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> starts;  // where each step lands, from the start
        // Can be smaller than the number of steps: two stray continuation bytes before "b" are one
        // step, 0 to 2, yet only the "b" is counted.
        std::size_t count;
    };
    const Case cases[] = {
        {"mixed lengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2z", {0, 1, 3, 6, 10}, 5},
        {"stray continuations first", "\x80\x80" "b", {0, 2}, 1},
        {"a sequence cut short at the end", "ab\xE2\x82", {0, 1, 2}, 3},
        {"empty", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::size_t> forward, back;
        for (std::size_t at = 0; at < c.text.size(); at = engine::next_code_point(c.text, at)) forward.push_back(at);
        // Each landing goes in at the front, so the backward walk ends up ascending and compares
        // directly with the forward one.
        for (std::size_t at = c.text.size(); at > 0;) back.insert(back.begin(), at = engine::prev_code_point(c.text, at));
        EXPECT_EQ(forward, c.starts);
        EXPECT_EQ(back, c.starts);
        EXPECT_EQ(engine::next_code_point(c.text, c.text.size()), c.text.size());
        // An offset beyond the text counts as its end, so the step back lands on the last start.
        EXPECT_EQ(engine::prev_code_point(c.text, c.text.size() + 3), c.starts.empty() ? 0 : c.starts.back()) << "past the end";
        EXPECT_EQ(engine::code_point_count(c.text), c.count);
    }
}

}  // namespace
