/*
 * Turns bytes into padded Base64 text and back through a single alphabet. Encoding indexes it
 * directly, while decoding uses a reverse table computed from it at compile time, so the two
 * directions cannot disagree. Both pass each group of three bytes or four characters through one
 * 24-bit number. Decoding answers nullopt at the first thing that is not canonical, and it settles
 * the sizes before it allocates.
 */
#include "engine/net/xmpp/base64.hpp"

#include <array>

namespace engine::net::xmpp {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet maps to -1. That includes '=', so padding anywhere but at the
// end is refused by the lookup itself.
constexpr std::array<std::int8_t, 256> make_values() {
    std::array<std::int8_t, 256> v{};
    for (auto& x : v) x = -1;
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return v;
}

constexpr std::array<std::int8_t, 256> kValues = make_values();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(base64_length(bytes.size()));
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes 77, 97, 110 make 0x4D616E, which splits into 19, 22, 5, 46: "TWFu".
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        // The missing bytes count as zero: 77 alone makes 0x4D0000, so 19 and 16, then two pads:
        // "TQ==".
        const std::uint32_t n = (bytes[i] << 16) | (left == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += left == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text, std::size_t max_bytes) {
    // This limit is rounded up to whole groups: for 4 bytes it lets 8 characters through, which
    // may hold 6 bytes, so the exact length is checked again below.
    if (text.size() % 4 != 0 || text.size() > base64_length(max_bytes)) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t length = text.size() / 4 * 3 - padding;
    if (length > max_bytes) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(length);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t pads = last ? padding : 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding shifts in zeros, so the bytes sit at the same places in n as in a full
            // group.
            if (k >= 4 - pads) {
                if (c != '=') return std::nullopt;
                n <<= 6;
                continue;
            }
            const std::int8_t v = kValues[static_cast<unsigned char>(c)];
            if (v < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // The bits the padding leaves over must be zero: one text per byte string.
        if ((pads == 1 && (n & 0xff) != 0) || (pads == 2 && (n & 0xffff) != 0)) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pads < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xff));
        if (pads < 1) out.push_back(static_cast<std::uint8_t>(n & 0xff));
    }
    return out;
}

}  // namespace engine::net::xmpp
