/*
 * Decodes UTF-8 byte by byte, both to repair text and to move through it. Repairing is strict:
 * each lead byte is checked together with its whole sequence. Stepping, counting and cutting look
 * only at which bytes are continuation bytes, so they need no valid input. The single-line filter
 * is built on the forward step and drops whole code points.
 */
#include "engine/gfx/utf8.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at `at`, or 0.
std::size_t sequence_length(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t b0 = byte(at);
    if (b0 < 0x80) return 1;
    std::size_t len;
    std::uint32_t cp;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to len - 1 bytes past the lead.
    if (at + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        std::uint8_t b = byte(at + i);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below the 0x80 that
    // two bytes must reach.
    if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}
}  // namespace

std::string sanitize_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\0') {
            ++i;
            continue;
        }
        std::size_t len = sequence_length(text, i);
        if (len == 0) {
            out += kReplacement;
            // Moves one byte, not the length the lead promised, so a valid character after a
            // broken sequence survives: E2 82 41 gives two replacements, then "A".
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t next = next_code_point(text, i);
        const std::string_view cp = text.substr(i, next - i);
        const auto c = static_cast<unsigned char>(cp[0]);
        const bool c0 = c < 0x20 || c == 0x7f;
        // C1 controls are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is kept.
        const bool c1 = cp.size() == 2 && c == 0xc2 && static_cast<unsigned char>(cp[1]) < 0xa0;
        const bool separator = cp == "\u2028" || cp == "\u2029";
        if (!c0 && !c1 && !separator) out.append(cp);
        i = next;
    }
    return out;
}

std::size_t next_code_point(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    std::size_t i = at + 1;
    while (i < text.size() && is_continuation(text[i])) ++i;
    return i;
}

std::size_t prev_code_point(std::string_view text, std::size_t at) {
    std::size_t i = std::min(at, text.size());
    // Tests for the start and steps back one byte in one go, so i is then a valid index.
    if (i-- == 0) return 0;
    while (i > 0 && is_continuation(text[i])) --i;
    return i;
}

std::size_t code_point_count(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !is_continuation(c); }));
}

std::string_view first_code_points(std::string_view text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        // Stops at the start of code point n + 1, so the nth keeps its continuation bytes: in
        // "aéb" with n = 2 the cut falls at byte 3.
        if (!is_continuation(text[at]) && seen++ == n) break;
    }
    return text.substr(0, at);
}

}  // namespace engine
