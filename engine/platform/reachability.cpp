#include "engine/platform/reachability.hpp"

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
}  // namespace

ReachabilityWatch::ReachabilityWatch(std::function<bool()> read, std::chrono::milliseconds interval)
    : m_read(std::move(read)), m_interval(interval) {
    // The first answer is there before anyone asks.
    m_reachable.store(read_or(m_read, false), std::memory_order_relaxed);
    m_thread = std::jthread([this](std::stop_token stop) { watch(stop); });
}

ReachabilityWatch::~ReachabilityWatch() {
    m_thread.request_stop();  // wakes the wait below at once
    m_thread.join();
}

void ReachabilityWatch::watch(std::stop_token stop) {
    for (;;) {
        {
            // Sleeps one interval; a stop request ends the sleep at once.
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, stop, m_interval, [] { return false; });
        }
        if (stop.stop_requested()) return;
        m_reachable.store(read_or(m_read, reachable()), std::memory_order_relaxed);
    }
}

}  // namespace engine
