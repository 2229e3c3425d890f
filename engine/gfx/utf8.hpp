#pragma once
// UTF-8 for text that comes from anywhere (typed names, stored settings, scripts): the checks that
// make sure the text renderer only ever sees well-formed UTF-8, and the steps by code point that
// editing and cutting texts take. The steps count every byte that is not a continuation byte
// (10xxxxxx) as the start of a code point, so they never cut a well-formed sequence and stay
// within the text whatever its bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The text with every byte that does not start a well-formed UTF-8 sequence (stray continuation
// bytes, truncated or overlong sequences, surrogates, code points above U+10FFFF) replaced by
// U+FFFD, and NUL bytes dropped. Well-formed text comes back unchanged.
std::string sanitize_utf8(std::string_view text);

// The text on one line, as a name is: control characters (C0, DEL, C1) and the line and paragraph
// separators U+2028 and U+2029 dropped, everything else as it is.
std::string one_line(std::string_view text);

// Whether the byte continues a code point begun before it.
constexpr bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The offset of the code point after the one at `at` (the text's size at its end).
std::size_t next_code_point(std::string_view text, std::size_t at);
// The offset of the code point before `at` (0 at the start).
std::size_t prev_code_point(std::string_view text, std::size_t at);
// How many code points the text holds.
std::size_t code_point_count(std::string_view text);
// The first `n` code points of the text (all of it when it has fewer).
std::string_view first_code_points(std::string_view text, std::size_t n);

}  // namespace engine
