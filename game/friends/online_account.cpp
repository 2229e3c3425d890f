// Sections: the account object, signing in, friends and invitations, the frame, texts, inspection.
#include "game/friends/online_account.hpp"

#include <algorithm>
#include <cctype>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/xmpp/jid.hpp"
#include "engine/net/xmpp/password_store.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "engine/store/settings_store.hpp"
#include "game/friends/friends_session.hpp"
#include "game/friends/online_rooms.hpp"
#include "game/friends/protocol.hpp"
#include "game/common/settings_keys.hpp"

namespace game::friends {

namespace xmpp = engine::net::xmpp;

namespace {

// Cap on strangers held in m_asking. Once 20 wait, a further asker is dropped without a trace
// until an entry leaves the list or SignOut empties it.
constexpr std::size_t kMaxAsking = 20;
constexpr const char* kPasswordSchema = "com.zorvane.ludo.Account";

// Strips spaces and tabs at both ends. For a blank string the first erase empties it; then
// find_last_not_of returns npos, npos + 1 wraps to 0, and erase(0) on the empty string does
// nothing.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

}  // namespace

// [SECTION] the account object

OnlineAccount& OnlineAccount::of(engine::Engine& engine) {
    // The object lives in the persistent scene, so a scene load does not end the connection. The
    // component is made on the first request, so callers need no setup step.
    engine::Scene& kept = engine.scenes().persistent();
    if (engine::GameObject* o = kept.find(kObjectName))
        if (auto* a = o->get<OnlineAccount>()) return *a;
    return kept.create(kObjectName).add<OnlineAccount>();
}

void OnlineAccount::on_destroy() {
    // A running room may share ownership of the client, so dropping our pointer alone might not
    // end the connection; it is closed explicitly first.
    if (m_client) m_client->disconnect();
    m_client.reset();
}

std::string OnlineAccount::server_name() const {
    std::string name;
    // A setting of nothing but blanks counts as unset and gives the default server.
    if (engine().has_store()) name = trimmed(engine().store().get_string(keys::XmppServer));
    return name.empty() ? keys::kDefaultServer : name;
}

// Without a store the server's domain is the sole field filled in; host, port and the self-signed
// name keep the defaults of ServerSettings.
xmpp::ServerSettings OnlineAccount::server_settings() const {
    xmpp::ServerSettings s;
    s.domain = server_name();
    if (!engine().has_store()) return s;
    const std::string at = trimmed(engine().store().get_string(keys::XmppAddress));
    // Splits at the last colon: "play.example:5222" gives host "play.example" and port 5222. An
    // address without a colon sets the host and leaves the port at its default.
    if (const std::size_t colon = at.rfind(':'); colon != std::string::npos && colon > 0) {
        const std::string port = at.substr(colon + 1);
        // At most five digits, so std::stoi cannot overflow; "70000" gets past this test and is
        // stopped by the range check below. A refused address leaves host and port untouched, and
        // signing in goes on by the server's name.
        const bool digits = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && std::stoi(port) > 0 && std::stoi(port) < 65536) {
            s.host = at.substr(0, colon);
            s.port = static_cast<std::uint16_t>(std::stoi(port));
        } else {
            engine::log_warning("online", "the server's address \"" + at + "\" is not HOST:PORT; its name is asked instead");
        }
    } else if (!at.empty()) {
        s.host = at;
    }
    s.self_signed_for = trimmed(engine().store().get_string(keys::XmppSelfSigned));
    return s;
}

// [SECTION] signing in

