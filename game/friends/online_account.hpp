#pragma once
// The player's account on the XMPP server of the online rooms, kept across scene loads on the
// object "OnlineAccount" (the room panel signs in there, and the match runs over its connection).
//
// - The server is the one the settings name ("XmppServer", else kDefaultServer), reached where
//   "XmppAddress" says or where its name leads; "XmppSelfSigned" names the one server whose
//   self-signed certificate is taken.
// - On first use an account is registered with a generated password, kept in the password store
//   under the server's name before it is sent; the address the server gave is "XmppAccount". Later
//   sign-ins use the two. The password is never shown or logged.
// - A failure says which it was: the server cannot be reached, or it refused (the sign-in, the
//   account, its certificate, the lack of encryption). Nothing is tried again until the player asks.
// - Friends are the server's roster: added by address, each asked to see the other's presence;
//   one who asks to be a friend is taken when already on the list, else waits for the player's
//   yes. An invitation to a room of the game is kept (the newest one) until joined or declined.
//
// Scripts and tests: `SignIn`, `SignOut`, `AddFriend`, `Invite`, and `status`, `message`,
// `account`, `friends`, `invited_by`, `invited_code` to read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/net/xmpp/client.hpp"

namespace engine {
class Engine;
namespace net::xmpp {
class PasswordStore;
}
}  // namespace engine

namespace game::friends {

struct OnlineInvite {
    std::string from;  // the friend's bare address
    std::string code;  // the room's code
};

struct OnlineFriend {
    std::string jid;
    std::string name;      // the roster's name, else the address's local part
    bool online = false;
    bool asks = false;     // asks to be a friend and waits for the player's yes
};

class OnlineAccount : public engine::Behaviour {
public:
    // Where the password lives: a store given (a test's), else the one opened at the first sign-in
    // for the data folder `DataFolder` (ending with '/'; the application sets it). With neither,
    // signing in is refused with a message.
    engine::net::xmpp::PasswordStore* Passwords = nullptr;
    std::string DataFolder;
    std::string Resource = "game";

    static constexpr const char* kObjectName = "OnlineAccount";
    static OnlineAccount& of(engine::Engine& engine);

    enum class State { Out, SigningIn, In, Failed };

    // [SECTION] Operations.
    // Starts signing in to the server of the settings (registering on first use).
    void SignIn();
    void SignOut();
    // Signs out when the settings name another server than the one signed in to (and no online
    // room runs), so the panel offers the new one.
    void FollowSettings();
    // Adds a friend by address ("anna@server"; a bare name is taken on this server); false with the
    // reason in message().
    bool AddFriend(const std::string& address);
    // Lets `jid`, who asks, be a friend.
    void AcceptFriend(const std::string& jid);
    // Invites a friend into the online room this device hosts; false when there is none.
    bool Invite(const std::string& jid);
    // The invitation shown, answered: it is forgotten either way (joining is the panel's).
    void DeclineInvite();

    // [SECTION] What the screens read.
    State state() const;
    // What the player is told about the state: the failure, the server's name while signing in.
    const std::string& message() const { return m_message; }
    // The server's name of the settings, and the account's address once signed in.
    std::string server_name() const;
    std::string account() const;
    std::vector<OnlineFriend> friends() const;
    const std::optional<OnlineInvite>& invite() const { return m_invite; }
    // The connection the online rooms run over, while signed in (else nullptr). A room holds it
    // for as long as it runs.
    std::shared_ptr<engine::net::xmpp::Client> client();
    // Seconds since signing in started (for the progress shown).
    double signing_seconds() const { return m_signing_for; }

    void update() override;
    void on_destroy() override;
    void inspect(engine::Inspector& in) override;

private:
    engine::net::xmpp::ServerSettings server_settings() const;
    void fail_with(const engine::Message& message);
    void on_event(const engine::net::xmpp::ClientEvent& e);

    std::unique_ptr<engine::net::xmpp::PasswordStore> m_own_passwords;
    std::shared_ptr<engine::net::xmpp::Client> m_client;
    std::string m_message;
    std::optional<OnlineInvite> m_invite;
    std::vector<std::string> m_asking;  // who asks to be a friend, not on the list
    bool m_failed = false;
    double m_signing_for = 0;
};

// The words for a failure of signing in to `server`: which it was, for the player.
engine::Message sign_in_failure_text(engine::net::xmpp::Failure failure, const std::string& server);

// A room's code from its name on the server ("ludo-acdef" gives "ACDEF"), or "" for another name.
std::string code_of_room(const std::string& room_jid);

// The account name a player wishes for: the profile's name in lower-case letters and digits, or
// "player".
std::string account_name_for(const std::string& profile_name);

}  // namespace game::friends
