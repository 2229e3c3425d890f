// The XMPP account against a Prosody of the test's own on the loopback address: registering on
// first use and signing in, the failures a player is told apart (unreachable, refused, a
// certificate that does not check, no encryption), the roster with presence, invitations, and
// coming back after the connection goes.

#include "engine/net/xmpp/client.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "support/prosody.hpp"
#include "support/temp_dir.hpp"
#include "support/xmpp_accounts.hpp"

namespace {

namespace xmpp = engine::net::xmpp;
using testing_support::Prosody;
using testing_support::XmppNet;
using Kind = xmpp::ClientEvent::Kind;

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in, which
// has to be the test itself. The block keeps why_ local, and the do/while makes the whole a single
// statement. Inside a loop over cases, a skip ends the whole test and not just that case.
#define START_OR_SKIP(server)                                  \
    do {                                                       \
        std::string why_;                                      \
        if (!(server).start(&why_)) GTEST_SKIP() << why_;      \
    } while (0)

// Looks for the text anywhere in the lines the process-wide log holds. Lines of earlier tests may
// be among them, so search for a text that is unique to the test, such as a generated password.
bool logged(const std::string& text) {
    for (const std::string& line : engine::Log::instance().lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(XmppClient, RegistersOnFirstUseThenSignsInWithTheKeptPassword) {
    Prosody server;
    START_OR_SKIP(server);
    XmppNet net(server);
    // The test makes the password itself, so that it can sign in with it again later and search
    // the log for it.
    const std::string password = xmpp::generate_password();
    auto& first = net.add("anna", xmpp::Client::Start::RegisterFirst, password);
    ASSERT_TRUE(net.online(first)) << first.client->failure_text();
    EXPECT_TRUE(first.saw(Kind::Registered, "anna@localhost"));
    // rfind with position 0 matches only at the very start, so this asks for the beginning
    // "anna@localhost/" and leaves the resource after the slash open.
    EXPECT_EQ(first.client->full_jid().rfind("anna@localhost/", 0), 0u) << first.client->full_jid();
    // Being online does not mean the rooms service is known yet, so it is waited for before it is
    // compared.
    EXPECT_TRUE(net.pump([&] { return !first.client->rooms_service().empty(); }));
    EXPECT_EQ(first.client->rooms_service(), Prosody::kRooms);

    // The same name again is taken: the new account gets the name with digits after it.
    auto& second = net.add("anna");
    ASSERT_TRUE(net.online(second)) << second.client->failure_text();
    EXPECT_NE(second.client->jid(), "anna@localhost");
    EXPECT_EQ(second.client->jid().rfind("anna-", 0), 0u) << second.client->jid();

    // Later, the kept password signs in without registering.
    first.client->disconnect();
    // The first session has to reach Offline before the same account signs in again.
    ASSERT_TRUE(net.pump([&] { return first.client->status() == xmpp::Status::Offline; }));
    auto& again = net.add("anna", xmpp::Client::Start::SignIn, password, "other");
    ASSERT_TRUE(net.online(again)) << again.client->failure_text();
    EXPECT_FALSE(again.saw(Kind::Registered));
    EXPECT_FALSE(logged(password)) << "the password went to the log";
}

TEST(XmppClient, ARefusedSignInAndAnUnreachableServerAreToldApart) {
    Prosody server;
    START_OR_SKIP(server);
    XmppNet net(server);
    auto& made = net.add("bruno");
    ASSERT_TRUE(net.online(made)) << made.client->failure_text();

    // The account exists by now, so the refusal below can only come from the password and not from
    // a missing name.
    const std::string wrong = xmpp::generate_password();
    auto& refused = net.add("bruno", xmpp::Client::Start::SignIn, wrong, "second");
    ASSERT_TRUE(net.pump([&] { return refused.client->status() == xmpp::Status::Failed; }));
    EXPECT_EQ(refused.client->failure(), xmpp::Failure::SignInRefused) << refused.client->failure_text();
    EXPECT_NE(refused.client->failure_text().find("refused the sign-in"), std::string::npos);
    // Neither the text shown to the player nor the log may carry the password that was tried.
    EXPECT_EQ(refused.client->failure_text().find(wrong), std::string::npos);
    EXPECT_FALSE(logged(wrong));

    // Nothing listens on the port of a server that was stopped.
    server.stop();
    xmpp::ServerSettings gone = server.settings();
    XmppNet nowhere(gone);
    auto& lost = nowhere.add("carla", xmpp::Client::Start::SignIn);
    // An account that never got online ends in Failed here. One that loses a session it had goes
    // to Retrying instead, as the last test shows.
    ASSERT_TRUE(nowhere.pump([&] { return lost.client->status() == xmpp::Status::Failed; }));
    EXPECT_EQ(lost.client->failure(), xmpp::Failure::Unreachable);
    EXPECT_NE(lost.client->failure_text().find("cannot be reached"), std::string::npos);
}

// The certificate check: a table of servers and of what the settings trust.
struct CertificateCase {
    const char* what;
    // A function, because the authority is only made inside the test. Rows that need its signature
    // use the argument and the others ignore it.
    std::function<testing_support::TestCertificate(const testing_support::TestCertificate& authority)> certificate;
    // Copied into the settings as the one server whose self-signed certificate may pass; empty
    // allows none.
    std::string self_signed_for;
    // When true, the authority's certificate is written into the settings as ca_file.
    bool trust_authority;
    bool signs_in;
};

TEST(XmppClient, TheCertificateIsCheckedAgainstTheServersName) {
    using testing_support::make_certificate;
    const auto authority = make_certificate("Test Authority", -3600, 86400, nullptr, true);
    // The last row sets self_signed_for to the right server and still fails: its certificate is
    // signed by an authority, so the exception for self-signed ones does not cover it.
    // "LocalHost." signs in to localhost, since case and a final dot do not count.
    const std::vector<CertificateCase> cases = {
        {"self-signed, allowed for no server", [](auto&) { return make_certificate("localhost"); }, "", false, false},
        {"self-signed, allowed for another server", [](auto&) { return make_certificate("localhost"); }, "other.test", false, false},
        {"self-signed for another name", [](auto&) { return make_certificate("other.test"); }, "localhost", false, false},
        {"self-signed and expired", [](auto&) { return make_certificate("localhost", -7200, -3600); }, "localhost", false, false},
        {"self-signed, allowed for this server", [](auto&) { return make_certificate("localhost"); }, "LocalHost.", false, true},
        {"from a trusted authority", [](auto& a) { return make_certificate("localhost", -3600, 86400, &a); }, "", true, true},
        {"from a trusted authority for another name", [](auto& a) { return make_certificate("other.test", -3600, 86400, &a); }, "", true, false},
        {"from an unknown authority", [](auto& a) { return make_certificate("localhost", -3600, 86400, &a); }, "localhost", false, false},
    };
    testing_support::TempDir dir("ludo-ca");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // client reads it.
    std::ofstream(dir.file("ca.pem")) << authority.cert_pem;
    for (const CertificateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prosody::Options options;
        options.certificate = c.certificate(authority);
        // The certificate is handed over at construction, so each case needs a server of its own.
        Prosody server(options);
        START_OR_SKIP(server);
        xmpp::ServerSettings settings = server.settings();
        settings.self_signed_for = c.self_signed_for;
        if (c.trust_authority) settings.ca_file = dir.file("ca.pem");
        // Both ways in: registering, and signing in to an account that exists.
        for (auto start : {xmpp::Client::Start::RegisterFirst, xmpp::Client::Start::SignIn}) {
            // RegisterFirst runs before SignIn on the same server, so in the rows that sign in,
            // dora's account is there for the second pass. In the other rows no account was made,
            // yet both passes must fail for the certificate and not for the sign-in.
            XmppNet net(settings);
            auto& a = net.add("dora", start, "the-password-of-dora");
            // Waiting for either end lets a wrong outcome fail at the checks below, with its text,
            // instead of running out the time.
            ASSERT_TRUE(net.pump([&] { return a.client->status() == xmpp::Status::Online || a.client->status() == xmpp::Status::Failed; }));
            if (c.signs_in) {
                EXPECT_EQ(a.client->status(), xmpp::Status::Online) << a.client->failure_text();
            } else {
                EXPECT_EQ(a.client->failure(), xmpp::Failure::Certificate) << a.client->failure_text();
                EXPECT_NE(a.client->failure_text().find("does not check"), std::string::npos);
            }
        }
    }
}

// A server that offers no encryption: it answers the stream with SASL PLAIN and no STARTTLS,
// and keeps what the client sends.
class PlainServer {
public:
    // The port is left at zero, so the system picks a free one and getsockname reads it back. The
    // thread starts last, when the socket already listens and m_port is set.
    PlainServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 4);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends serve(), join waits for it, and only then is the listening
    // socket closed, so the thread never polls a closed descriptor. The wait is short, as the
    // polls time out after 50 ms and 20 ms.
    ~PlainServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    std::uint16_t port() const { return m_port; }
    // Returns a copy made under the lock, since the serving thread may still be appending.
    std::string heard() {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }

private:
    // Serves one client at a time. A silent client is held for at most 100 rounds of 20 ms, about
    // two seconds, and then closed; rounds that read something count too. Another client waits in
    // the listen queue meanwhile.
    void serve() {
        // Bounded: it stops with the test, and looks for a client every 50 ms.
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            bool answered = false;
            for (int i = 0; i < 100 && !m_stop; ++i) {
                pollfd q{fd, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                char buffer[4096];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                // Zero means the client closed the connection, and a negative value is an error.
                // Either way, the next client's turn comes.
                if (n <= 0) break;
                {
                    std::lock_guard lock(m_mutex);
                    m_heard.append(buffer, static_cast<std::size_t>(n));
                }
                // Only the first bytes are answered. What comes later is just recorded, so
                // anything the client sends after seeing these features ends up in m_heard.
                if (!answered) {
                    // Sign-in and registration are both on offer in the clear, so either way in
                    // would have a chance to give the password away.
                    const std::string reply =
                        "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                        "from='localhost' id='plain' version='1.0'><stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                        "<mechanism>PLAIN</mechanism></mechanisms><register xmlns='http://jabber.org/features/iq-register'/>"
                        "</stream:features>";
                    if (::write(fd, reply.data(), reply.size()) < 0) break;
                    answered = true;
                }
            }
            ::close(fd);
        }
    }
    int m_listen = -1;
    std::uint16_t m_port = 0;
    // Set by the test's thread and read by serve() without the mutex, hence atomic.
    std::atomic<bool> m_stop{false};
    // Guards m_heard, which both threads touch.
    std::mutex m_mutex;
    std::string m_heard;
    std::thread m_thread;
};

TEST(XmppClient, AServerWithoutEncryptionNeverHearsThePassword) {
    for (auto start : {xmpp::Client::Start::RegisterFirst, xmpp::Client::Start::SignIn}) {
        // Declared before the net, so it is destroyed after it and outlives the clients that
        // connect to it.
        PlainServer plain;
        xmpp::ServerSettings settings;
        settings.domain = "localhost";
        settings.host = "127.0.0.1";
        settings.port = plain.port();
        // Even with a self-signed certificate allowed for this server, the missing encryption must
        // be what fails.
        settings.self_signed_for = "localhost";
        XmppNet net(settings);
        auto& a = net.add("emil", start, "secret-of-emil");
        ASSERT_TRUE(net.pump([&] { return a.client->status() == xmpp::Status::Failed; }));
        EXPECT_EQ(a.client->failure(), xmpp::Failure::NoEncryption) << a.client->failure_text();
        EXPECT_NE(a.client->failure_text().find("offers no encryption"), std::string::npos);
        const std::string heard = plain.heard();
        // Proves that the client did talk; without it, the checks for absent texts would also pass
        // on an empty record. The server records before it replies, so the opening is there once
        // the client has failed.
        EXPECT_NE(heard.find("<stream:stream"), std::string::npos) << heard;
        EXPECT_EQ(heard.find("<auth"), std::string::npos) << heard;
        EXPECT_EQ(heard.find("jabber:iq:register"), std::string::npos) << heard;
        EXPECT_EQ(heard.find("secret-of-emil"), std::string::npos);
    }
}

TEST(XmppClient, ASessionLostIsTriedAgainUntilItStandsAgain) {
    Prosody server;
    START_OR_SKIP(server);
    XmppNet net(server);
    auto& a = net.add("fritz");
    ASSERT_TRUE(net.online(a));
    a.events.clear();
    a.client->break_connection_for_test();
    // Retrying has to be seen first, or the wait for online below could be met by the session that
    // is about to go.
    ASSERT_TRUE(net.pump([&] { return a.client->status() == xmpp::Status::Retrying; }));
    ASSERT_TRUE(net.online(a));
    // While the server is down, the account keeps trying; it does not give up.
    server.stop();
    ASSERT_TRUE(net.pump([&] { return a.client->status() == xmpp::Status::Retrying; }));
    // The condition is never true, so this just keeps the account running for the whole time
    // given. Its result is ignored because running out is expected.
    net.pump([] { return false; }, 2.5);
    EXPECT_NE(a.client->status(), xmpp::Status::Failed);
    std::string why;
    ASSERT_TRUE(server.restart(&why)) << why;
    // The explicit limit leaves time for the account's next attempt to come round after the
    // restart.
    ASSERT_TRUE(net.online(a, 15));
}

}  // namespace
