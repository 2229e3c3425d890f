// Sections: libstrophe's set-up and callbacks, the connection's life, registration, stanzas in,
// the roster, the rooms' service, texts.
#include "engine/net/xmpp/client.hpp"

#include <strophe.h>
#include <sys/random.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/assert.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/net/xmpp/certificate.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "engine/net/xmpp/stanza.hpp"

namespace engine::net::xmpp {

using detail::attr;
using detail::child;
using detail::name_of;
using detail::Stanza;

namespace {

// Counted from open_connection(), so a registration and the sign-in after it get 15 seconds each.
constexpr auto kConnectTimeout = std::chrono::seconds(15);
constexpr auto kIqTimeout = std::chrono::seconds(15);
// Longer than kIqTimeout, so one ping is answered or given up before the next goes out.
constexpr auto kPingEvery = std::chrono::seconds(20);
// Waits between attempts after a lost session. Later attempts stay on the last value: 1, 2, 4, 8,
// 8 and so on.
constexpr int kBackoffSeconds[] = {1, 2, 4, 8};
// Counts the plain name too: one try with it, then up to four with digits added.
constexpr int kNameTries = 5;
// Bounds both the roster and the set of open friend requests, since the server and strangers
// decide how many arrive.
constexpr std::size_t kMaxContacts = 1000;
constexpr std::size_t kMaxResources = 16;
constexpr const char* kNsPing = "urn:xmpp:ping";
constexpr const char* kNsConference = "jabber:x:conference";
constexpr const char* kNsStanzas = "urn:ietf:params:xml:ns:xmpp-stanzas";

// [SECTION] libstrophe's set-up and callbacks

std::mutex g_mutex;
// Clients alive: the first one initialises libstrophe and the last one shuts it down. Guarded by
// g_mutex, as is g_clients.
int g_users = 0;
std::map<xmpp_conn_t*, Client*> g_clients;  // for the socket callback, which carries no context
// The client being serviced on this thread: the certificate callback carries no context, and its
// certificate does not name its connection during the handshake, which runs inside a service.
thread_local Client* t_servicing = nullptr;

// Marks a client as the one being serviced for the length of a scope. The earlier value is put
// back rather than null, so that scopes can nest.
struct Servicing {
    explicit Servicing(Client* c) : previous(t_servicing) { t_servicing = c; }
    ~Servicing() { t_servicing = previous; }
    Client* previous;
};

void library_acquire() {
    std::lock_guard lock(g_mutex);
    if (g_users++ == 0) {
        xmpp_initialize();
        // libstrophe writes to its sockets without asking the kernel to spare the signal: a
        // server gone mid-write must be an error to handle, not the end of the program.
        struct sigaction current {};
        // Only the default action is replaced; a handler the program has set stays.
        // library_release() does not undo this.
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
    }
}

void library_release() {
    std::lock_guard lock(g_mutex);
    if (--g_users == 0) xmpp_shutdown();
}

// Gives null once release_connection() has taken the connection out of the map.
Client* client_of(xmpp_conn_t* conn) {
    std::lock_guard lock(g_mutex);
    auto it = g_clients.find(conn);
    return it == g_clients.end() ? nullptr : it->second;
}

// Finds the first element inside <error> that is in the stanza error namespace and is not the
// human-readable <text>. An <error> holding <conflict/> gives "conflict"; a stanza without an
// <error> gives "undefined-condition".
std::string condition_of(xmpp_stanza_t* stanza) {
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(stanza, "error");
    for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c)) {
        const char* ns = xmpp_stanza_get_ns(c);
        if (xmpp_stanza_is_tag(c) && ns && std::strcmp(ns, kNsStanzas) == 0 && name_of(c) != "text") return name_of(c);
    }
    return "undefined-condition";
}

// Takes one byte from the kernel for each digit and asks again when the call gives none, as when a
// signal interrupts it. A byte of 137 gives '7'.
std::string random_digits(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        std::uint8_t b = 0;
        while (getrandom(&b, 1, 0) != 1) {
        }
        out += static_cast<char>('0' + b % 10);
    }
    return out;
}

}  // namespace

// libstrophe calls plain functions with a void pointer, which here is the Client. Being nested,
// these functions reach its private members. Those given both a connection and a client first
// compare the connection with m_conn and ignore an event from any other.
struct Client::Callbacks {
    static void connection(xmpp_conn_t* conn, xmpp_conn_event_t event, int error, xmpp_stream_error_t* stream_error,
                           void* self) {
        auto* c = static_cast<Client*>(self);
        if (conn != c->m_conn) return;
        switch (event) {
            // A raw connection opens no stream by itself, so it is done here; the connect event
            // follows once the server has opened its side.
            case XMPP_CONN_RAW_CONNECT: xmpp_conn_open_stream_default(conn); break;
            case XMPP_CONN_CONNECT:
                // While registering, this comes once for the plain stream and again for the one
                // opened after TLS, and each needs its own features handler.
                if (c->m_phase == Phase::Registering)
                    xmpp_handler_add(conn, features, XMPP_NS_STREAMS, "features", nullptr, c);
                else
                    c->on_signed_in();
                break;
            case XMPP_CONN_DISCONNECT:
            case XMPP_CONN_FAIL:
                if (stream_error)
                    log_info("xmpp", "the server ended the stream (" + std::to_string(static_cast<int>(stream_error->type)) + ")");
                // Set before on_gone(), so that whatever runs from there finds the connection
                // unusable. It is not released here, inside libstrophe's own callback: service()
                // does that after the run returns.
                c->m_conn_done = true;
                c->on_gone();
                break;
        }
    }

