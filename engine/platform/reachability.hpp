#pragma once
// The machine's network state, kept fresh off the frame's path. A thread of the watch reads it once
// when the watch is made and then every `interval`; asking is a load from memory, so a per-frame
// test (the online match's connection gate) never touches the system. A change shows within one
// interval. Only the watch's thread calls `read` after construction.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class ReachabilityWatch {
public:
    ReachabilityWatch(std::function<bool()> read, std::chrono::milliseconds interval);
    ~ReachabilityWatch();
    ReachabilityWatch(const ReachabilityWatch&) = delete;
    ReachabilityWatch& operator=(const ReachabilityWatch&) = delete;

    // The state at the last read.
    bool reachable() const { return m_reachable.load(std::memory_order_relaxed); }

private:
    void watch(std::stop_token stop);

    std::function<bool()> m_read;
    std::chrono::milliseconds m_interval;
    std::atomic<bool> m_reachable{false};
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;  // last: it starts once everything above is in place
};

}  // namespace engine
