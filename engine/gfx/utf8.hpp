#pragma once
// UTF-8 checks for text that comes from anywhere (typed names, stored settings, scripts): the text
// renderer only ever sees well-formed UTF-8.

#include <string>
#include <string_view>

namespace engine {

// The text with every byte that does not start a well-formed UTF-8 sequence (stray continuation
// bytes, truncated or overlong sequences, surrogates, code points above U+10FFFF) replaced by
// U+FFFD, and NUL bytes dropped. Well-formed text comes back unchanged.
std::string sanitize_utf8(std::string_view text);

}  // namespace engine
