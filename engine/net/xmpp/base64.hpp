#pragma once
// Base64 (RFC 4648, the standard alphabet, padded) for bytes carried in XML text.
//
// decode() is strict: it takes only the canonical encoding of some bytes (the alphabet, '='
// padding to a multiple of four, zero bits where the last character has some left over) and
// refuses anything longer than `max_bytes` would encode to before it decodes anything, so text
// from a peer cannot make it allocate more than that.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net::xmpp {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// Characters the encoding of `bytes` bytes takes.
constexpr std::size_t base64_length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text, std::size_t max_bytes);

}  // namespace engine::net::xmpp
