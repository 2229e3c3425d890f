#pragma once
// An account on a standard XMPP server, over libstrophe: signing in, registering on first use,
// the roster with its friends' presence, invitations to rooms, and the stanzas of the rooms
// (room_link.hpp) that run over it.
//
// - TLS is required: a server that offers no encryption is refused before anything is sent, and
//   its certificate is checked against the system's trust and the server's name; the only
//   exception is a self-signed certificate of the one server the settings name for it
//   (certificate.hpp).
// - Registering (XEP-0077) happens on a connection of its own, over TLS too, before the first
//   sign-in: the name asked for, or the same with a few digits when it is taken; the password is
//   the caller's (kept before it is used, so no account is ever made whose password is lost).
// - Nothing blocks for long: poll() services the socket and returns what happened since the last
//   call (the TLS handshake itself is done in one go when the server asks for it). A caller polls
//   every frame, or with a wait in a loop of its own.
// - Once signed in, a lost connection is tried again (after 1, 2, 4 and then every 8 seconds)
//   until disconnect(); before that, a failure is final and says which it was.
// - The password is never written to the log, nor the stanzas that carry it.
// - Every client of a process is used from one thread: signing in on clients of several threads
//   at once fails now and then inside libstrophe (its contexts do not keep apart there).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/xmpp/jid.hpp"

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_stanza_t;
struct _xmpp_log_t;

namespace engine::net::xmpp {

class RoomLink;
namespace detail {
class Stanza;
}

struct ServerSettings {
    std::string domain;           // the server's name: the accounts' domain, and what its certificate names
    std::string host;             // where to connect; empty: the domain's service records, then the domain
    std::uint16_t port = 0;       // with `host`: 0 is 5222
    std::string self_signed_for;  // the one server whose self-signed certificate is taken; empty: none
    std::string ca_file;          // trust anchors besides the system's (optional)
    std::string rooms_service;    // the multi-user chat service; empty: asked of the server
};

struct Credentials {
    std::string name;      // the account's local part ("anna"); when registering, the one wished for
    std::string password;
};

enum class Status { Offline, Connecting, Online, Retrying, Failed };

enum class Failure {
    None,
    Unreachable,          // no connection, or no answer in time
    NoEncryption,         // the server offers no TLS
    Certificate,          // the server's certificate does not check
    SignInRefused,        // the server refused the name and password
    RegistrationRefused,  // the server makes no account here (or asks for more than a name and a password)
    NameTaken,            // every name tried is taken
};

struct Contact {
    std::string jid;   // bare
    std::string name;  // what the roster calls it ("" when it gives none)
    bool online = false;
    bool sees_us = false;    // we let it see our presence
    bool we_see = false;     // it lets us see its presence
    bool asked = false;      // we asked to see its presence and wait
    bool operator==(const Contact&) const = default;
};

struct ClientEvent {
    enum class Kind {
        Status,      // status() changed
        Registered,  // the account was made: `jid` is its address
        Contacts,    // contacts() changed
        Invited,     // a contact invites us to the room `room` (a bare address on the rooms' service); `jid` is who
        FriendAsks,  // `jid` asks to see our presence (answer with accept_contact or refuse_contact)
    };
    Kind kind;
    std::string jid;
    std::string room;
    std::string text;
};

class Client {
public:
    enum class Start { SignIn, RegisterFirst };

    Client(ServerSettings server, Credentials credentials, Start start, std::string resource);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts signing in (or registering); after a failure or a disconnect(), starts again.
    void connect();
    // Ends the session: rooms are left, and nothing is tried again.
    void disconnect();

    Status status() const { return m_status; }
    Failure failure() const { return m_failure; }
    // A sentence for the log or the player about the failure, without the password.
    std::string failure_text() const;
    // The account's bare address ("anna@example.org"); after a registration, the name it got.
    std::string jid() const;
    // The address of this session, with its resource, while signed in.
    const std::string& full_jid() const { return m_full_jid; }
    const ServerSettings& server() const { return m_server; }

    std::vector<ClientEvent> poll(std::uint32_t wait_ms = 0);

    // [roster]
    const std::vector<Contact>& contacts() const { return m_contacts; }
    // Adds `jid` to the roster and asks to see its presence; false when it is not an address.
    bool add_contact(const std::string& jid, const std::string& name = "");
    bool remove_contact(const std::string& jid);
    // Answers a FriendAsks: lets it see our presence (and asks to see its own), or not.
    void accept_contact(const std::string& jid);
    void refuse_contact(const std::string& jid);

