#pragma once
// The one exception to a server certificate that the system's trust does not vouch for.
//
// The TLS library checks a server's certificate against the system's trust anchors and the
// server's name; when that check fails it asks accept_unverified(). The answer is yes only for a
// certificate that signs itself, names the server, and is within its dates, and only when the
// settings name that very server as one whose self-signed certificate is taken (a home server,
// a test's server). Every other failure (another name, an expired certificate, a chain up to an
// unknown authority) ends the connection.

#include <string>

namespace engine::net::xmpp {

// `pem` is the certificate the check failed on; `server` the name it must carry.
bool accept_unverified(const std::string& pem, const std::string& server, const std::string& self_signed_for,
                       std::string* why);

// Server names compare without regard to case, and a name ending in a dot is the same name.
bool same_server_name(const std::string& a, const std::string& b);

}  // namespace engine::net::xmpp
