/*
 * Keeps one yes-or-no answer fresh from a background thread. The constructor takes the first
 * reading on the caller's thread, then the new thread sleeps in poll and stores another reading
 * after a wake-up. That wake-up comes from the change descriptor if one was given, otherwise from
 * the poll timeout. The destructor ends the sleep through an eventfd, joins the thread and only
 * then closes the descriptors, because the thread polls them until it returns. A result of -1 from
 * kernel_network_changes() selects the timed mode.
 */
#include "engine/platform/reachability.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#endif

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/core/log.hpp"

namespace engine {

namespace {
// A read that fails (an interface vanishing under the directory walk) keeps the last answer.
bool read_or(const std::function<bool()>& read, bool last) {
    try {
        return read();
    } catch (const std::exception& e) {
        log_warning("platform", std::string("cannot read the network state: ") + e.what());
        return last;
    }
}

// Empties what waits on the descriptor: its contents only said that something changed.
void drain(int fd) {
    char buffer[8192];
    // The bound keeps a steady stream of notifications from holding the thread here. Whatever is
    // left keeps the descriptor readable, so the next poll returns at once.
    for (int i = 0; i < 64; ++i) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // recv works on sockets only; a pipe or similar descriptor is read instead, which cannot
        // block because the constructor set O_NONBLOCK.
        if (n < 0 && errno == ENOTSOCK) n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
    }
}
}  // namespace

ReachabilityWatch::ReachabilityWatch(std::function<bool()> read, std::chrono::milliseconds interval, int changes)
    : m_read(std::move(read)), m_interval(interval), m_changes(changes) {
    if (m_changes >= 0) ::fcntl(m_changes, F_SETFL, ::fcntl(m_changes, F_GETFL) | O_NONBLOCK);
    m_stop_fd = ::eventfd(0, EFD_CLOEXEC);
    // The first answer is there before anyone asks.
    m_reachable.store(read_or(m_read, false), std::memory_order_relaxed);
    m_thread = std::jthread([this](std::stop_token stop) { watch(stop); });
}

ReachabilityWatch::~ReachabilityWatch() {
    m_thread.request_stop();
    std::uint64_t one = 1;
    if (m_stop_fd >= 0 && ::write(m_stop_fd, &one, sizeof one) < 0) {
    }  // the wait below ends at once
    m_thread.join();
    if (m_stop_fd >= 0) ::close(m_stop_fd);
    if (m_changes >= 0) ::close(m_changes);
}

void ReachabilityWatch::watch(std::stop_token stop) {
    pollfd fds[2] = {{m_stop_fd, POLLIN, 0}, {m_changes, POLLIN, 0}};
    const int count = m_changes >= 0 ? 2 : 1;
    // With a descriptor the wait has no limit. Without one, an interval of 0 becomes 1 ms, since a
    // zero timeout would make the loop spin.
    const int timeout = m_changes >= 0 ? -1 : static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, m_interval.count()));
    while (!stop.stop_requested()) {
        int ready = ::poll(fds, static_cast<nfds_t>(count), timeout);
        if (stop.stop_requested()) return;
        if (ready < 0 && errno != EINTR) {
            log_warning("platform", std::string("cannot wait for network changes: ") + std::strerror(errno));
            return;
        }
        if (ready < 0) continue;
        if (count == 2) {
            // A notification, or an error (an overrun: notifications were lost): read again.
            if (ready == 0 || !(fds[1].revents & (POLLIN | POLLERR))) continue;
            // Drained before the state is read: a change that arrives during the read makes the
            // descriptor readable again and causes another reading, where the opposite order could
            // discard its notification.
            drain(m_changes);
        }
        m_reachable.store(read_or(m_read, reachable()), std::memory_order_relaxed);
    }
}

int kernel_network_changes() {
#ifdef __linux__
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) {
        log_info("platform", std::string("no netlink (") + std::strerror(errno) + "): the network state is read twice a second");
        return -1;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        log_info("platform", std::string("no netlink notifications (") + std::strerror(errno) +
                                 "): the network state is read twice a second");
        ::close(fd);
        return -1;
    }
    return fd;
#else
    return -1;
#endif
}

}  // namespace engine
