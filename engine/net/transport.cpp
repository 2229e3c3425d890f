// Sections: addresses, ENet's set-up, the host, faults.
#include "engine/net/transport.hpp"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <charconv>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <random>

#include "engine/core/log.hpp"

namespace engine::net {

// [SECTION] addresses

std::string Address::text() const {
    return std::to_string(ipv4 >> 24) + "." + std::to_string((ipv4 >> 16) & 255) + "." +
           std::to_string((ipv4 >> 8) & 255) + "." + std::to_string(ipv4 & 255) + ":" + std::to_string(port);
}

std::uint32_t loopback_ipv4() { return 0x7f000001u; }

std::optional<Address> parse_address(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Address> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > 64) return fail("the address is too long");
    // The last colon splits, so in "a:b:80" the host is "a:b", which inet_pton then refuses.
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return fail("write the address as host:port (for instance 192.168.1.20:47800)");
    std::string host(text.substr(0, colon));
    std::string_view port_text = text.substr(colon + 1);
    unsigned port = 0;
    // from_chars takes no plus sign and no leading space, and `end` must reach the end of the
    // text, so "80x" and an empty port are refused. A number too large for `unsigned` gives an
    // error code; 65536 still fits and is caught by the range check.
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (ec != std::errc{} || end != port_text.data() + port_text.size() || port == 0 || port > 65535)
        return fail("the port must be a number from 1 to 65535");
    Address a;
    a.port = static_cast<std::uint16_t>(port);
    if (host == "localhost") {
        a.ipv4 = loopback_ipv4();
        return a;
    }
    in_addr parsed{};
    // inet_pton takes only the dotted form of four decimal numbers: no names, no octal, no hex.
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1) return fail("the host must be an IPv4 address such as 192.168.1.20");
    a.ipv4 = ntohl(parsed.s_addr);
    return a;
}

namespace {

// ENet keeps the host in network byte order but the port in host order, so only the host is
// swapped.
ENetAddress to_enet(Address a) {
    ENetAddress e{};
    e.host = htonl(a.ipv4);
    e.port = a.port;
    return e;
}

Address from_enet(const ENetAddress& e) { return {ntohl(e.host), e.port}; }

// [SECTION] ENet's set-up: once per process, for as long as a host lives.

std::mutex g_enet_mutex;
// Counts successful enet_acquire() calls. Each is paired with one enet_release(), in ~Impl or on
// the failure paths of listen() and connect(); a failed start leaves the count unchanged.
int g_enet_users = 0;

bool enet_acquire() {
    std::lock_guard lock(g_enet_mutex);
    if (g_enet_users == 0 && enet_initialize() != 0) return false;
    ++g_enet_users;
    return true;
}

void enet_release() {
    std::lock_guard lock(g_enet_mutex);
    if (--g_enet_users == 0) enet_deinitialize();
}

constexpr std::size_t kChannels = 2;

}  // namespace

// [SECTION] the host

struct Transport::Impl {
    ENetHost* host = nullptr;
    // Holds a peer from the moment it gets an id, so also while it is still connecting or leaving;
    // send() and peers() check ENet's own state for that.
    std::map<PeerId, ENetPeer*> peers;
    PeerId next_id = 1;
    LinkFaults faults;
    std::mt19937_64 fault_random{1};
    struct Held {
        std::chrono::steady_clock::time_point due;
        Event event;
    };
    std::deque<Held> held;
    std::uint64_t sent = 0, received = 0;

    // The notices need the host, and ENet must stay started until the host is destroyed.
    ~Impl() {
        if (host) {
            for (auto& [id, peer] : peers) enet_peer_disconnect_now(peer, 0);
            enet_host_flush(host);
            enet_host_destroy(host);
            enet_release();
        }
    }

    // The id is kept in ENet's user pointer for the peer, where null means none given yet;
    // `next_id` therefore starts at 1.
    PeerId id_of(ENetPeer* peer) {
        auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
        if (id == 0) {
            id = next_id++;
            peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            peers[id] = peer;
        }
        return id;
    }