    // Sees all stanzas of a signed-in session and hands them on by name. Returning 1 keeps the
    // handler in place; 0 would remove it after the first stanza.
    static int stanza(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
        auto* c = static_cast<Client*>(self);
        if (conn != c->m_conn) return 1;
        const std::string name = name_of(stanza);
        if (name == "iq") c->on_iq(stanza);
        else if (name == "presence") c->on_presence(stanza);
        else if (name == "message") c->on_message(stanza);
        return 1;
    }

    static int features(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
        auto* c = static_cast<Client*>(self);
        if (conn == c->m_conn) c->on_registration_features(stanza);
        return 0;  // once per stream; the next stream adds it again
    }

    static int tls_answer(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
        auto* c = static_cast<Client*>(self);
        if (conn != c->m_conn) return 0;
        // The handshake starts once this callback has returned: started from inside it, libstrophe
        // cannot show the server's certificate to the certificate check.
        if (name_of(stanza) == "proceed") {
            // Picked up by service() right after xmpp_run_once().
            c->m_start_tls = true;
        } else {
            // The reason is stored before the disconnect because on_gone() reads it when the
            // connection ends. The other failure paths keep the same order.
            c->m_pending_failure = Failure::Unreachable;
            c->m_failure_detail = "the server would not start encryption";
            xmpp_disconnect(conn);
        }
        return 0;
    }

    // Returning 1 lets the handshake go on, 0 ends it. With no client being serviced on this
    // thread there are no settings to ask, so the answer is 0.
    static int certificate_failure(const xmpp_tlscert_t* cert, const char* const error) {
        Client* c = t_servicing;
        if (!c) return 0;
        const char* pem = xmpp_tlscert_get_pem(cert);
        std::string why;
        if (pem && accept_unverified(pem, c->m_server.domain, c->m_server.self_signed_for, &why)) {
            log_info("xmpp", "taking the self-signed certificate of " + c->m_server.domain + " that the settings allow");
            return 1;
        }
        // Makes on_gone() report the certificate instead of an unreachable server, and stops
        // further attempts.
        c->m_tls_refused = true;
        c->m_failure_detail = std::string(error ? error : "unknown") + ": " + why;
        log_warning("xmpp", "the certificate of " + c->m_server.domain + " does not check (" + c->m_failure_detail + ")");
        return 0;
    }

    static int socket(xmpp_conn_t* conn, void* sock) {
        const int fd = *static_cast<int*>(sock);
        // Kept for break_connection_for_test(), which needs the descriptor itself.
        if (Client* c = client_of(conn)) c->m_socket = fd;
        // A roll's message is small and waits for no other: sent at once, not held for more.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return xmpp_sockopt_cb_keepalive(conn, sock);
    }

    // Only warnings and errors, and never a stanza's text: those carry the password while
    // registering, and SASL's exchanges while signing in.
    static void library_log(void* self, xmpp_log_level_t level, const char* area, const char* message) {
        auto* c = static_cast<Client*>(self);
        if (level < XMPP_LEVEL_WARN || !message) return;
        const std::string_view text(message);
        if (text.starts_with("SENT:") || text.starts_with("RECV:") || text.find('<') != std::string_view::npos) return;
        const std::string where = area ? area : "";
        // These two flags are more than logging: on_gone() uses them to tell a refused sign-in and
        // a server without TLS from a lost connection. They hang on the wording and area of
        // libstrophe's messages, and a message dropped above sets neither.
        if (where == "auth" && level == XMPP_LEVEL_ERROR) c->m_auth_refused = true;
        if (text.find("mandatory") != std::string_view::npos && text.find("TLS") != std::string_view::npos) c->m_no_tls = true;
        log_debug("xmpp", where + ": " + std::string(text));
    }
};

// [SECTION] the connection's life

Client::Client(ServerSettings server, Credentials credentials, Start start, std::string resource)
    : m_server(std::move(server)),
      m_credentials(std::move(credentials)),
      m_resource(std::move(resource)),
      m_register(start == Start::RegisterFirst) {
    // The name as first asked for. m_credentials.name changes with each registration try, and new
    // candidates must start from this one: "ann-4821" is followed by "ann-0377", not
    // "ann-4821-0377".
    m_wanted_name = m_credentials.name;
    library_acquire();
    m_log = std::make_unique<xmpp_log_t>();
    // The context keeps the pointer to this structure, so it is a member and outlives the context.
    m_log->handler = &Callbacks::library_log;
    m_log->userdata = this;
    m_ctx = xmpp_ctx_new(nullptr, m_log.get());
    ENGINE_ASSERT(m_ctx, "libstrophe could not make a context: out of memory?");
}

Client::~Client() {
    ENGINE_ASSERT(m_links.empty(), "a RoomLink outlives its Client: destroy the rooms first");
    if (m_conn && !m_conn_done) {
        // Makes on_gone() settle on Offline instead of planning another attempt.
        m_wanted = false;
        xmpp_disconnect(m_conn);
        Servicing servicing(this);
        // Gives the stream a short time to close in order: 20 runs of up to 5 ms, about 100 ms in
        // all. After that the connection is released, closed or not.
        for (int i = 0; i < 20 && !m_conn_done; ++i) xmpp_run_once(m_ctx, 5);
    }
    // The connection and the kept form belong to the context, so both go before it, and the
    // library goes last.
    release_connection();
    if (m_registration_form) xmpp_stanza_release(m_registration_form);
    xmpp_ctx_free(m_ctx);
    library_release();
}