    // The multi-user chat service, once the server has named it ("" until then, or when it has none).
    const std::string& rooms_service() const { return m_rooms_service; }
    // True once the server was asked and has none.
    bool no_rooms_service() const { return m_rooms_missing; }

    // Tests: the socket is shut as if the network had gone (the server sees it go too).
    void break_connection_for_test();
    // Tests: sends `xml` as it is, as a peer that does not follow the rules would.
    void send_raw_for_test(const std::string& xml);
    // Counts of stanzas this client sent and took since it started (a figure for load tests).
    std::uint64_t stanzas_sent() const { return m_sent; }

private:
    friend class RoomLink;
    using Clock = std::chrono::steady_clock;
    using Reply = std::function<void(_xmpp_stanza_t* reply)>;  // nullptr: no answer, or the session went
    struct PendingIq {
        std::string to;
        Clock::time_point due;
        Reply reply;
    };
    struct Roster {
        Contact contact;
        std::set<std::string> resources;  // those that are on
    };

    // For the rooms.
    _xmpp_ctx_t* ctx() const { return m_ctx; }
    std::uint64_t session() const { return m_session; }
    bool online() const { return m_status == Status::Online; }
    void send(detail::Stanza stanza);
    void send_iq(detail::Stanza iq, const std::string& to, Reply reply);
    void attach(RoomLink* link);
    void detach(RoomLink* link);
    std::string next_id();
    // Runs the socket once and what is due, without taking the events.
    void service(std::uint32_t wait_ms);

    void open_connection();
    void connect(bool raw);
    void start_sign_in();
    void start_registration();
    void set_status(Status status);
    void fail(Failure failure, const std::string& detail);
    void on_signed_in();
    void on_gone();
    void on_registration_features(_xmpp_stanza_t* features);
    void send_registration(_xmpp_stanza_t* form);
    void on_registered(_xmpp_stanza_t* reply);
    void on_iq(_xmpp_stanza_t* iq);
    void on_presence(_xmpp_stanza_t* presence);
    void on_message(_xmpp_stanza_t* message);
    void on_roster(_xmpp_stanza_t* query, bool whole);
    void discover_rooms();
    void ping_server();
    void publish_contacts();
    void release_connection();
    void drop_pending_iqs();
    std::string candidate_name() const;

    // libstrophe's callbacks, in client.cpp.
    struct Callbacks;
    friend struct Callbacks;

    ServerSettings m_server;
    Credentials m_credentials;
    std::string m_wanted_name;
    std::string m_resource;
    bool m_register = false;
    int m_name_tries = 0;
    std::unique_ptr<_xmpp_log_t> m_log;
    _xmpp_ctx_t* m_ctx = nullptr;
    _xmpp_conn_t* m_conn = nullptr;
    bool m_conn_done = false;  // the connection ended in a callback: released on the next service
    int m_socket = -1;
    enum class Phase { None, Registering, SigningIn } m_phase = Phase::None;
    bool m_registered_now = false;
    bool m_start_tls = false;  // the server said to go on with TLS: started on the next service
    std::string m_registration_id;
    _xmpp_stanza_t* m_registration_form = nullptr;  // kept to ask again with another name
    bool m_tls_refused = false;  // our certificate check said no
    bool m_auth_refused = false;
    bool m_no_tls = false;
    Failure m_pending_failure = Failure::None;  // found during an attempt, told when it ends
    bool m_ever_online = false;
    bool m_wanted = false;  // connect() was asked for and disconnect() not
    Status m_status = Status::Offline;
    Failure m_failure = Failure::None;
    std::string m_failure_detail;
    std::string m_full_jid;
    Clock::time_point m_attempt_started{};
    Clock::time_point m_retry_at{};
    Clock::time_point m_next_ping{};
    int m_backoff = 0;
    std::uint64_t m_session = 0;  // counts sign-ins: a room knows whether its session still stands
    std::uint64_t m_ids = 0;
    std::map<std::string, PendingIq> m_pending;
    std::map<std::string, Roster> m_roster;
    std::vector<Contact> m_contacts;
    std::set<std::string> m_asks;
    std::string m_rooms_service;
    bool m_rooms_missing = false;
    std::vector<RoomLink*> m_links;
    std::vector<ClientEvent> m_events;
    std::uint64_t m_sent = 0;
};

const char* status_name(Status status);

}  // namespace engine::net::xmpp
