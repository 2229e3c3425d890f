#pragma once
// The hub's room panel pointed at a server of the test's own: the settings name the server and
// its address on the loopback (a test Prosody's, or a port that does not answer), the account's
// password goes to a file of the test's folder, and the panel looks for local rooms on the
// loopback only. pump() runs frames while the answers come in real time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/xmpp/password_store.hpp"
#include "game/friends/friends_session.hpp"
#include "game/friends/online_account.hpp"
#include "game/hub/hub_fixture.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class OnlinePanel {
public:
    explicit OnlinePanel(HubFixture& g) : m_g(g), m_passwords(m_dir.file("account-passwords")) {
        game::friends::OnlineAccount::of(g.engine).Passwords = &m_passwords;
        auto& session = game::friends::FriendsSession::of(g.engine);
        session.DiscoveryTargets = "127.255.255.255";
        session.Discoverable = false;
        session.Port = 0;
    }

    // The server named `domain`, at 127.0.0.1:`port`, its self-signed certificate taken.
    void point_at(std::uint16_t port, const std::string& domain = "localhost") {
        m_g.store.set_string("XmppServer", domain);
        m_g.store.set_string("XmppAddress", "127.0.0.1:" + std::to_string(port));
        m_g.store.set_string("XmppSelfSigned", domain);
    }

    // From the home panel: the mode choice's WITH FRIENDS, then ONLINE ROOMS.
    void open_online() {
        m_g.tap("PlayPage");
        m_g.tap("SelectionPanel/WithFriends");
        m_g.tap("FriendsRoomPanel/OnlineTab");
    }
    void sign_in() {
        m_g.tap("FriendsRoomPanel/Online/SignInPart/SignInButton");
        EXPECT_TRUE(pump([&] { return m_g.shown("FriendsRoomPanel/Online/SignedInPart"); }, 20))
            << m_g.text("FriendsRoomPanel/StatusText");
    }

    // Frames (of 1/60 s of game time each) until `done`, for up to `seconds` of real time.
    bool pump(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            m_g.frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    game::friends::OnlineAccount& account() { return game::friends::OnlineAccount::of(m_g.engine); }
    engine::net::xmpp::FilePasswordStore& passwords() { return m_passwords; }

private:
    HubFixture& m_g;
    TempDir m_dir{"ludo-online-panel"};
    engine::net::xmpp::FilePasswordStore m_passwords;
};

// A port on the loopback that takes connections and never says a word (a server that hangs), or,
// with `listen_at_all` false, one where nothing listens (a server that cannot be reached).
class SilentPort {
public:
    explicit SilentPort(bool listen_at_all = true) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
        if (listen_at_all) ::listen(m_fd, 4);
    }
    ~SilentPort() { ::close(m_fd); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

}  // namespace testing_support
