#pragma once
// The machine's network state, kept fresh off the frame's path. A thread of the watch reads it once
// when the watch is made and then again whenever it may have changed; asking is a load from
// memory, so a per-frame test (the online match's connection gate) never touches the system.
//
// What tells the watch that the state may have changed: a file descriptor that turns readable (the
// kernel's routing notifications: kernel_network_changes()), whose waiting bytes are drained
// and never read as anything; or, without one, the passing of `interval`. With a descriptor the
// thread sleeps until the network changes (no wake-up of its own), and a change shows at once.
// Only the watch's thread calls `read` after construction.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace engine {

class ReachabilityWatch {
public:
    // `changes`: a descriptor that turns readable when the network changes (the watch owns and
    // closes it), or -1 to read again every `interval`.
    ReachabilityWatch(std::function<bool()> read, std::chrono::milliseconds interval, int changes = -1);
    ~ReachabilityWatch();
    ReachabilityWatch(const ReachabilityWatch&) = delete;
    ReachabilityWatch& operator=(const ReachabilityWatch&) = delete;

    // The state at the last read.
    bool reachable() const { return m_reachable.load(std::memory_order_relaxed); }

private:
    void watch(std::stop_token stop);

    std::function<bool()> m_read;
    std::chrono::milliseconds m_interval;
    int m_changes;
    int m_stop_fd = -1;  // written to end the thread's wait
    std::atomic<bool> m_reachable{false};
    std::jthread m_thread;  // last: it starts once everything above is in place
};

// A socket on the kernel's notifications of links, addresses and routes coming and going, or -1
// (with a log line) when there is none (no netlink: another system, a sandbox).
int kernel_network_changes();

}  // namespace engine
