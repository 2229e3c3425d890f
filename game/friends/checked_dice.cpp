/*
 * Turns secrets into dice and checks revealed values, with every step resting on hash_bytes.
 * HashChain gives out the value for a roll, ChainCheck accepts it only in turn, and draw_die mixes
 * it with the share into a face. SecretSource supplies fresh hashes and tickets, random or derived
 * from a seed.
 */
#include "game/friends/checked_dice.hpp"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace game::friends {

namespace {

constexpr const char* kRollTag = "ludo-zorvane friends roll";
constexpr const char* kSeededTag = "ludo-zorvane seeded secret";

void sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("friends: libsodium could not start");
}

// The byte order is written out by hand so that every device hashes the same bytes for a roll: 258
// becomes 2, 1, 0, 0.
void le32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

Hash hash_bytes(std::span<const std::uint8_t> data) {
    sodium_ready();
    Hash h;
    crypto_generichash(h.data(), h.size(), data.data(), data.size(), nullptr, 0);
    return h;
}

int draw_die(const Ticket& match_nonce, std::uint32_t roll, const Hash& chain_value, const Hash& share) {
    std::vector<std::uint8_t> in(kRollTag, kRollTag + std::strlen(kRollTag));
    in.insert(in.end(), match_nonce.begin(), match_nonce.end());
    std::uint8_t index[4];
    le32(index, roll);
    in.insert(in.end(), index, index + 4);
    in.insert(in.end(), chain_value.begin(), chain_value.end());
    in.insert(in.end(), share.begin(), share.end());
    return die_from_mix(hash_bytes(in));
}

int die_from_mix(Hash mix) {
    for (;;) {
        // Bytes 254 and 13 at the front of the mix give 2: 254 is skipped, then 1 + 13 % 6.
        for (std::uint8_t b : mix)
            if (b < 252) return 1 + b % 6;
        mix = hash_bytes(mix);  // 252 or more in every byte: about one mix in 10^57
    }
}

HashChain::HashChain(const Hash& seed, std::uint32_t length) {
    if (length < 1 || length > kMaxChainLength) throw std::invalid_argument("friends: chain length out of range");
    m_values.resize(static_cast<std::size_t>(length) + 1);
    m_values[length] = hash_bytes(seed);
    // The test comes before the decrement, so k runs from length - 1 down to 0 without wrapping
    // below zero.
    for (std::uint32_t k = length; k-- > 0;) m_values[k] = hash_bytes(m_values[k + 1]);
}

std::optional<Hash> HashChain::value_for(std::uint32_t roll) const {
    if (roll >= length()) return std::nullopt;
    return m_values[roll + 1];
}

bool ChainCheck::accept(std::uint32_t roll, const Hash& value) {
    // A refused value changes nothing, so the same roll can still be accepted later. A
    // default-built check has length 0 and refuses every roll.
    if (roll != m_next || roll >= m_length) return false;
    if (hash_bytes(value) != m_last) return false;
    m_last = value;
    ++m_next;
    return true;
}

Hash SecretSource::hash() {
    if (!m_seeded) {
        sodium_ready();
        Hash h;
        randombytes_buf(h.data(), h.size());
        return h;
    }
    std::vector<std::uint8_t> in(kSeededTag, kSeededTag + std::strlen(kSeededTag));
    for (int i = 0; i < 8; ++i) in.push_back(static_cast<std::uint8_t>(m_seed >> (8 * i)));
    for (int i = 0; i < 8; ++i) in.push_back(static_cast<std::uint8_t>(m_drawn >> (8 * i)));
    // The count makes each seeded draw differ. Tickets use it up too, so a replay must draw in the
    // same order.
    ++m_drawn;
    return hash_bytes(in);
}

Ticket SecretSource::ticket() {
    Hash h = hash();
    Ticket t;
    std::memcpy(t.data(), h.data(), t.size());
    return t;
}

}  // namespace game::friends
