/*
 * Implements both ends of a query and answer exchange over non-blocking IPv4 UDP sockets. A finder
 * sends its tagged query from a port the system picks, and the beacon replies to the sender's
 * address with an answer built beforehand. Each side drains its socket until a receive fails, so
 * the owner has to call serve and collect repeatedly. Addresses are kept in host byte order and
 * converted where they meet the socket structures.
 */
#include "engine/net/discovery.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "engine/core/log.hpp"

namespace engine::net {

namespace {

int open_udp(std::uint16_t port, bool reuse, std::string* error) {
    // Non-blocking mode is what ends the receive loops in serve and collect; on a blocking socket
    // they would hang once the queue was empty.
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        if (error) *error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return -1;
    }
    int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The reuse options have to be set before bind to let several sockets take the same port.
    if (reuse) {
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(s, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    }
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    at.sin_port = htons(port);
    if (::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        // The message is built before close, which could overwrite errno.
        if (error) *error = "cannot listen on UDP port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(s);
        return -1;
    }
    return s;
}

bool starts_with(const std::uint8_t* data, std::size_t n, const std::string& tag, char mark) {
    // The length test comes first, so neither memcmp nor the mark's index reads past the n bytes
    // received.
    return n >= tag.size() + 1 && std::memcmp(data, tag.data(), tag.size()) == 0 && data[tag.size()] == static_cast<std::uint8_t>(mark);
}

double seconds_now() {
    // A steady clock keeps changes to the system's date from disturbing the rate limit.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

sockaddr_in to_sockaddr(Address a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(a.ipv4);
    s.sin_port = htons(a.port);
    return s;
}

}  // namespace

std::vector<Address> broadcast_targets(std::uint16_t port) {
    std::vector<Address> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_broadaddr) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        Address a{ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr), port};
        // Interfaces on the same subnet share a broadcast address; listing it once avoids sending
        // the same query there twice.
        bool seen = false;
        for (const Address& b : out) seen = seen || b == a;
        if (!seen) out.push_back(a);
    }
    freeifaddrs(list);
    return out;
}

std::vector<Address> local_addresses(std::uint16_t port) {
    std::vector<Address> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        out.push_back({ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr), port});
    }
    freeifaddrs(list);
    return out;
}

// [SECTION] Beacon

std::unique_ptr<Beacon> Beacon::open(std::string tag, std::uint16_t port, std::string* error) {
    int s = open_udp(port, true, error);
    if (s < 0) return nullptr;
    // Reads back the port actually bound, which matters when port 0 let the system choose.
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &len);
    return std::unique_ptr<Beacon>(new Beacon(std::move(tag), s, ntohs(bound.sin_port)));
}

Beacon::~Beacon() {
    if (m_socket >= 0) ::close(m_socket);
}

// Builds the whole answer once, so serve only has to send it. A payload beyond kMaxPayload is cut
// to that size. Until the first call the answer is empty and queries go unanswered; an empty
// payload still gives a valid answer of tag and mark.
void Beacon::set_payload(std::span<const std::uint8_t> payload) {
    m_answer.assign(m_tag.begin(), m_tag.end());
    m_answer.push_back('!');
    m_answer.insert(m_answer.end(), payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(std::min(payload.size(), kMaxPayload)));
}

void Beacon::serve() {
    std::uint8_t buf[256];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(m_socket, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return;  // nothing more waiting
        if (m_answer.empty() || !starts_with(buf, static_cast<std::size_t>(n), m_tag, '?')) continue;
        double now = seconds_now();
        // The first accepted query at least a second after the window opened starts a new window
        // and clears the count.
        if (now - m_window_start >= 1) {
            m_window_start = now;
            m_answered = 0;
        }
        // Queries over the limit are still read and dropped, so they don't wait in the queue to be
        // answered late.
        if (m_answered >= kAnswersPerSecond) continue;
        ++m_answered;
        ::sendto(m_socket, m_answer.data(), m_answer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
}

// [SECTION] Finder

std::unique_ptr<Finder> Finder::open(std::string tag, std::string* error) {
    int s = open_udp(0, false, error);
    if (s < 0) return nullptr;
    return std::unique_ptr<Finder>(new Finder(std::move(tag), s));
}

Finder::~Finder() {
    if (m_socket >= 0) ::close(m_socket);
}

void Finder::ask(const std::vector<Address>& targets) {
    std::string query = m_tag + "?";
    for (const Address& t : targets) {
        sockaddr_in to = to_sockaddr(t);
        // A failed send is only logged, so one unreachable network doesn't keep the query from the
        // remaining targets.
        if (::sendto(m_socket, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
            log_debug("net", "discovery: cannot send to " + t.text() + ": " + std::strerror(errno));
    }
}

std::vector<Found> Finder::collect() {
    std::vector<Found> out;
    // The extra 128 bytes leave room for the tag and mark, and with a short tag let an oversized
    // payload show itself.
    std::uint8_t buf[kMaxPayload + 128];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(m_socket, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) break;
        const auto size = static_cast<std::size_t>(n);
        // The subtraction cannot wrap, because starts_with has already proved that the tag and
        // mark are there. With a 4-byte tag, 1205 bytes pass and 1206 are dropped.
        if (!starts_with(buf, size, m_tag, '!') || size - m_tag.size() - 1 > kMaxPayload) continue;
        Found f;
        f.from = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
        f.payload.assign(buf + m_tag.size() + 1, buf + size);
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace engine::net