    ENetPeer* peer_of(PeerId id) const {
        auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }

    void count_traffic() {
        // ENet's counters are 32 bits: taken and reset on every service.
        sent += host->totalSentData;
        received += host->totalReceivedData;
        host->totalSentData = 0;
        host->totalReceivedData = 0;
    }
};

namespace {

// The intercept has no room for a context: the host being serviced is noted here.
thread_local Transport::Impl* t_servicing = nullptr;

}  // namespace

Transport::Transport(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Transport::~Transport() = default;

std::unique_ptr<Transport> Transport::listen(Address bind, std::size_t max_peers, std::string* error) {
    if (!enet_acquire()) {
        if (error) *error = "the network library could not start";
        return nullptr;
    }
    ENetAddress at = to_enet(bind);
    ENetHost* host = enet_host_create(&at, max_peers, kChannels, 0, 0);
    if (!host) {
        enet_release();
        if (error) *error = "cannot listen on " + bind.text() + " (is the port in use?)";
        return nullptr;
    }
    host->maximumPacketSize = kMaxMessage;
    auto impl = std::make_unique<Impl>();
    impl->host = host;
    return std::unique_ptr<Transport>(new Transport(std::move(impl)));
}

std::unique_ptr<Transport> Transport::connect(Address to, std::string* error, std::uint32_t timeout_ms) {
    if (!enet_acquire()) {
        if (error) *error = "the network library could not start";
        return nullptr;
    }
    // No address to bind and a single peer slot, for the one outgoing connection.
    ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host) {
        enet_release();
        if (error) *error = "cannot open a network socket";
        return nullptr;
    }
    host->maximumPacketSize = kMaxMessage;
    ENetAddress at = to_enet(to);
    // Only starts the handshake; its outcome shows up in poll().
    ENetPeer* peer = enet_host_connect(host, &at, kChannels, 0);
    if (!peer) {
        enet_host_destroy(host);
        enet_release();
        if (error) *error = "cannot connect to " + to.text();
        return nullptr;
    }
    // With minimum and maximum equal, ENet gives up after `timeout_ms` of silence whatever round
    // trip it has estimated; the 0 keeps its default timeout limit.
    enet_peer_timeout(peer, 0, timeout_ms, timeout_ms);
    auto impl = std::make_unique<Impl>();
    impl->host = host;
    // Gives the id before any event, so server() is valid as soon as this returns and poll()
    // reports the same id.
    PeerId id = impl->id_of(peer);
    auto t = std::unique_ptr<Transport>(new Transport(std::move(impl)));
    t->m_server = id;
    return t;
}

std::uint16_t Transport::port() const {
    ENetAddress bound{};
    // Asked of the socket, since a bind to port 0 lets the system choose.
    if (enet_socket_get_address(m_impl->host->socket, &bound) == 0) return bound.port;
    return m_impl->host->address.port;
}

bool Transport::send(PeerId id, Channel channel, std::span<const std::uint8_t> data) {
    ENetPeer* peer = m_impl->peer_of(id);
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED || data.size() > kMaxMessage) return false;
    const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (!packet) return false;
    // A packet that was queued belongs to ENet, which frees it; one that was refused is still
    // ours.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void Transport::set_peer_timeout(PeerId id, std::uint32_t minimum_ms, std::uint32_t maximum_ms) {
    if (ENetPeer* peer = m_impl->peer_of(id)) enet_peer_timeout(peer, 0, minimum_ms, maximum_ms);
}

void Transport::disconnect(PeerId id, Leave how, std::uint32_t code) {
    ENetPeer* peer = m_impl->peer_of(id);
    if (!peer) return;
    if (how == Leave::Graceful) {
        // The peer stays in `peers` until ENet reports the disconnect in poll(), which then erases
        // it.
        enet_peer_disconnect_later(peer, code);
        return;
    }
    enet_peer_disconnect_now(peer, code);
    m_impl->peers.erase(id);
    Event gone;
    gone.kind = Event::Kind::Disconnected;
    gone.peer = id;
    // ENet raises no event here for a disconnect made this way, so one is made by hand. It joins
    // the back of the queue, after what poll() had already taken in.
    m_impl->held.push_back({std::chrono::steady_clock::now(), std::move(gone)});
}