void OnlineAccount::SignIn() {
    // Asking again while signing in or signed in to the same server changes nothing, so a running
    // room is not torn down. After a failure, or when the settings name another server, it starts
    // afresh.
    if (m_client && (state() == State::SigningIn || state() == State::In) && m_client->server().domain == server_name()) return;
    // Clears the old client, room, invitation and askers. It must come before any fail_with below,
    // since SignOut also wipes the failure and its message.
    SignOut();
    m_failed = false;
    m_signing_for = 0;
    const xmpp::ServerSettings server = server_settings();
    // A text with '@' can parse as a person's address, so a successful parse alone does not prove
    // a bare server name.
    if (!xmpp::parse_jid(server.domain) || server.domain.find('@') != std::string::npos) {
        fail_with(engine::msg("\"{server}\" is no server's name: set it in the settings").arg("server", server.domain));
        return;
    }
    // A store handed in from outside wins. Otherwise one is opened at the first sign-in and
    // reused, because Passwords is no longer null afterwards.
    if (!Passwords && !DataFolder.empty()) {
        m_own_passwords = xmpp::open_password_store(kPasswordSchema, DataFolder);
        // Passwords merely points at the store; m_own_passwords owns it and has to live as long as
        // the pointer is used.
        Passwords = m_own_passwords.get();
        engine::log_info("online", "the account's password is kept in " + Passwords->where());
    }
    if (!Passwords) {
        fail_with(engine::msg("This device has nowhere to keep the account's password, so it does not sign in"));
        return;
    }
    // The account this device has on the server, when it has one and still knows its password.
    std::string account;
    if (engine().has_store()) account = engine().store().get_string(keys::XmppAccount);
    const std::optional<xmpp::Jid> jid = xmpp::parse_jid(account);
    std::optional<std::string> password;
    if (jid && !jid->local.empty() && jid->domain == xmpp::bare_of(server.domain)) password = Passwords->load(server.domain);
    xmpp::Client::Start start = xmpp::Client::Start::SignIn;
    xmpp::Credentials credentials;
    if (password) {
        credentials = {jid->local, *password};
    } else {
        // A new account: its password is kept before the server ever sees it.
        credentials.name = account_name_for(engine().has_store() ? engine().store().get_string(keys::username) : "");
        credentials.password = xmpp::generate_password();
        // Were the password lost after the server had taken it, nobody could sign in to the new
        // account. The address is stored later, at the Registered event; if that never comes, the
        // next SignIn finds no matching address and starts again with a new password.
        if (!Passwords->save(server.domain, credentials.password)) {
            fail_with(engine::msg("The account's password cannot be kept on this device, so no account is made"));
            return;
        }
        start = xmpp::Client::Start::RegisterFirst;
    }
    engine::log_info("online", std::string(start == xmpp::Client::Start::SignIn ? "signing in to " : "making an account on ") + server.domain);
    // Shared, because client() hands the connection to rooms that keep it while they run.
    m_client = std::make_shared<xmpp::Client>(server, credentials, start, Resource);
    m_client->connect();
    m_message = engine::format(engine::tr("Signing in to {server}"), {{"server", server.domain}});
}

// Returns the account to State::Out. SignIn and FollowSettings both go through here, so anything
// tied to one server's session has to be cleared in this method.
void OnlineAccount::SignOut() {
    FriendsSession& session = FriendsSession::of(engine());
    // The room runs over this connection, so it is left before the client is disconnected.
    if (session.online()) session.LeaveRoom();
    if (m_client) m_client->disconnect();
    m_client.reset();
    m_failed = false;
    m_message.clear();
    m_invite.reset();
    m_asking.clear();
}

void OnlineAccount::FollowSettings() {
    // Compares names, not addresses: changing just XmppAddress does not sign out a client already
    // connected.
    if (!m_client || m_client->server().domain == server_name()) return;
    // A match in progress outranks the new setting. Nothing is remembered here; a later call, made
    // after the room has ended, does the signing out.
    if (FriendsSession::of(engine()).online()) return;
    engine::log_info("online", "the settings name the server " + server_name() + ": signed out of " + m_client->server().domain);
    SignOut();
}

// The failure lasts until SignOut clears it, and SignIn calls that too. The player's text comes
// from str(), while the log line is formatted from the message's id.
void OnlineAccount::fail_with(const engine::Message& message) {
    m_failed = true;
    m_message = message.str();
    engine::log_warning("online", engine::format(message.id, message.args));
}

OnlineAccount::State OnlineAccount::state() const {
    // Comes before the client's own status: a server without rooms is disconnected after the
    // failure is set, and the client's status alone would no longer tell that it failed.
    if (m_failed) return State::Failed;
    if (!m_client) return State::Out;
    switch (m_client->status()) {
        // Being connected is not enough: until a rooms service is known the account still counts
        // as signing in, since no match could be hosted.
        case xmpp::Status::Online: return m_client->rooms_service().empty() ? State::SigningIn : State::In;
        case xmpp::Status::Failed: return State::Failed;
        case xmpp::Status::Offline: return State::Out;
        // Retrying also lands here, so a lost connection shows as signing in again and
        // m_signing_for goes on from its earlier value.
        default: return State::SigningIn;
    }
}

std::string OnlineAccount::account() const { return m_client && state() == State::In ? m_client->jid() : ""; }

// nullptr comes back when there is no client or its status is Failed. A client still signing in is
// returned too, so state() tells whether rooms can be used yet.
std::shared_ptr<xmpp::Client> OnlineAccount::client() {
    return m_client && m_client->status() != xmpp::Status::Failed ? m_client : nullptr;
}

// [SECTION] friends and invitations

