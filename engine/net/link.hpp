#pragma once
// What a networked match's messages travel on: a host and the peers it takes, the same for ENet on
// a network (transport.hpp) and for a room on an XMPP server (xmpp/room_link.hpp), so the match
// runs over either.
//
// - A host's link has no server and takes peers; a joining link has one peer, server(), whose
//   Connected (or Disconnected, when it cannot be reached) comes from poll().
// - poll() returns what happened since the last call, in order: peers connected, messages
//   received, peers gone. A caller polls every frame.
// - Messages are at most kMaxMessage bytes: larger ones are refused on sending and dropped on
//   receiving.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

enum class Channel : std::uint8_t { Reliable = 0, Unreliable = 1 };

using PeerId = std::uint32_t;  // 0 is no peer

struct Event {
    enum class Kind { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    PeerId peer = 0;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> data;
    std::uint32_t code = 0;  // of a Disconnected: what the peer gave when it let go (0 for a timeout)
};

class Link {
public:
    static constexpr std::size_t kMaxMessage = 64 * 1024;
    enum class Leave { Graceful, Now };

    virtual ~Link() = default;
    // The host, for a joining link (0 for a host's own).
    virtual PeerId server() const = 0;
    // Queues `data` for the peer; false when the peer is not connected or `data` is too large.
    virtual bool send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) = 0;
    // Ends a connection; the peer is told `code`. poll() reports it as Disconnected.
    virtual void disconnect(PeerId peer, Leave how = Leave::Graceful, std::uint32_t code = 0) = 0;
    // A peer that stays silent this long is taken for gone, where the link decides that itself.
    virtual void set_peer_timeout(PeerId peer, std::uint32_t minimum_ms, std::uint32_t maximum_ms) {}
    virtual std::vector<Event> poll(std::uint32_t wait_ms = 0) = 0;
    virtual void flush() = 0;
    virtual std::vector<PeerId> peers() const = 0;
    virtual std::uint64_t bytes_sent() const = 0;
    virtual std::uint64_t bytes_received() const = 0;
    // Why a joining link ended without its host, when it knows ("the room is full"); "" otherwise.
    virtual std::string refusal() const { return {}; }
};

}  // namespace engine::net
