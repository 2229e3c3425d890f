// The reachability watch: the first answer is read when it is made, asking never reads the system,
// a change shows by itself, and a failing read keeps the last answer; told of changes by a
// descriptor, it reads only when that turns readable.
#include "engine/platform/reachability.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

using engine::ReachabilityWatch;
using namespace std::chrono_literals;

// A network state that the test changes, counting the reads.
struct FakeNetwork {
    std::atomic<bool> up{true};
    std::atomic<bool> failing{false};
    std::atomic<int> reads{0};
    std::function<bool()> reader() {
        return [this] {
            ++reads;
            if (failing) throw std::runtime_error("interface vanished");
            return up.load();
        };
    }
};

// Waits (at most a few seconds) until `done` holds; the watch's own thread makes it true.
template <class F>
bool eventually(F done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

TEST(ReachabilityWatch, AnswersFromItsLastReadWithoutReadingAgain) {
    FakeNetwork net;
    {
        ReachabilityWatch watch(net.reader(), 1h);
        EXPECT_EQ(net.reads, 1);
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(watch.reachable());
        net.up = false;
        EXPECT_TRUE(watch.reachable()) << "the state is only read by the watch";
        EXPECT_EQ(net.reads, 1);
    }  // an hour-long sleep does not hold the destruction
    net.up = false;
    ReachabilityWatch offline(net.reader(), 1h);
    EXPECT_FALSE(offline.reachable());
}

TEST(ReachabilityWatch, AChangeShowsByItselfAndAFailedReadKeepsTheLastAnswer) {
    FakeNetwork net;
    ReachabilityWatch watch(net.reader(), 2ms);
    ASSERT_TRUE(watch.reachable());
    net.up = false;
    EXPECT_TRUE(eventually([&] { return !watch.reachable(); }));
    net.up = true;
    EXPECT_TRUE(eventually([&] { return watch.reachable(); }));

    net.failing = true;
    int before = net.reads;
    EXPECT_TRUE(eventually([&] { return net.reads > before + 3; }));
    EXPECT_TRUE(watch.reachable());
}

TEST(ReachabilityWatch, ToldOfChangesItReadsOnlyWhenTold) {
    FakeNetwork net;
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    {
        // The interval would read every millisecond: with a descriptor it is not used.
        ReachabilityWatch watch(net.reader(), 1ms, pipe_fds[0]);
        EXPECT_EQ(net.reads, 1);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(net.reads, 1) << "nothing changed, nothing read";
        net.up = false;
        ASSERT_EQ(::write(pipe_fds[1], "xyz", 3), 3);  // a notification, whatever it holds
        EXPECT_TRUE(eventually([&] { return !watch.reachable(); }));
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(net.reads, 2) << "the notification was read away, once";
    }  // and the thread's endless wait does not hold the destruction
    ::close(pipe_fds[1]);
}

}  // namespace
