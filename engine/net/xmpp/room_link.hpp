#pragma once
// A room of the server's multi-user chat service (XEP-0045) as a link between one host and the
// peers it lets in, with the shape of the ENet transport: send() to a peer, poll() for what
// happened (peers connected, messages received, peers gone), disconnect() a peer.
//
// The room:
// - The host makes it (host()): hidden, not kept when empty, members only, with the members'
//   real addresses visible to each other, and the host's own address in its description.
// - A peer asks to come in (join()): it reads the room's description for the host's address, and
//   knocks there; the host makes it a member (while fewer than `max_peers` are) and says so; then
//   the peer enters. A room that does not exist (yet: a host coming back after a restart makes it
//   again) is asked for again until the join's time runs out.
// - invite() makes a friend a member and sends it an invitation (XEP-0249).
//
// The bytes: each message goes as base64 in a <link/> element of a headline message straight to
// the other side's address (the host's, or a member's), never through the room: headlines are not
// stored for later, and the order between two addresses is kept. What comes in is taken only from
// the address it must come from (the host's, for a peer; a member present in the room, for the
// host), for this room, within kMaxMessage; anything else is dropped and logged. Both channels are
// reliable and ordered here (the unreliable one is only a hint the receiver sees).
//
// When the account's connection goes, every peer is gone (Disconnected); a host's room is made
// again, with its members, once the account is back, and its peers come back as new peers. A
// join is one attempt, as ENet's connect is: coming back is a new join.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/net/link.hpp"
#include "engine/net/xmpp/client.hpp"

namespace engine::net::xmpp {

using engine::net::Channel;
using engine::net::Event;
using engine::net::PeerId;

inline constexpr const char* kLinkNamespace = "urn:zorvane:link:0";

class RoomLink : public engine::net::Link {
public:
    // Why a join ended without a peer (the code of its Disconnected).
    static constexpr std::uint32_t kNoRoom = 0xff000001;       // no room of that name answered in time
    static constexpr std::uint32_t kRoomFull = 0xff000002;     // the host lets no more peers in
    static constexpr std::uint32_t kNotAdmitted = 0xff000003;  // the room did not let this account in
    static constexpr std::uint32_t kNoAnswer = 0xff000004;     // the host did not answer in time
    static constexpr std::uint32_t kRoomClosed = 0xff000005;   // the room was closed

    // A room named `name` (a valid local part: letters, digits, '-') on the client's service, for
    // up to `max_peers` members besides the host. It opens once the client is signed in.
    static std::unique_ptr<RoomLink> host(Client& client, const std::string& name, std::size_t max_peers, std::string* error);
    // Asks to come into the room `name`; the host's Connected (or a Disconnected with the reason)
    // comes from poll().
    static std::unique_ptr<RoomLink> join(Client& client, const std::string& name, std::string* error,
                                          std::uint32_t timeout_ms = 20000);

    ~RoomLink() override;
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    // The host, for a joining link (0 until it is connected).
    PeerId server() const override { return m_is_host ? 0 : m_host_peer; }
    bool is_host() const { return m_is_host; }
    // The room's address, once the service is known.
    const std::string& room_jid() const { return m_room; }
    const std::string& name() const { return m_name; }
    // A host's room: made on the server and taking members.
    bool open() const { return m_stage == Stage::Open; }
    // The room could not be made (its name is another's), or a join ended: why, for the log.
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }

    // Queues `data` for the peer; false when the peer is not connected or `data` is too large.
    bool send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) override;
    // Lets the peer go: it is told, with `code`, after what was sent before.
    void disconnect(PeerId peer, Leave how = Leave::Graceful, std::uint32_t code = 0) override;
    std::vector<Event> poll(std::uint32_t wait_ms = 0) override;
    void flush() override;
    std::vector<PeerId> peers() const override;
    // The account behind a peer (its bare address).
    std::string peer_account(PeerId peer) const;
    std::uint64_t bytes_sent() const override { return m_bytes_sent; }
    std::uint64_t bytes_received() const override { return m_bytes_received; }
    std::string refusal() const override { return m_failed ? m_error : ""; }

    // A host's room: makes `contact` a member and invites it; false when the room is not open or
    // `contact` is not an address.
    bool invite(const std::string& contact);
    // A host's room: every peer is told, and the room is closed on the server.
    void close();

private:
    friend class Client;
    enum class Stage { Waiting, Asking, Knocking, Entering, Configuring, Open, Ended };
    struct Peer {
        std::string real;  // full address
        std::string nick;
    };

    RoomLink(Client& client, std::string name, bool is_host);
    // From the client: the room's presence, and messages (true when this link took it).
    bool on_room_presence(_xmpp_stanza_t* presence, const Jid& from);
    bool on_message(_xmpp_stanza_t* message, const Jid& from);

    void tick();
    void begin();
    void enter();
    void configure();
    void grant(const std::vector<std::string>& accounts, std::function<void(bool)> done);
    void ask_room();
    void knock();
    void on_knock(const Jid& from);
    void send_link(const std::string& to, const char* kind, const std::string& payload, Channel channel, std::uint32_t code);
    void lose_all();
    void end_join(std::uint32_t code, const std::string& why);
    PeerId peer_of_real(const std::string& real) const;
    void leave_room();

    Client& m_client;
    std::string m_name;
    bool m_is_host;
    std::size_t m_max_peers = 0;
    std::string m_room;
    std::string m_nick;
    Stage m_stage = Stage::Waiting;
    std::uint64_t m_session = 0;
    bool m_failed = false;
    std::string m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // for answers that come after the link is gone
    std::chrono::steady_clock::time_point m_deadline{};
    std::chrono::steady_clock::time_point m_next_try{};
    // host
    std::set<std::string> m_members;  // bare addresses let in
    std::map<PeerId, Peer> m_peers;
    PeerId m_next_peer = 1;
    // join
    std::string m_host_account;  // bare, from the room's description
    std::string m_host_real;     // full, from its presence in the room
    PeerId m_host_peer = 0;
    bool m_admitted = false;
    bool m_in_room = false;
    std::vector<Event> m_events;
    std::uint64_t m_bytes_sent = 0;
    std::uint64_t m_bytes_received = 0;
};

}  // namespace engine::net::xmpp