// Does nothing while a connection object exists, even one that is closing. It clears the last
// failure and the backoff but leaves m_ever_online, so a client that was online once keeps its
// right to retry.
void Client::connect() {
    if (m_conn) return;
    m_wanted = true;
    m_failure = Failure::None;
    m_failure_detail.clear();
    m_backoff = 0;
    m_retry_at = Clock::now();
    set_status(Status::Connecting);
    if (m_register) start_registration();
    else start_sign_in();
}

// With a live connection this only starts the closing; Offline is set by on_gone() when the end
// arrives, so service() must still be called. Without one the status changes at once.
void Client::disconnect() {
    m_wanted = false;
    if (m_conn && !m_conn_done) {
        Stanza gone = Stanza::element(m_ctx, "presence");
        gone.set("type", "unavailable");
        send(std::move(gone));
        xmpp_disconnect(m_conn);
    } else {
        set_status(Status::Offline);
    }
}

std::string Client::jid() const { return m_credentials.name + "@" + m_server.domain; }

// An unchanged status makes no event, so callers may set it freely.
void Client::set_status(Status status) {
    if (m_status == status) return;
    m_status = status;
    m_events.push_back({ClientEvent::Kind::Status, jid(), "", status_name(status)});
}

// Ends the attempts: with m_wanted false, service() starts nothing until connect() is called
// again. An empty detail keeps the one a callback has already stored. The status comes last, so
// its event finds failure_text() complete.
void Client::fail(Failure failure, const std::string& detail) {
    m_wanted = false;
    m_failure = failure;
    if (!detail.empty()) m_failure_detail = detail;
    log_warning("xmpp", "signing in to " + m_server.domain + " failed: " + failure_text());
    set_status(Status::Failed);
}

