// Sections: making and ending links, the steps of a host and of a join, the room's presence,
// messages in, sending.
#include "engine/net/xmpp/room_link.hpp"

#include <strophe.h>

#include <charconv>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/net/xmpp/base64.hpp"
#include "engine/net/xmpp/stanza.hpp"

namespace engine::net::xmpp {

using detail::attr;
using detail::child;
using detail::name_of;
using detail::Stanza;
using detail::text_of;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kNsMuc = "http://jabber.org/protocol/muc";
constexpr const char* kNsMucUser = "http://jabber.org/protocol/muc#user";
constexpr const char* kNsMucAdmin = "http://jabber.org/protocol/muc#admin";
constexpr const char* kNsMucOwner = "http://jabber.org/protocol/muc#owner";
constexpr const char* kNsData = "jabber:x:data";
constexpr const char* kNsConference = "jabber:x:conference";
constexpr const char* kNsHints = "urn:xmpp:hints";
// Also the peer id in the events of a join, which has no other peer than the host.
constexpr PeerId kHostPeer = 1;
constexpr auto kAskAgain = std::chrono::seconds(1);
constexpr auto kKnockAgain = std::chrono::seconds(3);

// Capitals are refused, not folded: on_room_presence compares addresses as plain strings, and a
// server answers with the lower-case form of a local part, so a name with capitals would no longer
// match m_room.
bool valid_room_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// A missing code reads as 0, which is why send_link can leave a zero out. The whole text must be a
// number that fits 32 bits: "4278190082" gives kRoomFull, while "12x" (stops early) and
// "4294967296" (out of range) give nothing, and on_message then drops the message.
std::optional<std::uint32_t> parse_code(const std::string& text) {
    if (text.empty()) return 0u;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The status codes of a room presence's muc#user element.
std::set<std::string> status_codes(xmpp_stanza_t* x) {
    std::set<std::string> codes;
    for (xmpp_stanza_t* c = x ? xmpp_stanza_get_children(x) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (name_of(c) == "status") codes.insert(attr(c, "code"));
    return codes;
}

// The first child of the error element that is a tag other than "text" names the condition; "text"
// is only the wording for people. Without an error element the general "undefined-condition" is
// returned, so callers can put the result into a message as it is.
std::string stanza_condition(xmpp_stanza_t* stanza) {
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(stanza, "error");
    for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (xmpp_stanza_is_tag(c) && name_of(c) != "text") return name_of(c);
    return "undefined-condition";
}

Stanza field(xmpp_ctx_t* ctx, const char* var, const std::string& value, const char* type = nullptr) {
    Stanza f = Stanza::element(ctx, "field");
    f.set("var", var);
    if (type) f.set("type", type);
    Stanza v = Stanza::element(ctx, "value");
    v.text(value);
    f.add(std::move(v));
    return f;
}

// The size of the stanza as XML, markup included, for the traffic counters. libstrophe allocates
// the buffer, so it goes back through xmpp_free with the stanza's own context. A stanza that does
// not render counts as 0.
std::size_t text_size(xmpp_stanza_t* s) {
    char* buffer = nullptr;
    std::size_t length = 0;
    if (xmpp_stanza_to_text(s, &buffer, &length) != XMPP_EOK) return 0;
    xmpp_free(xmpp_stanza_get_context(s), buffer);
    return length;
}

}  // namespace

// [SECTION] making and ending links

RoomLink::RoomLink(Client& client, std::string name, bool is_host)
    : m_client(client), m_name(std::move(name)), m_is_host(is_host) {
    // From here the client holds a pointer to this link, until the destructor's detach.
    m_client.attach(this);
}

// Only checks the name and builds the link. Nothing is sent here: the link starts in Waiting, and
// tick(), run from poll(), enters the room once the client is online and knows its rooms service.
std::unique_ptr<RoomLink> RoomLink::host(Client& client, const std::string& name, std::size_t max_peers, std::string* error) {
    if (!valid_room_name(name)) {
        if (error) *error = "a room's name is 1 to 64 small letters, digits and '-'";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<RoomLink> link(new RoomLink(client, name, true));
    link->m_max_peers = max_peers;
    return link;
}

std::unique_ptr<RoomLink> RoomLink::join(Client& client, const std::string& name, std::string* error, std::uint32_t timeout_ms) {
    if (!valid_room_name(name)) {
        if (error) *error = "a room's name is 1 to 64 small letters, digits and '-'";
        return nullptr;
    }
    std::unique_ptr<RoomLink> link(new RoomLink(client, name, false));
    link->m_host_peer = kHostPeer;
    // The time runs from this call, so waiting for the client to sign in uses it up too. tick()
    // checks it in each stage before Open.
    link->m_deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    return link;
}

// A host closes its room for everyone; a joined link says bye, if it was connected, and leaves the
// room. Both need the client, so this comes before detach.
RoomLink::~RoomLink() {
    if (m_stage != Stage::Ended) {
        if (m_is_host) {
            close();
        } else {
            if (m_stage == Stage::Open) send_link(m_host_real, "bye", "", Channel::Reliable, 0);
            leave_room();
        }
    }
    *m_alive = false;
    m_client.detach(this);
}

// The peers are told over the direct link first, then the room is destroyed on the server. No
// Disconnected events are queued for them, as the caller asked for the end. A second call does
// nothing.
void RoomLink::close() {
    if (!m_is_host || m_stage == Stage::Ended) return;
    for (const auto& [id, peer] : m_peers) send_link(peer.real, "bye", "", Channel::Reliable, 0);
    m_peers.clear();
    // The destroy request is sent only when this link has started entering the room in the session
    // that is still running. In Waiting there is no room of this link's to destroy.
    if (m_session == m_client.session() && m_client.online() && m_stage != Stage::Waiting) {
        Stanza reason = Stanza::element(m_client.ctx(), "reason");
        reason.text("closed by its host");
        Stanza destroy = Stanza::element(m_client.ctx(), "destroy");
        destroy.add(std::move(reason));
        Stanza query = Stanza::element(m_client.ctx(), "query", kNsMucOwner);
        query.add(std::move(destroy));
        Stanza iq = Stanza::element(m_client.ctx(), "iq");
        iq.set("type", "set").add(std::move(query));
        m_client.send_iq(std::move(iq), m_room, [](xmpp_stanza_t*) {});
        log_info("xmpp", "room " + m_room + " closed");
    }
    m_in_room = false;
    m_stage = Stage::Ended;
}

// [SECTION] the steps of a host and of a join

void RoomLink::tick() {
    // Handles, in this order, a lost session, a join out of time, the start once the service is
    // known, and the repeated questions. Each of the first three returns, so one call takes at
    // most one of these steps.
    if (m_stage == Stage::Ended) return;
    const auto now = Clock::now();
    if (m_session != 0 && (m_client.session() != m_session || !m_client.online())) {
        // The session this link stood on is gone, and the room with it.
        m_session = 0;
        // Cleared before end_join, so that leave_room does not send a farewell for a room of the
        // old session.
        m_in_room = false;
        if (m_is_host) {
            // m_members is kept here: when the room is made again, configure() grants those
            // accounts their membership anew, and they can return without being counted twice.
            lose_all();
            m_stage = Stage::Waiting;
        } else {
            end_join(0, engine::tr("the connection to the server was lost"));
            return;
        }
    }
    // The stage reached tells what went wrong: Asking means no usable room answered (kNoRoom); any
    // later stage, or Waiting, gives kNoAnswer. With 20000 ms, a host that comes back after 12
    // seconds is still found, since the question is repeated each second.
    if (!m_is_host && m_stage != Stage::Open && now >= m_deadline) {
        if (m_stage == Stage::Asking) end_join(kNoRoom, engine::tr("no room by that code is open on the server"));
        else end_join(kNoAnswer, m_stage == Stage::Waiting ? engine::tr("the server was not reached") : engine::tr("the room's host did not answer"));
        return;
    }
    if (m_stage == Stage::Waiting) {
        // Waiting longer would not help here, so both kinds of link end. Only the join gets a
        // Disconnected event; the host's owner learns of it from failed() and error().
        if (m_client.no_rooms_service()) {
            m_failed = true;
            m_error = engine::tr("the server offers no rooms");
            if (!m_is_host) end_join(kNoRoom, m_error);
            else m_stage = Stage::Ended;
            return;
        }
        if (!m_client.online() || m_client.rooms_service().empty()) return;
        // Ties the link to this session. Presence, messages and farewells are checked against this
        // number, so nothing from an earlier connection is acted on.
        m_session = m_client.session();
        m_room = m_name + "@" + m_client.rooms_service();
        m_nick = m_client.m_credentials.name;
        begin();
        return;
    }
    // ask_room and knock both set m_next_try anew, so this paces them. The other stages have no
    // repeats and fall through.
    if (now < m_next_try) return;
    if (m_stage == Stage::Asking) ask_room();
    else if (m_stage == Stage::Knocking) knock();
}

void RoomLink::begin() {
    if (m_is_host) enter();
    else ask_room();
}

// Shared by host and join: the presence sent to room/nick is the request to enter, and
// on_room_presence handles the answer. The stage is set before sending because an error is only
// taken as the answer while Entering.
void RoomLink::enter() {
    m_stage = m_is_host ? Stage::Entering : Stage::Entering;
    Stanza history = Stanza::element(m_client.ctx(), "history");
    // Asks the room for no earlier messages, as the link does not use the room's chat.
    history.set("maxstanzas", "0");
    Stanza x = Stanza::element(m_client.ctx(), "x", kNsMuc);
    x.add(std::move(history));
    Stanza presence = Stanza::element(m_client.ctx(), "presence");
    presence.set("to", m_room + "/" + m_nick).add(std::move(x));
    m_client.send(std::move(presence));
}

// The host's second step, after its own presence came back. The form makes the room members-only
// and shows real addresses to everyone in it. Both sides need the addresses: the host knows its
// peers by them, and a join recognises the host by them. The description carries the host's
// account, which ask_room reads. The host takes a place too, so 7 peers make maxusers 8.
void RoomLink::configure() {
    m_stage = Stage::Configuring;
    xmpp_ctx_t* ctx = m_client.ctx();
    Stanza form = Stanza::element(ctx, "x", kNsData);
    form.set("type", "submit");
    form.add(field(ctx, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig", "hidden"))
        .add(field(ctx, "muc#roomconfig_membersonly", "1"))
        .add(field(ctx, "muc#roomconfig_whois", "anyone"))
        .add(field(ctx, "muc#roomconfig_persistentroom", "0"))
        .add(field(ctx, "muc#roomconfig_publicroom", "0"))
        .add(field(ctx, "muc#roomconfig_allowinvites", "0"))
        .add(field(ctx, "muc#roomconfig_changesubject", "0"))
        .add(field(ctx, "muc#roomconfig_maxusers", std::to_string(m_max_peers + 1)))
        .add(field(ctx, "muc#roomconfig_roomdesc", m_client.jid()));
    Stanza query = Stanza::element(ctx, "query", kNsMucOwner);
    query.add(std::move(form));
    Stanza iq = Stanza::element(ctx, "iq");
    iq.set("type", "set").add(std::move(query));
    // The answer may come after the link is destroyed. The weak pointer expires with m_alive, so
    // the callback must test it before it touches this.
    std::weak_ptr<bool> alive = m_alive;
    m_client.send_iq(std::move(iq), m_room, [this, alive](xmpp_stanza_t* reply) {
        // An answer that arrives after the link has moved on, for instance back to Waiting, must
        // not open or end it.
        if (alive.expired() || m_stage != Stage::Configuring) return;
        if (!reply || attr(reply, "type") != "result") {
            m_failed = true;
            m_error = engine::format(engine::tr("the room {room} could not be made ({why})"),
                                     {{"room", m_room}, {"why", reply ? stanza_condition(reply) : engine::tr("no answer")}});
            log_warning("xmpp", m_error);
            // Must come while the link still counts as in the room, so that the server sees it
            // leave.
            leave_room();
            m_stage = Stage::Ended;
            return;
        }
        // Runs after the last grant is answered. Its argument is ignored: an account that could
        // not be made a member again does not keep the room from opening.
        auto open_now = [this, alive](bool) {
            if (alive.expired() || m_stage != Stage::Configuring) return;
            m_stage = Stage::Open;
            log_info("xmpp", "room " + m_room + " is open");
        };
        // A room made again (after the server or this account came back) takes its members back.
        if (m_members.empty()) open_now(true);
        else grant(std::vector<std::string>(m_members.begin(), m_members.end()), open_now);
    });
}

void RoomLink::grant(const std::vector<std::string>& accounts, std::function<void(bool)> done) {
    // One question per account: a service may take only the first item of a question.
    xmpp_ctx_t* ctx = m_client.ctx();
    // The counters are shared by all the callbacks, because the answers arrive after this method
    // has returned. With three accounts, left goes 3, 2, 1, 0, and done runs once, on the last
    // answer, with true only if all three succeeded. An empty list sends nothing and never calls
    // done, so configure() checks for that first.
    auto left = std::make_shared<std::size_t>(accounts.size());
    auto all_ok = std::make_shared<bool>(true);
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    std::weak_ptr<bool> alive = m_alive;
    for (const std::string& account : accounts) {
        Stanza item = Stanza::element(ctx, "item");
        item.set("affiliation", "member").set("jid", account);
        Stanza query = Stanza::element(ctx, "query", kNsMucAdmin);
        query.add(std::move(item));
        Stanza iq = Stanza::element(ctx, "iq");
        iq.set("type", "set").add(std::move(query));
        m_client.send_iq(std::move(iq), m_room, [alive, left, all_ok, finish](xmpp_stanza_t* reply) {
            if (!reply || attr(reply, "type") != "result") *all_ok = false;
            if (--*left == 0 && !alive.expired()) (*finish)(*all_ok);
        });
    }
}

// Asks for the room's disco information and looks there for the host's account. An error or no
// answer changes nothing: the stage stays Asking, and tick() asks again after kAskAgain until the
// deadline.
void RoomLink::ask_room() {
    m_stage = Stage::Asking;
    m_next_try = Clock::now() + kAskAgain;
    Stanza iq = Stanza::element(m_client.ctx(), "iq");
    iq.set("type", "get").add(Stanza::element(m_client.ctx(), "query", XMPP_NS_DISCO_INFO));
    std::weak_ptr<bool> alive = m_alive;
    m_client.send_iq(std::move(iq), m_room, [this, alive](xmpp_stanza_t* reply) {
        if (alive.expired() || m_stage != Stage::Asking || !reply || attr(reply, "type") != "result") return;  // asked again later
        xmpp_stanza_t* query = child(reply, "query", XMPP_NS_DISCO_INFO);
        xmpp_stanza_t* form = query ? child(query, "x", kNsData) : nullptr;
        std::string description;
        for (xmpp_stanza_t* f = form ? xmpp_stanza_get_children(form) : nullptr; f; f = xmpp_stanza_get_next(f))
            if (name_of(f) == "field" && attr(f, "var") == "muc#roominfo_description")
                description = text_of(xmpp_stanza_get_child_by_name(f, "value"));
        // The description must be a bare account address. One without a local part, or with a
        // resource, is not taken for a host, and the link stays in Asking until its time is up.
        auto host = parse_jid(description);
        if (!host || host->local.empty() || !host->resource.empty()) {
            log_info("xmpp", "the room " + m_room + " names no host: not a room of this kind");
            return;
        }
        // From here on this account decides whom the join believes: admit and refuse are taken
        // only from it, and only its presence as owner can become m_host_real.
        m_host_account = host->bare();
        knock();
    });
}

// Goes to the bare account, since the host's full address is not known before its presence is seen
// inside the room. Repeated every kKnockAgain until an answer or the deadline.
void RoomLink::knock() {
    m_stage = Stage::Knocking;
    m_next_try = Clock::now() + kKnockAgain;
    send_link(m_host_account, "knock", "", Channel::Reliable, 0);
}

// The answer goes to the full address, so that only the device that knocked gets it; a sender
// without a resource is ignored.
void RoomLink::on_knock(const Jid& from) {
    if (m_stage != Stage::Open || from.local.empty() || from.resource.empty()) return;
    const std::string account = from.bare();
    const std::string to = from.full();
    // Accounts let in or invited earlier are admitted without a new grant and without a check of
    // the limit, as they are already counted in m_members.
    if (m_members.count(account)) {
        send_link(to, "admit", "", Channel::Reliable, 0);
        return;
    }
    if (m_members.size() >= m_max_peers) {
        log_info("xmpp", account + " knocked at the full room " + m_room);
        send_link(to, "refuse", "", Channel::Reliable, kRoomFull);
        return;
    }
    // Entered before the server answers, so that the place is taken at once: with m_max_peers 1, a
    // second account knocking meanwhile finds the room full. A failed grant gives the place back.
    m_members.insert(account);
    std::weak_ptr<bool> alive = m_alive;
    grant({account}, [this, alive, account, to](bool ok) {
        if (alive.expired() || m_stage != Stage::Open) return;
        if (!ok) {
            m_members.erase(account);
            send_link(to, "refuse", "", Channel::Reliable, kNotAdmitted);
            return;
        }
        // Sent only after the grant succeeded, because the room is members-only and would turn the
        // peer away if it entered sooner.
        send_link(to, "admit", "", Channel::Reliable, 0);
    });
}

// True means the request is on its way, not that the contact was invited: the invitation is sent
// only once the server confirms the membership. This account itself cannot be invited.
bool RoomLink::invite(const std::string& contact) {
    auto j = parse_jid(contact);
    if (!m_is_host || m_stage != Stage::Open || !j || j->local.empty() || j->bare() == m_client.jid()) return false;
    const std::string account = j->bare();
    m_members.insert(account);
    std::weak_ptr<bool> alive = m_alive;
    grant({account}, [this, alive, account](bool ok) {
        if (alive.expired() || !ok) return;
        Stanza x = Stanza::element(m_client.ctx(), "x", kNsConference);
        x.set("jid", m_room).set("reason", m_name);
        Stanza message = Stanza::element(m_client.ctx(), "message");
        message.set("to", account).add(std::move(x));
        m_client.send(std::move(message));
    });
    return true;
}

// The events are queued before the map is cleared, since the ids come from it. Membership is
// untouched.
void RoomLink::lose_all() {
    for (const auto& [id, peer] : m_peers) {
        Event e;
        e.kind = Event::Kind::Disconnected;
        e.peer = id;
        m_events.push_back(std::move(e));
    }
    m_peers.clear();
}

// The one way a join ends, and only the first reason counts. m_failed is set only if the link
// never opened, so refusal() stays empty for a link that was connected and then lost. The
// Disconnected is queued even when no Connected came before it.
void RoomLink::end_join(std::uint32_t code, const std::string& why) {
    if (m_stage == Stage::Ended) return;
    if (m_stage != Stage::Open) m_failed = true;
    m_error = why;
    log_info("xmpp", "room " + m_name + ": " + why);
    Event e;
    e.kind = Event::Kind::Disconnected;
    e.peer = kHostPeer;
    e.code = code;
    m_events.push_back(std::move(e));
    // Must precede the change to Ended: leave_room looks at the stage to tell whether an entry is
    // still under way.
    leave_room();
    m_stage = Stage::Ended;
}

void RoomLink::leave_room() {
    // Entering counts as well, since the request to enter has been sent and the server may already
    // have let this account in.
    if (!m_in_room && m_stage != Stage::Entering) return;
    m_in_room = false;
    if (m_session != m_client.session() || !m_client.online()) return;
    Stanza presence = Stanza::element(m_client.ctx(), "presence");
    presence.set("to", m_room + "/" + m_nick).set("type", "unavailable");
    m_client.send(std::move(presence));
}

// [SECTION] the room's presence

bool RoomLink::on_room_presence(xmpp_stanza_t* presence, const Jid& from) {
    // False leaves the presence to others; true means it was for this room, even when nothing was
    // done with it.
    if (m_stage == Stage::Ended || from.bare() != m_room) return false;
    if (m_session != m_client.session()) return true;
    const std::string type = attr(presence, "type");
    if (type == "error") {
        // Only an error for this link's own nick while it is entering is the answer to enter().
        if (m_stage != Stage::Entering || from.resource != m_nick) return true;
        const std::string condition = stanza_condition(presence);
        // A host refused entry does not try again under the same name; it ends with the reason in
        // error().
        if (m_is_host) {
            m_failed = true;
            m_error = engine::format(engine::tr("the room {room} is another's ({why})"), {{"room", m_room}, {"why", condition}});
            log_warning("xmpp", m_error);
            m_stage = Stage::Ended;
        } else {
            end_join(kNotAdmitted, engine::format(engine::tr("the room did not let this account in ({why})"), {{"why", condition}}));
        }
        return true;
    }
    xmpp_stanza_t* x = child(presence, "x", kNsMucUser);
    xmpp_stanza_t* item = x ? xmpp_stanza_get_child_by_name(x, "item") : nullptr;
    const std::set<std::string> codes = status_codes(x);
    // Status 110 is how the chat service marks a presence as the receiver's own; the nick is the
    // second sign.
    const bool self = codes.count("110") || from.resource == m_nick;
    const bool gone = type == "unavailable";
    auto real = parse_jid(attr(item, "jid"));

    if (self) {
        if (gone) {
            // Sent out of the room (closed, or this account's membership taken away).
            m_in_room = false;
            // The peers are gone with the room. Setting m_session to 0 keeps tick() from taking
            // this for a lost connection, and Waiting makes it enter and configure the room again
            // in the current session.
            if (m_is_host) {
                lose_all();
                m_stage = Stage::Waiting;
                m_session = 0;
            } else if (m_stage == Stage::Open || m_stage == Stage::Entering) {
                // A destroy element tells a room that was closed from a membership that was taken
                // away.
                end_join(child(x, "destroy", kNsMucUser) ? kRoomClosed : kNotAdmitted, engine::tr("this account is out of the room"));
            }
            return true;
        }
        // Later presences of this link itself, for instance after a change in the room, must not
        // start the configuration again.
        if (m_stage != Stage::Entering) return true;
        m_in_room = true;
        if (m_is_host) {
            configure();
            return true;
        }
    } else if (m_is_host) {
        if (!real || real->resource.empty()) return true;  // a room whose members' addresses cannot be seen is not this room
        // Peers are told apart by full address, so two devices of one account are two peers.
        const std::string full = real->full();
        const PeerId known = peer_of_real(full);
        if (gone) {
            if (!known) return true;
            m_peers.erase(known);
            Event e;
            e.kind = Event::Kind::Disconnected;
            e.peer = known;
            m_events.push_back(std::move(e));
            return true;
        }
        const std::string affiliation = attr(item, "affiliation");
        // A repeated presence of a known peer must not connect it twice, and only accounts with
        // membership become peers.
        if (known || m_stage != Stage::Open || !(affiliation == "member" || affiliation == "admin")) return true;
        // The counter is never set back, so an id is not used again: a peer 3 that leaves and
        // returns becomes peer 4, and late calls for 3 find nobody.
        const PeerId id = m_next_peer++;
        m_peers[id] = Peer{full, from.resource};
        Event e;
        e.kind = Event::Kind::Connected;
        e.peer = id;
        m_events.push_back(std::move(e));
        return true;
    } else {
        // The host, as the room shows it: its own account, as owner.
        if (!real || real->bare() != m_host_account || attr(item, "affiliation") != "owner") return true;
        if (gone) {
            // Only the device this link talks to matters; another device of the host's account may
            // leave freely.
            if (real->full() == m_host_real && m_stage == Stage::Open) end_join(0, engine::tr("the host left the room"));
            return true;
        }
        // The first device of the host that is seen is kept, and data goes to and is taken from
        // that address alone.
        if (m_host_real.empty()) m_host_real = real->full();
    }
    // Two things are needed, this link's own entry and the host's address, and their presences may
    // come in either order. Both paths above lead here, so whichever comes last opens the link.
    if (!m_is_host && m_stage == Stage::Entering && m_in_room && !m_host_real.empty()) {
        m_stage = Stage::Open;
        Event e;
        e.kind = Event::Kind::Connected;
        e.peer = kHostPeer;
        m_events.push_back(std::move(e));
    }
    return true;
}

// [SECTION] messages in

bool RoomLink::on_message(xmpp_stanza_t* message, const Jid& from) {
    xmpp_stanza_t* link = child(message, "link", kLinkNamespace);
    // A link that ended leaves what comes to the one that may have followed it for the same room.
    if (!link || attr(link, "room") != m_name || m_stage == Stage::Ended) return false;
    // Bounced messages and those from another session are taken but not acted on, so no one else
    // handles them.
    if (m_session != m_client.session() || attr(message, "type") == "error") return true;
    const std::string kind = attr(link, "kind");
    const std::string c = attr(link, "c");
    auto code = parse_code(attr(link, "code"));
    if (!code || !(c.empty() || c == "r" || c == "u")) {
        log_warning("xmpp", "a link message from " + from.full() + " does not read: dropped");
        return true;
    }
    const Channel channel = c == "u" ? Channel::Unreliable : Channel::Reliable;

    if (m_is_host) {
        // Comes before the peer lookup, as one who knocks is not in the room yet.
        if (kind == "knock") {
            on_knock(from);
            return true;
        }
        const PeerId peer = peer_of_real(from.full());
        if (!peer) {
            log_info("xmpp", "a link message from " + from.full() + ", who is not in the room " + m_room + ", is dropped");
            return true;
        }
        if (kind == "bye") {
            // Removed at once, so that the unavailable presence that follows finds no peer and
            // queues no second Disconnected.
            m_peers.erase(peer);
            Event e;
            e.kind = Event::Kind::Disconnected;
            e.peer = peer;
            e.code = *code;
            m_events.push_back(std::move(e));
            return true;
        }
        if (kind != "data") return true;
        const std::string text = text_of(link);
        // The decoder is given the size limit, so a message that is too large ends here like one
        // that is malformed.
        auto bytes = base64_decode(text, kMaxMessage);
        if (!bytes) {
            log_warning("xmpp", "a link message from " + from.full() + " does not decode (" + std::to_string(text.size()) + " characters): dropped");
            return true;
        }
        // Counted only once decoded, so dropped messages do not show in the total.
        m_bytes_received += text_size(message);
        Event e;
        e.kind = Event::Kind::Received;
        e.peer = peer;
        e.channel = channel;
        e.data = std::move(*bytes);
        m_events.push_back(std::move(e));
        return true;
    }

    if (kind == "admit" || kind == "refuse") {
        // Compared by bare account, because the host's full address is still unknown. Knocks are
        // repeated, so a second admit may arrive after the first has moved the link on; the stage
        // check ignores it.
        if (from.bare() != m_host_account || m_stage != Stage::Knocking) return true;
        // Of the host's codes only kRoomFull is passed on; any other refusal is reported as
        // kNotAdmitted.
        if (kind == "admit") enter();
        else end_join(*code == kRoomFull ? kRoomFull : kNotAdmitted, *code == kRoomFull ? engine::tr("the room is full") : engine::tr("the host did not let this account in"));
        return true;
    }
    // Once open, the sender must be the very device seen in the room, not just the same account.
    if (m_stage != Stage::Open || from.full() != m_host_real) {
        log_info("xmpp", "a link message from " + from.full() + ", who is not the room's host, is dropped");
        return true;
    }
    if (kind == "bye") {
        end_join(*code, engine::tr("the host let this device go"));
        return true;
    }
    if (kind != "data") return true;
    const std::string text = text_of(link);
    auto bytes = base64_decode(text, kMaxMessage);
    if (!bytes) {
        log_warning("xmpp", "a link message from the host does not decode (" + std::to_string(text.size()) + " characters): dropped");
        return true;
    }
    m_bytes_received += text_size(message);
    Event e;
    e.kind = Event::Kind::Received;
    e.peer = kHostPeer;
    e.channel = channel;
    e.data = std::move(*bytes);
    m_events.push_back(std::move(e));
    return true;
}

// [SECTION] sending

void RoomLink::send_link(const std::string& to, const char* kind, const std::string& payload, Channel channel, std::uint32_t code) {
    // Dropped without a word when there is no address or no connection; callers get no result.
    if (to.empty() || !m_client.online()) return;
    xmpp_ctx_t* ctx = m_client.ctx();
    Stanza link = Stanza::element(ctx, "link", kLinkNamespace);
    link.set("room", m_name).set("kind", kind);
    // Only what differs from the default is written: on_message reads a missing c as reliable and
    // a missing code as 0.
    if (channel == Channel::Unreliable) link.set("c", "u");
    if (code) link.set("code", std::to_string(code));
    if (!payload.empty()) link.text(payload);
    Stanza message = Stanza::element(ctx, "message");
    message.set("type", "headline").set("to", to).add(std::move(link));
    // Neither archived nor copied to the account's other devices (XEP-0334).
    message.add(Stanza::element(ctx, "no-store", kNsHints)).add(Stanza::element(ctx, "no-copy", kNsHints));
    // Must be measured before the message is moved away below. Knocks, admits and byes have no
    // payload and are not counted, as on the receiving side.
    if (!payload.empty()) m_bytes_sent += text_size(message.get());
    m_client.send(std::move(message));
}

bool RoomLink::send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) {
    // The limit applies to the bytes before encoding, the same measure the receiver's decoder is
    // given; 300 bytes travel as 400 characters.
    if (data.size() > kMaxMessage || m_stage != Stage::Open) return false;
    std::string to;
    if (m_is_host) {
        auto it = m_peers.find(peer);
        if (it == m_peers.end()) return false;
        to = it->second.real;
    } else {
        if (peer != kHostPeer) return false;
        to = m_host_real;
    }
    // True afterwards means the message was handed on, not that it arrived.
    send_link(to, "data", base64_encode(data), channel, 0);
    return true;
}

void RoomLink::disconnect(PeerId peer, Leave, std::uint32_t code) {
    // Messages between two addresses keep their order, so a graceful leave and one at once are the same here.
    if (m_is_host) {
        auto it = m_peers.find(peer);
        if (it == m_peers.end()) return;
        send_link(it->second.real, "bye", "", Channel::Reliable, code);
        // The peer is forgotten without waiting for it to go, and its Disconnected carries no
        // code; the code is only for the other side.
        m_peers.erase(it);
        Event e;
        e.kind = Event::Kind::Disconnected;
        e.peer = peer;
        m_events.push_back(std::move(e));
        return;
    }
    if (peer != kHostPeer || m_stage == Stage::Ended) return;
    // The bye has to come before end_join, which leaves the room and ends the link.
    if (m_stage == Stage::Open) send_link(m_host_real, "bye", "", Channel::Reliable, code);
    end_join(0, engine::tr("this device left the room"));
}

// Traffic is handled first, so an answer that has just come in is seen before tick() judges the
// deadline. Handing out the events empties the queue, so each one is returned once.
std::vector<Event> RoomLink::poll(std::uint32_t wait_ms) {
    m_client.service(wait_ms);
    tick();
    return std::exchange(m_events, {});
}

// Does not run tick() or return events; what arrives meanwhile waits for the next poll().
void RoomLink::flush() { m_client.service(0); }

std::vector<PeerId> RoomLink::peers() const {
    std::vector<PeerId> out;
    if (m_is_host) {
        for (const auto& [id, peer] : m_peers) out.push_back(id);
    } else if (m_stage == Stage::Open) {
        out.push_back(kHostPeer);
    }
    return out;
}

// For a join, the account may be known from the room's description before the host is connected.
// An unknown peer gives an empty string.
std::string RoomLink::peer_account(PeerId peer) const {
    if (!m_is_host) return peer == kHostPeer ? m_host_account : "";
    auto it = m_peers.find(peer);
    return it == m_peers.end() ? "" : bare_of(it->second.real);
}

// 0 means no such peer, which works because ids start at 1.
PeerId RoomLink::peer_of_real(const std::string& real) const {
    for (const auto& [id, peer] : m_peers)
        if (peer.real == real) return id;
    return 0;
}

}  // namespace engine::net::xmpp