std::vector<Event> Transport::poll(std::uint32_t wait_ms) {
    Impl& m = *m_impl;
    const auto now = std::chrono::steady_clock::now();
    // One due time for the whole call, counted from before any waiting. With no delay it has been
    // reached by the time the queue is read below, so events go out in the same call.
    const auto due = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(m.faults.delay_s));
    // drop_some() runs inside enet_host_service() and finds the faults through this pointer.
    t_servicing = &m;
    ENetEvent e;
    int got = enet_host_service(m.host, &e, wait_ms);
    while (got > 0) {
        Event out;
        out.peer = m.id_of(e.peer);
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: out.kind = Event::Kind::Connected; break;
            case ENET_EVENT_TYPE_DISCONNECT:
                out.kind = Event::Kind::Disconnected;
                out.code = e.data;
                m.peers.erase(out.peer);
                // ENet reuses the peer's slot: with the pointer cleared, id_of() gives the next
                // connection there a new id.
                e.peer->data = nullptr;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                out.kind = Event::Kind::Received;
                out.channel = e.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
                out.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
                break;
            default: break;
        }
        if (e.type != ENET_EVENT_TYPE_NONE) m.held.push_back({due, std::move(out)});
        // Takes events without waiting again, so `wait_ms` is spent at most once per call.
        got = enet_host_check_events(m.host, &e);
    }
    t_servicing = nullptr;
    if (got < 0) log_warning("net", "the socket reported an error while servicing");
    m.count_traffic();

    std::vector<Event> ready;
    const auto handed = std::chrono::steady_clock::now();
    // Stops at the first event not yet due, which keeps the order: after the delay is lowered, new
    // events wait behind older ones still held.
    while (!m.held.empty() && m.held.front().due <= handed) {
        ready.push_back(std::move(m.held.front().event));
        m.held.pop_front();
    }
    return ready;
}

void Transport::flush() {
    enet_host_flush(m_impl->host);
    m_impl->count_traffic();
}

std::optional<Address> Transport::peer_address(PeerId id) const {
    ENetPeer* peer = m_impl->peer_of(id);
    if (!peer) return std::nullopt;
    return from_enet(peer->address);
}

std::uint32_t Transport::round_trip_ms(PeerId id) const {
    ENetPeer* peer = m_impl->peer_of(id);
    return peer ? peer->roundTripTime : 0;
}

std::vector<PeerId> Transport::peers() const {
    std::vector<PeerId> out;
    for (const auto& [id, peer] : m_impl->peers)
        if (peer->state == ENET_PEER_STATE_CONNECTED) out.push_back(id);
    return out;
}

// The host's counters hold what came since count_traffic() last took them, so both are added.
std::uint64_t Transport::bytes_sent() const { return m_impl->sent + m_impl->host->totalSentData; }
std::uint64_t Transport::bytes_received() const { return m_impl->received + m_impl->host->totalReceivedData; }

// [SECTION] faults

namespace {

int ENET_CALLBACK drop_some(ENetHost*, ENetEvent*) {
    Transport::Impl* m = t_servicing;
    if (!m || m->faults.loss <= 0) return 0;
    std::uniform_real_distribution<double> u(0, 1);
    // The draw lies in [0, 1): a loss of 0.25 takes about one datagram in four, and a loss of 1
    // takes them all.
    return u(m->fault_random) < m->faults.loss ? 1 : 0;  // 1: taken here, ENet never sees it
}

}  // namespace

void Transport::set_faults(const LinkFaults& faults) {
    m_impl->faults = faults;
    // The same seed repeats the same draws. The delay needs no intercept, as poll() applies it;
    // events already held keep their due time.
    m_impl->fault_random.seed(faults.seed);
    m_impl->host->intercept = faults.loss > 0 ? drop_some : nullptr;
}

}  // namespace engine::net
