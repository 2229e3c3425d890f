#pragma once
// Finding hosts on the local network by UDP broadcast. A beacon listens on a known port and
// answers each query with a payload of its owner's (what the host offers); a finder sends a query
// to broadcast addresses and collects the answers with the address each came from.
//
// Datagrams start with the owner's tag, so programs that share the port ignore each other:
//   query  = tag "?"
//   answer = tag "!" payload
// Anything else is dropped, and so is an answer larger than kMaxPayload. A beacon answers at most
// kAnswersPerSecond queries a second, so it cannot be made to flood the network.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/transport.hpp"

namespace engine::net {

inline constexpr std::size_t kMaxPayload = 1200;
inline constexpr int kAnswersPerSecond = 20;

// The broadcast address of every IPv4 interface that is up and can broadcast (the loopback's
// 127.255.255.255 is not among them), on `port`.
std::vector<Address> broadcast_targets(std::uint16_t port);
// This machine's own IPv4 addresses on interfaces that are up, the loopback's left out, on `port`:
// where others on the network reach it.
std::vector<Address> local_addresses(std::uint16_t port);

class Beacon {
public:
    // Listens on `port` of every interface; several beacons may share one port.
    static std::unique_ptr<Beacon> open(std::string tag, std::uint16_t port, std::string* error);
    ~Beacon();
    Beacon(const Beacon&) = delete;
    Beacon& operator=(const Beacon&) = delete;

    void set_payload(std::span<const std::uint8_t> payload);
    // Answers the queries that have arrived, without waiting.
    void serve();
    std::uint16_t port() const { return m_port; }

private:
    Beacon(std::string tag, int socket, std::uint16_t port) : m_tag(std::move(tag)), m_socket(socket), m_port(port) {}
    std::string m_tag;
    int m_socket = -1;
    std::uint16_t m_port = 0;
    std::vector<std::uint8_t> m_answer;
    double m_window_start = 0;
    int m_answered = 0;
};

struct Found {
    Address from;  // the beacon's address and port
    std::vector<std::uint8_t> payload;
};

class Finder {
public:
    static std::unique_ptr<Finder> open(std::string tag, std::string* error);
    ~Finder();
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // Sends one query to each of `targets`.
    void ask(const std::vector<Address>& targets);
    // The answers that have arrived, without waiting.
    std::vector<Found> collect();

private:
    Finder(std::string tag, int socket) : m_tag(std::move(tag)), m_socket(socket) {}
    std::string m_tag;
    int m_socket = -1;
};

}  // namespace engine::net
