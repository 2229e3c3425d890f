// Text of any origin reaches the text renderer as well-formed UTF-8.
#include "engine/gfx/utf8.hpp"

#include <gtest/gtest.h>

using engine::sanitize_utf8;

namespace {

const std::string kBad = "\xEF\xBF\xBD";

TEST(SanitizeUtf8, KeepsWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        const char* what;
        std::string in, out;
    };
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

}  // namespace
