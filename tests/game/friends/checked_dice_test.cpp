/*
 * Tests a die whose rolls the other side can check. A HashChain publishes a commitment and then
 * gives out one value per roll, while a ChainCheck, knowing only the commitment and the length,
 * accepts those values strictly in order. The die itself is drawn from a nonce, the roll's index,
 * the revealed value and a share, by way of a hash whose bytes are reduced to a face. Seeded
 * SecretSources keep the statistical checks repeatable.
 */
#include "game/friends/checked_dice.hpp"

#include <gtest/gtest.h>

#include <array>

namespace game::friends {
namespace {

Hash seed_of(std::uint8_t v) {
    Hash h{};
    h[0] = v;
    return h;
}

TEST(CheckedDice, RevealedValuesCheckInOrderAgainstTheCommitment) {
    HashChain chain(seed_of(1), 8);
    ChainCheck check(chain.commitment(), chain.length());
    for (std::uint32_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(chain.value_for(i));
        // Accepting a value moves the check on to the next index, so the calls have to run from 0
        // upwards.
        EXPECT_TRUE(check.accept(i, *chain.value_for(i))) << "roll " << i;
    }
    EXPECT_FALSE(chain.value_for(8)) << "the chain is used up";
    EXPECT_EQ(check.rolls(), 8u);
}

TEST(CheckedDice, ForgedSkippedRepeatedOrForeignValuesDoNotCheck) {
    HashChain chain(seed_of(1), 8), other(seed_of(2), 8);
    struct Case {
        const char* what;
        std::uint32_t roll;
        Hash value;
    };
    Hash flipped = *chain.value_for(0);
    flipped[31] ^= 1;
    // The second and third rows use true values of this very chain: a value counts only at its own
    // index and in its turn.
    const Case cases[] = {
        {"a flipped bit", 0, flipped},
        {"the second value first", 0, *chain.value_for(1)},
        {"the right value at the wrong index", 1, *chain.value_for(0)},
        {"another chain's value", 0, *other.value_for(0)},
        {"the commitment itself", 0, chain.commitment()},
    };
    for (const Case& c : cases) {
        ChainCheck check(chain.commitment(), chain.length());
        EXPECT_FALSE(check.accept(c.roll, c.value)) << c.what;
        EXPECT_EQ(check.rolls(), 0u) << c.what << ": a refused value moves nothing on";
        EXPECT_TRUE(check.accept(0, *chain.value_for(0))) << c.what << ": the true value still checks";
    }
    ChainCheck check(chain.commitment(), chain.length());
    ASSERT_TRUE(check.accept(0, *chain.value_for(0)));
    EXPECT_FALSE(check.accept(0, *chain.value_for(0))) << "a value is accepted once";
    // The chain holds 8 values but this check was told 1, so even the correct next value is
    // refused.
    ChainCheck short_check(chain.commitment(), 1);
    ASSERT_TRUE(short_check.accept(0, *chain.value_for(0)));
    EXPECT_FALSE(short_check.accept(1, *chain.value_for(1))) << "no roll past the committed length";
}

TEST(CheckedDice, TheDrawSkipsBytesThatWouldFavourSomeFaces) {
    Hash mix{};
    mix.fill(255);
    // Bytes 0 to 251 hold 42 full sets of six remainders. The bytes 252 to 255 would add one more
    // chance to faces 1 to 4, so they are skipped.
    mix[5] = 251;  // the first usable byte: 251 mod 6 = 5
    EXPECT_EQ(die_from_mix(mix), 6);
    mix[2] = 252;  // still too high
    EXPECT_EQ(die_from_mix(mix), 6);
    // Byte 1 now comes before byte 5, and 0 mod 6 gives face 1.
    mix[1] = 0;
    EXPECT_EQ(die_from_mix(mix), 1);
    mix.fill(252);  // nothing usable: hashed again, still a face
    const int again = die_from_mix(mix);
    EXPECT_GE(again, 1);
    EXPECT_LE(again, 6);
}

TEST(CheckedDice, TheDieDependsOnEveryInputAndIsEvenOverFaces) {
    const Ticket nonce{};
    HashChain chain(seed_of(3), 4);
    const Hash value = *chain.value_for(0);
    // Seven places let a face index its own count; place 0 stays empty.
    std::array<int, 7> counts{};
    constexpr int kRolls = 6000;
    SecretSource shares(11);
    for (int i = 0; i < kRolls; ++i) {
        // Only the share changes between these rolls, so the even spread has to come from it
        // alone.
        const int v = draw_die(nonce, 0, value, shares.hash());
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++counts[static_cast<std::size_t>(v)];
    }
    double chi = 0;
    for (int f = 1; f <= 6; ++f) chi += (counts[f] - kRolls / 6.0) * (counts[f] - kRolls / 6.0) / (kRolls / 6.0);
    EXPECT_LT(chi, 20.5) << "chi-square with 5 degrees of freedom, 0.1 % level";

    // The same inputs give the same die on every device; another index, nonce or share draws anew.
    const Hash share = SecretSource(5).hash();
    const int base = draw_die(nonce, 0, value, share);
    EXPECT_EQ(draw_die(nonce, 0, value, share), base);
    int differ = 0;
    for (std::uint32_t r = 1; r <= 30; ++r) differ += draw_die(nonce, r, value, share) != base;
    // A new index can land on the same face by chance. About 25 of 30 should differ, so the bound
    // is loose.
    EXPECT_GT(differ, 10);
}

TEST(CheckedDice, ASeededSourceRepeatsAndAnUnseededOneDoesNot) {
    SecretSource a(42), b(42), c(43);
    const Hash first = a.hash();
    EXPECT_EQ(first, b.hash());
    EXPECT_NE(first, c.hash());
    EXPECT_NE(first, a.hash()) << "each draw is new";
    SecretSource fresh1, fresh2;
    EXPECT_NE(fresh1.hash(), fresh2.hash());
}

}  // namespace
}  // namespace game::friends