bool OnlineAccount::AddFriend(const std::string& typed) {
    if (state() != State::In) {
        m_message = engine::tr("Sign in first");
        return false;
    }
    std::string address = trimmed(typed);
    if (!address.empty() && address.find('@') == std::string::npos) address += "@" + m_client->server().domain;
    const std::string bare = xmpp::bare_of(address);
    if (bare.empty() || bare.find('@') == std::string::npos) {
        m_message = engine::tr("A friend's address is name@server");
        return false;
    }
    // Both sides are bare addresses, so the resource of this device does not hide a match.
    if (bare == xmpp::bare_of(m_client->jid())) {
        m_message = engine::tr("That is your own address");
        return false;
    }
    m_client->add_contact(bare);
    // Adding someone who was asking settles their request as well; left in m_asking, they would be
    // listed twice once the roster holds them.
    std::erase(m_asking, bare);
    m_message = engine::format(engine::tr("Asked {who} to be your friend"), {{"who", bare}});
    return true;
}

void OnlineAccount::AcceptFriend(const std::string& jid) {
    // Answers just those still waiting, so a second press or an outdated screen does nothing.
    if (!m_client || std::find(m_asking.begin(), m_asking.end(), jid) == m_asking.end()) return;
    m_client->accept_contact(jid);
    std::erase(m_asking, jid);
}

bool OnlineAccount::Invite(const std::string& jid) {
    FriendsSession& session = FriendsSession::of(engine());
    xmpp::RoomLink* room = session.online_room();
    // The session may have no online room, or have one that is not open; both get the same answer.
    if (!room || !room->open()) {
        m_message = engine::tr("Host an online room first, then invite");
        return false;
    }
    if (!room->invite(jid)) {
        m_message = engine::tr("That friend cannot be invited now");
        return false;
    }
    m_message = engine::format(engine::tr("Invited {who}"), {{"who", jid}});
    return true;
}

void OnlineAccount::DeclineInvite() { m_invite.reset(); }

std::vector<OnlineFriend> OnlineAccount::friends() const {
    std::vector<OnlineFriend> out;
    if (!m_client) return out;
    // Askers go in first, in order of arrival, because the sort below skips exactly
    // m_asking.size() entries to keep them on top. Their name is the address's local part, as they
    // are not on the roster.
    for (const std::string& jid : m_asking) out.push_back({jid, jid.substr(0, jid.find('@')), false, true});
    for (const xmpp::Contact& c : m_client->contacts())
        out.push_back({c.jid, c.name.empty() ? c.jid.substr(0, c.jid.find('@')) : c.name, c.online, false});
    // Those who are on come first, then by name: a friend is found where the eye looks.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(m_asking.size()), out.end(),
                     [](const OnlineFriend& a, const OnlineFriend& b) {
                         // Names compare byte by byte, so "Zoe" comes before "anna"; equal names
                         // keep the roster's order.
                         if (a.online != b.online) return a.online;
                         return a.name < b.name;
                     });
    return out;
}

// [SECTION] the frame

void OnlineAccount::update() {
    if (!m_client) return;
    // Uses the state from before this frame's events, so the frame that completes the sign-in
    // still counts.
    if (state() == State::SigningIn) m_signing_for += engine().clock().real_delta();
    // No case of on_event resets m_client, which the remaining events and the check below still
    // need.
    for (const xmpp::ClientEvent& e : m_client->poll(0)) on_event(e);
    // Without this the state would stay at SigningIn for good, as rooms_service() remains empty.
    // The m_failed test keeps it from being reported again on later frames.
    if (m_client && m_client->status() == xmpp::Status::Online && m_client->no_rooms_service() && !m_failed) {
        fail_with(engine::msg("The server {server} has no rooms for matches").arg("server", m_client->server().domain));
        m_client->disconnect();
    }
}

void OnlineAccount::on_event(const xmpp::ClientEvent& e) {
    using Kind = xmpp::ClientEvent::Kind;
    switch (e.kind) {
        case Kind::Registered:
            // Stores the address the server reported, not the name wished for, since the client
            // may have had to try other names. With the password saved earlier it forms the pair
            // the next SignIn uses.
            if (engine().has_store()) engine().store().set_string(keys::XmppAccount, e.jid);
            engine::log_info("online", "the server made the account " + e.jid);
            break;
        case Kind::Status:
            // Reads the client's current status, not one carried by the event, so several status
            // events handled together all act on the latest.
            if (m_client->status() == xmpp::Status::Failed) {
                fail_with(sign_in_failure_text(m_client->failure(), m_client->server().domain));
            } else if (m_client->status() == xmpp::Status::Online) {
                m_message.clear();
            } else if (m_client->status() == xmpp::Status::Retrying) {
                m_message = engine::format(engine::tr("The connection to {server} was lost; trying again..."), {{"server", m_client->server().domain}});
            }
            break;
        case Kind::Invited: {
            // An empty code means the room is not named the way this game names its rooms.
            const std::string code = code_of_room(e.room);
            if (code.empty()) {
                engine::log_info("online", "an invitation from " + e.jid + " to a room that is no match's, ignored");
                break;
            }
            // Replaces an invitation still unanswered.
            m_invite = OnlineInvite{e.jid, code};
            break;
        }
        case Kind::FriendAsks: {
            const auto& contacts = m_client->contacts();
            // Someone already on the roster is accepted at once. Others wait for the player, one
            // entry per address however often they ask.
            const bool known = std::any_of(contacts.begin(), contacts.end(), [&](const xmpp::Contact& c) { return c.jid == e.jid; });
            if (known) m_client->accept_contact(e.jid);
            else if (std::find(m_asking.begin(), m_asking.end(), e.jid) == m_asking.end() && m_asking.size() < kMaxAsking)
                m_asking.push_back(e.jid);
            break;
        }
        // Nothing to store: friends() reads the client's contacts at each call.
        case Kind::Contacts: break;
    }
}

