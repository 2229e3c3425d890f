#pragma once
// Addresses on an XMPP network: "local@domain/resource", the local part and the resource optional.
//
// parse_jid() takes what a server, a peer or a player gives and checks it: each part within its
// 1023 bytes, no spaces or control characters, no '@' or '/' where they cannot be, a domain of
// letters, digits, '-' and '.'. Local parts and domains compare without regard to case (what
// the servers' own preparation of ASCII names comes to); resources compare exactly.

#include <optional>
#include <string>
#include <string_view>

namespace engine::net::xmpp {

struct Jid {
    std::string local;     // lower case
    std::string domain;    // lower case
    std::string resource;  // as given
    std::string bare() const { return local.empty() ? domain : local + "@" + domain; }
    std::string full() const { return resource.empty() ? bare() : bare() + "/" + resource; }
    bool operator==(const Jid&) const = default;
};

std::optional<Jid> parse_jid(std::string_view text);

// The bare address of `text`, lower case, or "" when it does not parse.
std::string bare_of(std::string_view text);

}  // namespace engine::net::xmpp
