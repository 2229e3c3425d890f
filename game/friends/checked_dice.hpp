#pragma once
// Dice that no device can choose or foresee, and every device checks as they come.
//
// Before the match the host draws a secret seed and builds a hash chain from it:
//   c[N] = H(seed),  c[k] = H(c[k+1])  for k = N-1 down to 0
// and sends only c[0], the commitment. Roll i (counted from 0) reveals c[i+1]; every device checks
// that H(c[i+1]) equals the value revealed before it (c[0] for the first roll), so the host cannot
// pick a value after the fact, and no device can work out a value before it is revealed.
//
// Each roll also mixes in a fresh random share of a device other than the host (the roller's own,
// or a witness's when the host rolls for one of its seats or for an absent device's), sent before
// the chain value is revealed. The die is the unbiased draw below from
//   H("ludo-zorvane friends roll" || match nonce || i || c[i+1] || share)
// The host knows the chain but not the share; the device that gives the share knows it but not
// the chain value, so neither can steer the die; and a witness checks that the roll it was asked
// for mixes its share, so the host cannot ask and then pick another. With no other device connected the host's own
// share stands in, and only then could the host foresee its rolls.
//
// The unbiased draw: the mix's bytes are taken in order, and the first below 252 (42 x 6) gives
// 1 + byte mod 6; should all 32 be 252 or more, the mix is hashed again and the search goes on.
//
// H is BLAKE2b with a 32-byte output (libsodium's crypto_generichash).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/friends/protocol.hpp"

namespace game::friends {

Hash hash_bytes(std::span<const std::uint8_t> data);
int draw_die(const Ticket& match_nonce, std::uint32_t roll, const Hash& chain_value, const Hash& share);
// The draw's last step: the die from a mix.
int die_from_mix(Hash mix);

// The host's chain, built from its seed.
class HashChain {
public:
    HashChain(const Hash& seed, std::uint32_t length);
    const Hash& commitment() const { return m_values.front(); }
    std::uint32_t length() const { return static_cast<std::uint32_t>(m_values.size() - 1); }
    // The value roll `roll` reveals, or nothing once the chain is used up.
    std::optional<Hash> value_for(std::uint32_t roll) const;

private:
    std::vector<Hash> m_values;  // c[0] to c[N]
};

// Every device's check of the revealed values, in order.
class ChainCheck {
public:
    ChainCheck() = default;
    ChainCheck(const Hash& commitment, std::uint32_t length) : m_last(commitment), m_length(length) {}
    // Whether `value` is the value of roll `roll`: the next roll, within the chain, hashing down to
    // the last value accepted. Accepted values move the check on.
    bool accept(std::uint32_t roll, const Hash& value);
    std::uint32_t rolls() const { return m_next; }

private:
    Hash m_last{};
    std::uint32_t m_length = 0;
    std::uint32_t m_next = 0;
};

// Where secrets come from: libsodium's random bytes, or, for tests and replays, a stream derived
// from a seed (the dice of a seeded device are then foreseeable by whoever knows its seed).
class SecretSource {
public:
    SecretSource() = default;
    explicit SecretSource(std::uint64_t seed) : m_seeded(true), m_seed(seed) {}
    Hash hash();
    Ticket ticket();

private:
    bool m_seeded = false;
    std::uint64_t m_seed = 0;
    std::uint64_t m_drawn = 0;
};

}  // namespace game::friends
