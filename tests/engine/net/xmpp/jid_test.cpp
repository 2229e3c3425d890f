// Addresses from servers, peers and players: what reads, how it compares, and what is refused.
#include "engine/net/xmpp/jid.hpp"

#include <gtest/gtest.h>

namespace {

namespace xmpp = engine::net::xmpp;

TEST(Jid, ReadsThePartsAndComparesNamesWithoutCase) {
    struct Case {
        std::string text, local, domain, resource, bare;
    };
    const std::vector<Case> cases = {
        {"anna@example.org/phone", "anna", "example.org", "phone", "anna@example.org"},
        {"Anna@Example.ORG/Phone", "anna", "example.org", "Phone", "anna@example.org"},
        {"rooms.example.org", "", "rooms.example.org", "", "rooms.example.org"},
        {"room-1@rooms.localhost/Some Nick", "room-1", "rooms.localhost", "Some Nick", "room-1@rooms.localhost"},
        {"anna@example.org./r/with/slashes", "anna", "example.org", "r/with/slashes", "anna@example.org"},
    };
    for (const Case& c : cases) {
        auto j = xmpp::parse_jid(c.text);
        // ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(j) << c.text;
        EXPECT_EQ(j->local, c.local);
        EXPECT_EQ(j->domain, c.domain);
        EXPECT_EQ(j->resource, c.resource);
        EXPECT_EQ(j->bare(), c.bare);
        EXPECT_EQ(xmpp::bare_of(c.text), c.bare);
    }
}

TEST(Jid, RefusesWhatIsNoAddress) {
    const std::vector<std::string> refused = {
        "", "@example.org", "anna@", "anna@example.org/", "an na@example.org", "anna@exa mple.org", "anna@@example.org",
        "anna@example..org", "anna@.example.org", "anna@-example.org", "an'na@example.org", "an<na@example.org",
        "anna@example.org/\x01", std::string(1024, 'a') + "@example.org", "anna@" + std::string(1024, 'b'),
        "anna@exa_mple.org", "anna@[::1]"};
    for (const std::string& text : refused) {
        EXPECT_EQ(xmpp::parse_jid(text), std::nullopt) << text;
        // For bare_of, the empty string stands for a refusal.
        EXPECT_EQ(xmpp::bare_of(text), "");
    }
}

}  // namespace