namespace {

xmpp_conn_t* new_connection(xmpp_ctx_t* ctx, const ServerSettings& server) {
    xmpp_conn_t* conn = xmpp_conn_new(ctx);
    // Without mandatory TLS libstrophe could sign in over a plain stream. Stream management is
    // off, so a lost session is not resumed: each sign-in fetches the roster and sends presence
    // anew.
    xmpp_conn_set_flags(conn, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    if (!server.ca_file.empty()) xmpp_conn_set_cafile(conn, server.ca_file.c_str());
    return conn;
}

}  // namespace

// A new connection for the phase under way, known to the callbacks, with the attempt's flags cleared.
void Client::open_connection() {
    m_conn = new_connection(m_ctx, m_server);
    m_tls_refused = m_auth_refused = m_no_tls = false;
    m_pending_failure = Failure::None;
    m_attempt_started = Clock::now();
    {
        // The entry must be there before the connection starts, because the socket callback finds
        // its client through it.
        std::lock_guard lock(g_mutex);
        g_clients[m_conn] = this;
    }
    xmpp_conn_set_certfail_handler(m_conn, &Callbacks::certificate_failure);
    xmpp_conn_set_sockopt_callback(m_conn, &Callbacks::socket);
}

// Starts the connection to the server's host and port, as a client or raw (for registration); a
// connection that cannot even start fails as unreachable.
void Client::connect(bool raw) {
    // Without a host, libstrophe gets null and port 0 and finds the server from the JID's domain.
    // A configured port counts only together with a host; a host without one gets 5222.
    const char* host = m_server.host.empty() ? nullptr : m_server.host.c_str();
    const unsigned short port = host ? (m_server.port ? m_server.port : 5222) : 0;
    const auto start = raw ? &xmpp_connect_raw : &xmpp_connect_client;
    if (start(m_conn, host, port, &Callbacks::connection, this) != XMPP_EOK) {
        // The same steps as for a disconnect event, taken by hand because the start itself failed.
        m_conn_done = true;
        m_pending_failure = Failure::Unreachable;
        m_failure_detail = "no connection could be started to " + m_server.domain;
        on_gone();
    }
}

void Client::start_sign_in() {
    m_phase = Phase::SigningIn;
    open_connection();
    // The resource is a wish: the server may bind another, which on_signed_in() reads back.
    const std::string full = jid() + "/" + m_resource;
    xmpp_conn_set_jid(m_conn, full.c_str());
    xmpp_conn_set_pass(m_conn, m_credentials.password.c_str());
    connect(false);
}

void Client::start_registration() {
    m_phase = Phase::Registering;
    // Left over from an earlier attempt, these would make on_gone() see a success or service()
    // start TLS too early.
    m_registered_now = false;
    m_start_tls = false;
    m_name_tries = 0;
    open_connection();
    // There is no account yet, so the JID is the server's domain alone.
    xmpp_conn_set_jid(m_conn, m_server.domain.c_str());
    connect(true);
}

void Client::on_signed_in() {
    const char* bound = xmpp_conn_get_bound_jid(m_conn);
    m_full_jid = bound ? bound : jid() + "/" + m_resource;
    m_ever_online = true;
    // A later loss starts again with the shortest wait.
    m_backoff = 0;
    // Lets a late ping reply see that its session is over.
    ++m_session;
    m_next_ping = Clock::now() + kPingEvery;
    xmpp_handler_add(m_conn, &Callbacks::stanza, nullptr, nullptr, nullptr, this);
    log_info("xmpp", "signed in to " + m_server.domain + " as " + jid());
    set_status(Status::Online);

    Stanza get = Stanza::element(m_ctx, "iq");
    get.set("type", "get").add(Stanza::element(m_ctx, "query", XMPP_NS_ROSTER));
    // The reply may be null or an error. The presence is sent all the same, because without it the
    // server would not treat this client as available.
    send_iq(std::move(get), "", [this](xmpp_stanza_t* reply) {
        if (reply && attr(reply, "type") == "result") on_roster(child(reply, "query", XMPP_NS_ROSTER), true);
        // The presence goes out once the roster is known, so the friends' presence finds their entries.
        send(Stanza::element(m_ctx, "presence"));
    });
    discover_rooms();
}

// The one place where an ended connection is judged: on purpose, after a registration, for good,
// or to be tried again. The flags and the stored failure must be set before it runs. It changes
// state and queues events but leaves m_conn to service().
void Client::on_gone() {
    const bool was_online = m_status == Status::Online;
    m_full_jid.clear();
    // The replies run here with null. m_conn_done is already set, so a question asked from one of
    // them also gets null at once and cannot wait on a dead connection.
    drop_pending_iqs();
    // Only the presence is dropped. The contacts stay, shown as offline, until the next roster
    // arrives.
    for (auto& [bare, r] : m_roster) r.resources.clear();
    if (was_online) publish_contacts();

    if (m_phase == Phase::Registering) {
        m_phase = Phase::None;
        // This end was asked for by on_registered(). The status is still Connecting and m_wanted
        // still true, which is what service() needs to go on to the sign-in.
        if (m_registered_now) {
            m_register = false;
            m_retry_at = Clock::now();  // the sign-in starts on the next service
            return;
        }
        if (m_tls_refused) fail(Failure::Certificate, "");
        else if (m_pending_failure != Failure::None) fail(m_pending_failure, "");
        else fail(Failure::Unreachable, "");
        return;
    }
    m_phase = Phase::None;
    if (!m_wanted) {
        set_status(Status::Offline);
        return;
    }
    // A known reason ends the attempts, even for a client that was online before. The certificate
    // comes first because a refused handshake can bring other signs of failure with it.
    if (m_tls_refused) return fail(Failure::Certificate, "");
    if (m_no_tls) return fail(Failure::NoEncryption, "");
    if (m_auth_refused) return fail(Failure::SignInRefused, "wrong name or password");
    if (m_pending_failure != Failure::None) return fail(m_pending_failure, "");
    // Only a client that has been online retries. A first sign-in that fails is more likely a
    // wrong setting, so it is reported below.
    if (m_ever_online) {
        const int wait = kBackoffSeconds[std::min<int>(m_backoff, std::size(kBackoffSeconds) - 1)];
        ++m_backoff;
        m_retry_at = Clock::now() + std::chrono::seconds(wait);
        if (was_online) log_warning("xmpp", "the connection to " + m_server.domain + " was lost: trying again");
        set_status(Status::Retrying);
        return;
    }
    fail(Failure::Unreachable, "");
}

// The map entry goes before the connection does, so that client_of() cannot find a freed pointer.
// Call it only between runs of libstrophe, not from one of its callbacks.
void Client::release_connection() {
    if (!m_conn) return;
    {
        std::lock_guard lock(g_mutex);
        g_clients.erase(m_conn);
    }
    xmpp_conn_release(m_conn);
    m_conn = nullptr;
    m_conn_done = false;
    m_socket = -1;
}

void Client::drop_pending_iqs() {
    // The questions are moved out first, since a reply may change m_pending while this loop runs.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [id, p] : pending) p.reply(nullptr);
}

// One step of the client's life: release a finished connection, start one that is due, let
// libstrophe read and write, then look at the timeouts and the ping. Timeouts and retries advance
// only while this is called.
void Client::service(std::uint32_t wait_ms) {
    if (m_conn_done) release_connection();
    auto now = Clock::now();
    // Failed and Offline start nothing. Connecting without a connection is the gap between a
    // registration and its sign-in.
    if (!m_conn && m_wanted && now >= m_retry_at && (m_status == Status::Retrying || m_status == Status::Connecting)) {
        if (m_status == Status::Retrying) set_status(Status::Connecting);
        if (m_register) start_registration();
        else start_sign_in();
    }
    if (m_conn && !m_conn_done) {
        Servicing servicing(this);
        xmpp_run_once(m_ctx, wait_ms);
        if (m_start_tls && !m_conn_done) {
            m_start_tls = false;
            // Zero means the handshake succeeded. XMPP then needs a new stream over the encrypted
            // link, and its features bring on_registration_features() back for the second half.
            if (xmpp_conn_tls_start(m_conn) == 0) {
                xmpp_conn_open_stream_default(m_conn);
            } else {
                // When the certificate was refused, certificate_failure() has already stored a
                // better detail.
                if (!m_tls_refused) {
                    m_pending_failure = Failure::Unreachable;
                    m_failure_detail = "the encrypted link could not be made";
                }
                xmpp_disconnect(m_conn);
            }
        }
    } else if (wait_ms > 0) {
        // Without a connection nothing else would wait, and a loop around poll() would spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    }
    if (m_conn_done) release_connection();

    now = Clock::now();
    // Covers registering as well as signing in, since both run as Connecting. The disconnect may
    // take more than one step, and setting the same reason again does no harm.
    if (m_conn && m_status == Status::Connecting && now - m_attempt_started > kConnectTimeout) {
        m_pending_failure = Failure::Unreachable;
        m_failure_detail = "the server did not answer in time";
        xmpp_disconnect(m_conn);
    }
    // Overdue replies are collected first and called afterwards, because a reply may ask a new
    // question or end the connection, and either changes m_pending.
    std::vector<Reply> late;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.due <= now) {
            late.push_back(std::move(it->second.reply));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& reply : late) reply(nullptr);
    if (m_status == Status::Online && now >= m_next_ping) ping_server();
}

std::vector<ClientEvent> Client::poll(std::uint32_t wait_ms) {
    service(wait_ms);
    // Hands over the queued events in order and leaves an empty queue, so each is delivered once.
    return std::exchange(m_events, {});
}

// Without a usable connection the stanza is dropped silently; m_sent counts only those passed to
// libstrophe.
void Client::send(Stanza stanza) {
    if (!m_conn || m_conn_done) return;
    xmpp_send(m_conn, stanza.get());
    ++m_sent;
}

// One counter serves registration and session alike, so ids do not repeat within a client: "z1",
// "z2" and so on.
std::string Client::next_id() { return "z" + std::to_string(++m_ids); }

// The reply gets the result or error stanza, or null when not signed in, when the time runs out or
// when the connection ends. With no session it is called before this returns, so callers must have
// their state ready first.
void Client::send_iq(Stanza iq, const std::string& to, Reply reply) {
    if (!m_conn || m_conn_done || m_status != Status::Online) {
        reply(nullptr);
        return;
    }
    const std::string id = next_id();
    iq.set("id", id);
    if (!to.empty()) iq.set("to", to);
    m_pending[id] = PendingIq{to, Clock::now() + kIqTimeout, std::move(reply)};
    send(std::move(iq));
}

void Client::ping_server() {
    m_next_ping = Clock::now() + kPingEvery;
    Stanza ping = Stanza::element(m_ctx, "iq");
    ping.set("type", "get").add(Stanza::element(m_ctx, "ping", kNsPing));
    const std::uint64_t session = m_session;
    send_iq(std::move(ping), m_server.domain, [this, session](xmpp_stanza_t* reply) {
        // No answer in time on a session that still stands: the link is dead without having said so.
        if (!reply && session == m_session && m_status == Status::Online && m_conn && !m_conn_done) {
            log_warning("xmpp", "the server did not answer a ping: the connection is taken for lost");
            xmpp_disconnect(m_conn);
        }
    });
}

void Client::break_connection_for_test() {
    // Shuts the socket behind libstrophe's back, so that it meets the end as it would a real loss.
    if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
}

void Client::send_raw_for_test(const std::string& xml) {
    if (m_conn && !m_conn_done) xmpp_send_raw(m_conn, xml.data(), xml.size());
}

// The client does not own its links; they are offered stanzas in the order they were attached, and
// each must detach before the client is destroyed.
void Client::attach(RoomLink* link) { m_links.push_back(link); }

void Client::detach(RoomLink* link) { std::erase(m_links, link); }

// [SECTION] registration

std::string Client::candidate_name() const {
    // Each call after the first try draws new digits: "ann", then perhaps "ann-4821".
    return m_name_tries == 0 ? m_wanted_name : m_wanted_name + "-" + random_digits(4);
}

void Client::on_registration_features(xmpp_stanza_t* features) {
    // Runs twice in a registration: on the plain stream it only asks for TLS, and on the encrypted
    // one it asks for the form. The password is not sent before that.
    if (!xmpp_conn_is_secured(m_conn)) {
        if (!child(features, "starttls", XMPP_NS_TLS)) {
            m_pending_failure = Failure::NoEncryption;
            xmpp_disconnect(m_conn);
            return;
        }
        xmpp_handler_add(m_conn, &Callbacks::tls_answer, XMPP_NS_TLS, nullptr, nullptr, this);
        send(Stanza::element(m_ctx, "starttls", XMPP_NS_TLS));
        return;
    }
    // The stream is encrypted: ask what registering takes. Its answer is matched by id here, since
    // the session's own iq tracking waits for a signed-in session.
    const std::string id = next_id();
    Stanza get = Stanza::element(m_ctx, "iq");
    get.set("type", "get").set("id", id).set("to", m_server.domain).add(Stanza::element(m_ctx, "query", XMPP_NS_REGISTER));
    m_registration_id = id;
    xmpp_id_handler_add(
        m_conn,
        [](xmpp_conn_t* conn, xmpp_stanza_t* reply, void* self) -> int {
            // The handler serves one reply, and returning 0 removes it.
            auto* c = static_cast<Client*>(self);
            if (conn == c->m_conn) c->send_registration(reply);
            return 0;
        },
        id.c_str(), this);
    send(std::move(get));
}

// Called with the server's form, and again with the kept copy after a name conflict. Each call
// picks a name through m_name_tries, so that must be raised before calling again.
void Client::send_registration(xmpp_stanza_t* form) {
    xmpp_stanza_t* query = child(form, "query", XMPP_NS_REGISTER);
    if (attr(form, "type") != "result" || !query) {
        m_pending_failure = Failure::RegistrationRefused;
        m_failure_detail = "the server makes no accounts here (" + condition_of(form) + ")";
        xmpp_disconnect(m_conn);
        return;
    }
    // The form may ask for more, such as a mail address, but only these two are filled in; a form
    // lacking either cannot be answered here.
    if (!xmpp_stanza_get_child_by_name(query, "username") || !xmpp_stanza_get_child_by_name(query, "password")) {
        m_pending_failure = Failure::RegistrationRefused;
        m_failure_detail = "the server asks for more than a name and a password to make an account";
        xmpp_disconnect(m_conn);
        return;
    }
    m_credentials.name = candidate_name();
    const std::string id = next_id();
    Stanza user = Stanza::element(m_ctx, "username");
    user.text(m_credentials.name);
    Stanza pass = Stanza::element(m_ctx, "password");
    pass.text(m_credentials.password);
    Stanza q = Stanza::element(m_ctx, "query", XMPP_NS_REGISTER);
    q.add(std::move(user)).add(std::move(pass));
    Stanza set = Stanza::element(m_ctx, "iq");
    set.set("type", "set").set("id", id).set("to", m_server.domain).add(std::move(q));
    xmpp_id_handler_add(
        m_conn,
        [](xmpp_conn_t* conn, xmpp_stanza_t* reply, void* self) -> int {
            auto* c = static_cast<Client*>(self);
            if (conn == c->m_conn) c->on_registered(reply);
            return 0;
        },
        id.c_str(), this);
    // Remembered to send the same form again with another name.
    if (form != m_registration_form) {
        if (m_registration_form) xmpp_stanza_release(m_registration_form);
        m_registration_form = xmpp_stanza_copy(form);
    }
    send(std::move(set));
}

void Client::on_registered(xmpp_stanza_t* reply) {
    if (attr(reply, "type") == "result") {
        // The account's name is now in m_credentials, digits included. Signing in needs a
        // connection of its own, so this one is closed and on_gone() leads on.
        m_registered_now = true;
        log_info("xmpp", "made the account " + jid());
        m_events.push_back({ClientEvent::Kind::Registered, jid(), "", ""});
        xmpp_disconnect(m_conn);
        return;
    }
    const std::string condition = condition_of(reply);
    if (condition == "conflict") {
        // Tries the next name on the same stream, with no new connection. The fifth conflict ends
        // it.
        if (++m_name_tries < kNameTries) {
            send_registration(m_registration_form);
            return;
        }
        m_pending_failure = Failure::NameTaken;
        m_failure_detail = "every name tried is taken";
    } else if (condition == "resource-constraint" || condition == "policy-violation") {
        m_pending_failure = Failure::RegistrationRefused;
        m_failure_detail = "the server makes no new account from here now: try again later";
    } else if (condition == "not-acceptable" || condition == "bad-request") {
        m_pending_failure = Failure::RegistrationRefused;
        m_failure_detail = "the server does not take that name";
    } else {
        m_pending_failure = Failure::RegistrationRefused;
        m_failure_detail = "the server makes no accounts here (" + condition + ")";
    }
    xmpp_disconnect(m_conn);
}

// [SECTION] stanzas in

void Client::on_iq(xmpp_stanza_t* iq) {
    const std::string type = attr(iq, "type");
    const std::string from = attr(iq, "from");
    if (type == "result" || type == "error") {
        // An unknown id is ignored, for instance an answer that comes after its question timed
        // out.
        auto it = m_pending.find(attr(iq, "id"));
        if (it == m_pending.end()) return;
        // The answer must come from where the question went (the server itself, for none).
        const std::string& to = it->second.to;
        const bool from_ok = to.empty() ? (from.empty() || bare_of(from) == jid() || bare_of(from) == m_server.domain)
                                        : (parse_jid(from) && parse_jid(to) && parse_jid(from)->full() == parse_jid(to)->full());
        // The question stays pending, so the right answer can still come.
        if (!from_ok) {
            log_warning("xmpp", "an answer from " + from + " to a question put to " + (to.empty() ? m_server.domain : to) + " is ignored");
            return;
        }
        // Taken out before the call, because the reply may send new questions or end the session,
        // and must not find itself still pending.
        Reply reply = std::move(it->second.reply);
        m_pending.erase(it);
        reply(iq);
        return;
    }
    if (type != "get" && type != "set") return;
    auto answer = [&](const char* answer_type) {
        Stanza a = Stanza::element(m_ctx, "iq");
        a.set("type", answer_type).set("id", attr(iq, "id"));
        if (!from.empty()) a.set("to", from);
        return a;
    };
    // A roster change counts only from the server itself, which sends no address or this account's
    // own. From anyone else it falls through to the error below.
    if (type == "set" && (from.empty() || bare_of(from) == jid())) {
        if (xmpp_stanza_t* query = child(iq, "query", XMPP_NS_ROSTER)) {
            on_roster(query, false);
            send(answer("result"));
            return;
        }
    }
    if (type == "get" && child(iq, "ping", kNsPing)) {
        send(answer("result"));
        return;
    }
    // XMPP requires an answer to each get or set; without this one the asker would wait until its
    // own timeout.
    Stanza condition = Stanza::element(m_ctx, "service-unavailable", kNsStanzas);
    Stanza error = Stanza::element(m_ctx, "error");
    error.set("type", "cancel").add(std::move(condition));
    send(std::move(answer("error").add(std::move(error))));
}

void Client::on_presence(xmpp_stanza_t* presence) {
    const std::string from = attr(presence, "from");
    auto jid_from = parse_jid(from);
    if (!jid_from) return;
    const std::string bare = jid_from->bare();
    // Rooms come first, since their occupants' presence looks like a contact's:
    // "room@service/nick". A link that returns false must not have attached or detached one, as
    // the loop goes on over m_links.
    for (RoomLink* link : m_links)
        if (link->on_room_presence(presence, *jid_from)) return;
    const std::string type = attr(presence, "type");
    if (type == "subscribe") {
        if (bare == jid()) return;
        auto known = m_roster.find(bare);
        // Someone already allowed to see this account is answered without asking the user again.
        if (known != m_roster.end() && known->second.contact.sees_us) {
            Stanza yes = Stanza::element(m_ctx, "presence");
            yes.set("to", bare).set("type", "subscribed");
            send(std::move(yes));
            return;
        }
        // The set keeps repeats quiet: one event for each asker until the request is accepted,
        // refused or settled by the roster.
        if (m_asks.size() < kMaxContacts && m_asks.insert(bare).second)
            m_events.push_back({ClientEvent::Kind::FriendAsks, bare, "", ""});
        return;
    }
    auto it = m_roster.find(bare);
    if (it == m_roster.end() || jid_from->resource.empty()) return;
    // A contact is online while one resource remains: with "phone" and "desk" present, losing
    // "phone" changes nothing. Other types, such as errors, are left alone.
    if (type == "unavailable") it->second.resources.erase(jid_from->resource);
    else if (type.empty() && it->second.resources.size() < kMaxResources) it->second.resources.insert(jid_from->resource);
    else return;
    publish_contacts();
}

void Client::on_message(xmpp_stanza_t* message) {
    const std::string from = attr(message, "from");
    auto jid_from = parse_jid(from);
    if (!jid_from) return;
    for (RoomLink* link : m_links)
        if (link->on_message(message, *jid_from)) return;
    if (xmpp_stanza_t* x = child(message, "x", kNsConference)) {
        // An invitation (XEP-0249) is taken from the friends on the roster only, to a room of
        // this server's service.
        const std::string bare = jid_from->bare();
        auto room = parse_jid(attr(x, "jid"));
        if (m_roster.find(bare) == m_roster.end() || !room || room->local.empty() || !room->resource.empty() ||
            room->domain != m_rooms_service) {
            log_info("xmpp", "an invitation from " + bare + " is ignored (not a friend, or not a room of this server)");
            return;
        }
        std::string reason = attr(x, "reason");
        // Limits what a sender can put into the event.
        if (reason.size() > 200) reason.resize(200);
        m_events.push_back({ClientEvent::Kind::Invited, bare, room->bare(), reason});
    }
}

// [SECTION] the roster

void Client::on_roster(xmpp_stanza_t* query, bool whole) {
    // With `whole` set the query replaces the roster; otherwise it is a change the server sent,
    // and only the items it names are touched.
    if (!query) return;
    std::map<std::string, Roster> before;
    // The old entries are kept aside because roster items carry no presence: a contact in both
    // keeps its resources.
    if (whole) before = std::exchange(m_roster, {});
    for (xmpp_stanza_t* item = xmpp_stanza_get_children(query); item; item = xmpp_stanza_get_next(item)) {
        if (name_of(item) != "item") continue;
        const std::string bare = bare_of(attr(item, "jid"));
        if (bare.empty() || bare == jid()) continue;
        const std::string subscription = attr(item, "subscription");
        if (subscription == "remove") {
            m_roster.erase(bare);
            continue;
        }
        // A full roster takes no new contacts but still updates those it has.
        if (m_roster.size() >= kMaxContacts && m_roster.find(bare) == m_roster.end()) continue;
        Roster& r = m_roster[bare];
        if (auto kept = before.find(bare); kept != before.end()) r.resources = kept->second.resources;
        r.contact.jid = bare;
        r.contact.name = attr(item, "name").substr(0, 100);
        r.contact.we_see = subscription == "to" || subscription == "both";
        r.contact.sees_us = subscription == "from" || subscription == "both";
        r.contact.asked = attr(item, "ask") == "subscribe";
        // Permission already given, perhaps from another device, settles an open request.
        if (r.contact.sees_us) m_asks.erase(bare);
    }
    publish_contacts();
}

// Works out who is online and queues an event only if the list differs from the last one, so a
// contact's second device causes none. Each change to m_roster or its resources must be followed
// by this call.
void Client::publish_contacts() {
    std::vector<Contact> now;
    for (auto& [bare, r] : m_roster) {
        r.contact.online = !r.resources.empty();
        now.push_back(r.contact);
    }
    if (now == m_contacts) return;
    m_contacts = std::move(now);
    m_events.push_back({ClientEvent::Kind::Contacts, "", "", ""});
}

// Takes a plain address only, with no resource and not one's own, and only while online. True
// means the requests were sent: the entry reaches m_roster when the server reports the change.
bool Client::add_contact(const std::string& text, const std::string& name) {
    auto j = parse_jid(text);
    if (!j || j->local.empty() || !j->resource.empty() || j->bare() == jid() || !online()) return false;
    Stanza item = Stanza::element(m_ctx, "item");
    item.set("jid", j->bare());
    if (!name.empty()) item.set("name", name.substr(0, 100));
    Stanza query = Stanza::element(m_ctx, "query", XMPP_NS_ROSTER);
    query.add(std::move(item));
    Stanza set = Stanza::element(m_ctx, "iq");
    set.set("type", "set").add(std::move(query));
    // The answer itself is not needed, but an iq must have a reply function.
    send_iq(std::move(set), "", [](xmpp_stanza_t*) {});
    Stanza ask = Stanza::element(m_ctx, "presence");
    ask.set("to", j->bare()).set("type", "subscribe");
    send(std::move(ask));
    return true;
}

// The local entry stays until the server reports the item as removed, which on_roster() then
// handles.
bool Client::remove_contact(const std::string& text) {
    const std::string bare = bare_of(text);
    if (bare.empty() || !online()) return false;
    Stanza item = Stanza::element(m_ctx, "item");
    item.set("jid", bare).set("subscription", "remove");
    Stanza query = Stanza::element(m_ctx, "query", XMPP_NS_ROSTER);
    query.add(std::move(item));
    Stanza set = Stanza::element(m_ctx, "iq");
    set.set("type", "set").add(std::move(query));
    send_iq(std::move(set), "", [](xmpp_stanza_t*) {});
    return true;
}

void Client::accept_contact(const std::string& text) {
    const std::string bare = bare_of(text);
    // Works only on an open request, so a second call does nothing.
    if (!m_asks.erase(bare)) return;
    Stanza yes = Stanza::element(m_ctx, "presence");
    yes.set("to", bare).set("type", "subscribed");
    send(std::move(yes));
    auto it = m_roster.find(bare);
    // Asks back, so that both sides see each other, unless this account already sees them.
    if (it == m_roster.end() || !it->second.contact.we_see) add_contact(bare);
}

void Client::refuse_contact(const std::string& text) {
    const std::string bare = bare_of(text);
    // The request is forgotten, so the same person can ask again and cause a new event.
    if (!m_asks.erase(bare)) return;
    Stanza no = Stanza::element(m_ctx, "presence");
    no.set("to", bare).set("type", "unsubscribed");
    send(std::move(no));
}

// [SECTION] the rooms' service

void Client::discover_rooms() {
    // A configured service is taken as it is, without asking the server.
    if (!m_server.rooms_service.empty()) {
        m_rooms_service = bare_of(m_server.rooms_service);
        return;
    }
    // A service found in an earlier session is kept across reconnects.
    if (!m_rooms_service.empty()) return;
    Stanza get = Stanza::element(m_ctx, "iq");
    get.set("type", "get").add(Stanza::element(m_ctx, "query", XMPP_NS_DISCO_ITEMS));
    // Finding the rooms takes two rounds: the server lists its services, then each is asked what
    // it is. The first to answer as a text conference is taken.
    send_iq(std::move(get), m_server.domain, [this](xmpp_stanza_t* reply) {
        xmpp_stanza_t* query = child(reply, "query", XMPP_NS_DISCO_ITEMS);
        std::vector<std::string> items;
        for (xmpp_stanza_t* item = query ? xmpp_stanza_get_children(query) : nullptr; item && items.size() < 20;
             item = xmpp_stanza_get_next(item)) {
            auto j = parse_jid(attr(item, "jid"));
            // Only bare domains can be services here; items naming an account or a resource are
            // passed over.
            if (name_of(item) == "item" && j && j->local.empty() && j->resource.empty()) items.push_back(j->domain);
        }
        // Shared by all the replies below and set to the full count before the first question,
        // since send_iq() may reply at once.
        auto left = std::make_shared<std::size_t>(items.size());
        if (items.empty()) m_rooms_missing = true;
        for (const std::string& service : items) {
            Stanza info = Stanza::element(m_ctx, "iq");
            info.set("type", "get").add(Stanza::element(m_ctx, "query", XMPP_NS_DISCO_INFO));
            send_iq(std::move(info), service, [this, service, left](xmpp_stanza_t* answer) {
                xmpp_stanza_t* q = child(answer, "query", XMPP_NS_DISCO_INFO);
                for (xmpp_stanza_t* i = q ? xmpp_stanza_get_children(q) : nullptr; i; i = xmpp_stanza_get_next(i))
                    if (name_of(i) == "identity" && attr(i, "category") == "conference" && attr(i, "type") == "text" &&
                        m_rooms_service.empty()) {
                        m_rooms_service = service;
                        log_info("xmpp", "rooms are on " + service);
                    }
                // Null replies count too, so a silent service cannot hold up the verdict: the last
                // reply decides that there are no rooms.
                if (--*left == 0 && m_rooms_service.empty()) m_rooms_missing = true;
            });
        }
    });
}

// [SECTION] texts

std::string Client::failure_text() const {
    // N_ only marks the texts for translation and tr() looks them up at the end. The server's name
    // is filled in after that, so a translation can put it where its grammar needs it.
    const char* what = nullptr;
    switch (m_failure) {
        case Failure::None: return "";
        case Failure::Unreachable: what = N_("the server {server} cannot be reached"); break;
        case Failure::NoEncryption: what = N_("the server {server} offers no encryption"); break;
        case Failure::Certificate: what = N_("the certificate of {server} does not check"); break;
        case Failure::SignInRefused: what = N_("the server {server} refused the sign-in"); break;
        case Failure::RegistrationRefused: what = N_("the server {server} makes no account"); break;
        case Failure::NameTaken: what = N_("the names tried are taken on {server}"); break;
    }
    const std::string text = format(tr(what), {{"server", m_server.domain}});
    return m_failure_detail.empty() ? text : text + " (" + m_failure_detail + ")";
}

// These words go into the Status events. The switch has no default, so a compiler can warn when a
// new status lacks its word.
const char* status_name(Status status) {
    switch (status) {
        case Status::Offline: return "offline";
        case Status::Connecting: return "connecting";
        case Status::Online: return "online";
        case Status::Retrying: return "retrying";
        case Status::Failed: return "failed";
    }
    return "?";
}

}  // namespace engine::net::xmpp
