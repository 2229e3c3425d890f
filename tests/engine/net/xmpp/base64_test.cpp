// Base64 for the bytes in a room's messages: every length round trips, and the decoder takes only
// the one canonical text of some bytes within its limit.
#include "engine/net/xmpp/base64.hpp"

#include <gtest/gtest.h>

namespace {

namespace xmpp = engine::net::xmpp;
using Bytes = std::vector<std::uint8_t>;

TEST(Base64, EveryLengthRoundTripsAndKnownTextsMatch) {
    Bytes bytes;
    for (std::size_t n = 0; n < 70; ++n) {
        const std::string text = xmpp::base64_encode(bytes);
        EXPECT_EQ(text.size(), xmpp::base64_length(n));
        EXPECT_EQ(xmpp::base64_decode(text, n), bytes) << n;
        bytes.push_back(static_cast<std::uint8_t>(n * 37 + 255));
    }
    const std::vector<std::pair<std::string, std::string>> known = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [plain, text] : known) {
        EXPECT_EQ(xmpp::base64_encode(Bytes(plain.begin(), plain.end())), text);
        EXPECT_EQ(xmpp::base64_decode(text, 16), Bytes(plain.begin(), plain.end()));
    }
}

TEST(Base64, RefusesWhatIsNotTheCanonicalTextWithinTheLimit) {
    const std::vector<std::pair<std::string, const char*>> refused = {
        {"Zm9", "not a multiple of four"},
        {"Zm9vY", "not a multiple of four"},
        {"Zm9v\n", "a line break"},
        {"Zm 9v", "a space"},
        {"Zm9-", "another alphabet"},
        {"Zm=v", "padding inside"},
        {"Z===", "three pads"},
        {"====", "only pads"},
        {"Zh==", "bits left over after the last byte"},
        {"Zm9=", "bits left over after the last two bytes"},
        {"Zm9vZm9v", "more than the limit of four bytes"},
    };
    for (const auto& [text, why] : refused) EXPECT_EQ(xmpp::base64_decode(text, 4), std::nullopt) << why;
    // The limit is checked on the text's length, before anything is decoded.
    EXPECT_EQ(xmpp::base64_decode(std::string(1 << 20, 'A'), 1024), std::nullopt);
    EXPECT_EQ(xmpp::base64_decode("Zm9vYg==", 4), (Bytes{'f', 'o', 'o', 'b'}));
}

}  // namespace