// [SECTION] texts

engine::Message sign_in_failure_text(xmpp::Failure failure, const std::string& server) {
    // None gives an empty message. The switch has no default, so a compiler can warn about a new
    // Failure without words; the return after it covers values outside the enumeration.
    switch (failure) {
        case xmpp::Failure::None: return {};
        case xmpp::Failure::Unreachable:
            return engine::msg("The server {server} cannot be reached: check its name in the settings, or play on this network").arg("server", server);
        case xmpp::Failure::NoEncryption: return engine::msg("The server {server} refused: it offers no encryption").arg("server", server);
        case xmpp::Failure::Certificate: return engine::msg("The server {server} refused: its certificate does not check").arg("server", server);
        case xmpp::Failure::SignInRefused: return engine::msg("The server {server} refused the sign-in").arg("server", server);
        case xmpp::Failure::RegistrationRefused: return engine::msg("The server {server} refused to make an account").arg("server", server);
        case xmpp::Failure::NameTaken: return engine::msg("The server {server} refused to make an account: every name tried is taken").arg("server", server);
    }
    return {};
}

std::string code_of_room(const std::string& room_jid) {
    const std::optional<xmpp::Jid> jid = xmpp::parse_jid(room_jid);
    // A local part of five characters or fewer has no room for a code after "ludo-".
    if (!jid || jid->local.size() <= 5 || jid->local.rfind("ludo-", 0) != 0) return "";
    std::string code = jid->local.substr(5);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Rebuilding the name catches what upper-casing hid: "ludo-AcDef" gives the code "ACDEF", but
    // its room would be "ludo-acdef", so it is refused.
    return valid_code(code) && online_room_name(code) == jid->local ? code : "";
}

std::string account_name_for(const std::string& profile_name) {
    std::string name;
    for (char c : profile_name) {
        const auto u = static_cast<unsigned char>(c);
        // The u < 128 test keeps the result ASCII whatever the locale calls a letter; other
        // characters vanish. "Ana María 7" becomes "anamara7".
        if (std::isalnum(u) && u < 128) name += static_cast<char>(std::tolower(u));
        // Caps the account name at 20 characters.
        if (name.size() >= 20) break;
    }
    return name.empty() ? "player" : name;
}

// [SECTION] inspection

void OnlineAccount::inspect(engine::Inspector& in) {
    in.field("Resource", Resource);
    in.read_only("status", [this] {
        // Indexed by State, so the order must follow the enum: Out, SigningIn, In, Failed.
        static const char* names[] = {"out", "signing in", "in", "failed"};
        return engine::Value(std::string(names[static_cast<int>(state())]));
    });
    in.read_only("message", [this] { return engine::Value(m_message); });
    in.read_only("account", [this] { return engine::Value(account()); });
    in.read_only("friends", [this] {
        std::string s;
        for (const OnlineFriend& f : friends()) s += (s.empty() ? "" : " ") + f.jid + (f.online ? "+" : "") + (f.asks ? "?" : "");
        return engine::Value(s);
    });
    in.read_only("invited_by", [this] { return engine::Value(m_invite ? m_invite->from : std::string()); });
    in.read_only("invited_code", [this] { return engine::Value(m_invite ? m_invite->code : std::string()); });
    in.op("SignIn", [this] { SignIn(); });
    in.op("SignOut", [this] { SignOut(); });
    // The returned bool is dropped here and for Invite; a script reads the outcome from "message".
    in.op("AddFriend", [this](const engine::Value& v) { AddFriend(engine::as_string(v)); });
    in.op("Invite", [this](const engine::Value& v) { Invite(engine::as_string(v)); });
    in.op("DeclineInvite", [this] { DeclineInvite(); });
}

}  // namespace game::friends
