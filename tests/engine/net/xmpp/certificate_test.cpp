// The one exception to the system's trust: a self-signed certificate, of the server the settings
// name for it, that names that server and is within its dates.
#include "engine/net/xmpp/certificate.hpp"

#include <gtest/gtest.h>

#include "support/test_certificate.hpp"

namespace {

namespace xmpp = engine::net::xmpp;
using testing_support::make_certificate;

// Each row runs accept_unverified with a certificate, the server being connected to and the server
// the settings allow. The first two rows are taken. The rows after them each miss at least one
// condition, so a check that is dropped shows up as a row wrongly taken.
TEST(ServerCertificate, OnlyASelfSignedCertificateOfTheNamedServerIsTaken) {
    // The two numbers are seconds from now: valid since an hour ago, for a day to come. With no
    // signer given, the authority signs itself.
    const auto authority = make_certificate("Test Authority", -3600, 86400, nullptr, true);
    struct Case {
        const char* what;
        std::string pem;
        std::string server;
        std::string allowed;
        bool taken;
    };
    // "Home.Example" against "home.example." fails a plain string comparison but is the same
    // server. "home.example.evil" passes a comparison of beginnings but is another one.
    const std::vector<Case> cases = {
        {"self-signed, of the server allowed", make_certificate("home.example").cert_pem, "home.example", "home.example", true},
        {"the names differ only in case and a final dot", make_certificate("home.example").cert_pem, "Home.Example", "home.example.", true},
        {"allowed for no server", make_certificate("home.example").cert_pem, "home.example", "", false},
        {"allowed for another server", make_certificate("home.example").cert_pem, "home.example", "other.example", false},
        {"naming another server", make_certificate("other.example").cert_pem, "home.example", "home.example", false},
        {"naming a server that only begins the same", make_certificate("home.example.evil").cert_pem, "home.example", "home.example", false},
        {"expired", make_certificate("home.example", -7200, -60).cert_pem, "home.example", "home.example", false},
        {"not valid yet", make_certificate("home.example", 3600, 7200).cert_pem, "home.example", "home.example", false},
        {"signed by an authority nobody trusts", make_certificate("home.example", -60, 3600, &authority).cert_pem, "home.example", "home.example", false},
        {"not a certificate", "-----BEGIN CERTIFICATE-----\nnot one\n-----END CERTIFICATE-----\n", "home.example", "home.example", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(xmpp::accept_unverified(c.pem, c.server, c.allowed, &why), c.taken) << c.what << ": " << why;
        // A refusal must also leave its reason in why. Rows that are taken leave why unchecked.
        if (!c.taken) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
}

}  // namespace
