#pragma once
// The transport: a UDP host over ENet that talks to peers on two channels, one reliable and
// ordered, one unreliable. Bytes and peers only; what the bytes mean belongs to the caller.
//
// - A listening host takes up to `max_peers` peers on its port; a connecting host has one peer,
//   the one it connects to. Both are the same class.
// - poll() services the socket and returns what happened since the last call, in order:
//   connections made, messages received, peers gone (timed out or disconnected). Nothing is sent
//   or received between polls, so a caller polls every frame.
// - Addresses are numeric IPv4 ("192.168.1.20:47800", or "localhost"): no name is ever looked up,
//   so an address typed by a player or sent by a peer cannot make the game ask a name server.
// - Faults for tests: a share of the incoming datagrams can be dropped before ENet sees them
//   (ENet then resends what is reliable, as on a lossy network), and what arrives can be held for
//   a delay before poll() hands it out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/link.hpp"

namespace engine::net {

struct Address {
    std::uint32_t ipv4 = 0;  // host byte order; 0 is "any" when listening
    std::uint16_t port = 0;
    std::string text() const;  // "a.b.c.d:port"
    bool operator==(const Address&) const = default;
};

// "a.b.c.d:port" or "localhost:port"; a port from 1 to 65535. Nothing with a message otherwise.
std::optional<Address> parse_address(std::string_view text, std::string* error);
std::uint32_t loopback_ipv4();  // 127.0.0.1

struct LinkFaults {
    double loss = 0;      // share of incoming datagrams dropped, 0 to 1
    double delay_s = 0;   // what arrives is handed out this much later
    std::uint64_t seed = 1;
};

class Transport : public Link {
public:

    // A host listening on `bind` (port 0: a free port the system picks) for up to `max_peers`.
    static std::unique_ptr<Transport> listen(Address bind, std::size_t max_peers, std::string* error);
    // A host that connects to `to`; the peer's Connected event (or its Disconnected, when nothing
    // answers within `timeout_ms`) comes from poll().
    static std::unique_ptr<Transport> connect(Address to, std::string* error, std::uint32_t timeout_ms = 5000);

    ~Transport() override;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // The port this host's socket is bound to.
    std::uint16_t port() const;
    // The peer this connecting host connects to (0 for a listening host).
    PeerId server() const override { return m_server; }

    // Queues `data` for the peer; false when the peer is not connected or `data` is too large.
    bool send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) override;
    // A peer that stays silent this long is taken for gone (ENet's timeout, at least `minimum_ms`).
    void set_peer_timeout(PeerId peer, std::uint32_t minimum_ms, std::uint32_t maximum_ms) override;
    // Ends a connection: `Graceful` after what is queued is delivered (the peer sees it leave),
    // `Now` at once, with one notice to the peer, which may then lose what had not been taken yet.
    // poll() reports it as Disconnected either way; the peer's event carries `code`.
    void disconnect(PeerId peer, Leave how = Leave::Graceful, std::uint32_t code = 0) override;

    // Services the socket, waiting up to `wait_ms` for something to arrive, and returns what
    // happened since the last call.
    std::vector<Event> poll(std::uint32_t wait_ms = 0) override;
    // Sends what is queued without waiting for anything.
    void flush() override;

    std::optional<Address> peer_address(PeerId peer) const;
    // ENet's estimate of the round trip to the peer, in milliseconds.
    std::uint32_t round_trip_ms(PeerId peer) const;
    std::vector<PeerId> peers() const override;
    // Bytes this host has put on and taken off the wire (UDP payloads, ENet's headers included).
    std::uint64_t bytes_sent() const override;
    std::uint64_t bytes_received() const override;

    void set_faults(const LinkFaults& faults);

    // The ENet side, opaque to callers.
    struct Impl;

private:
    explicit Transport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    PeerId m_server = 0;
};

}  // namespace engine::net
