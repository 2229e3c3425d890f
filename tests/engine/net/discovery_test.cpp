/*
 * Runs beacons and finders against each other in one thread, over loopback addresses. Nothing
 * answers by itself: a query gets its reply only when the test calls serve() between the finder's
 * ask() and collect(). Beacons open on port 0 and the port they got is read back for the query's
 * address.
 */
#include "engine/net/discovery.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine::net {
namespace {

// Asks once, then serves and collects in turn for up to 200 rounds of 5 ms, about a second,
// stopping early once `want` answers are in. A test that expects silence passes 1 and so waits out
// all the rounds.
std::vector<Found> ask_and_wait(Finder& f, const std::vector<Beacon*>& beacons, Address to, std::size_t want) {
    std::vector<Found> all;
    f.ask({to});
    for (int i = 0; i < 200 && all.size() < want; ++i) {
        for (Beacon* b : beacons) b->serve();
        for (auto& x : f.collect()) all.push_back(std::move(x));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return all;
}

TEST(Discovery, ABeaconAnswersItsOwnTagWithItsPayloadAndIgnoresOthers) {
    std::string error;
    auto beacon = Beacon::open("game-a", 0, &error);
    ASSERT_TRUE(beacon) << error;
    const std::vector<std::uint8_t> payload{1, 2, 3, 250};
    beacon->set_payload(payload);
    auto finder = Finder::open("game-a", &error);
    ASSERT_TRUE(finder) << error;
    auto found = ask_and_wait(*finder, {beacon.get()}, {loopback_ipv4(), beacon->port()}, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].payload, payload);
    EXPECT_EQ(found[0].from, (Address{loopback_ipv4(), beacon->port()}));

    // The beacon still has its payload, so the tag is the only reason left for silence.
    auto stranger = Finder::open("game-b", &error);
    EXPECT_TRUE(ask_and_wait(*stranger, {beacon.get()}, {loopback_ipv4(), beacon->port()}, 1).empty());
}

TEST(Discovery, BeaconsSharingAPortAllAnswerABroadcast) {
    std::string error;
    auto first = Beacon::open("game-a", 0, &error);
    ASSERT_TRUE(first) << error;
    auto second = Beacon::open("game-a", first->port(), &error);
    ASSERT_TRUE(second) << error;
    first->set_payload(std::vector<std::uint8_t>{1});
    second->set_payload(std::vector<std::uint8_t>{2});
    auto finder = Finder::open("game-a", &error);
    // The loopback network's broadcast address: reaches every socket on the port, and nothing
    // beyond this machine.
    auto found = ask_and_wait(*finder, {first.get(), second.get()}, {0x7fffffff, first->port()}, 2);
    ASSERT_EQ(found.size(), 2u);
    // The answers may come in either order, so they are compared with each other; one beacon
    // answering twice would fail here.
    EXPECT_NE(found[0].payload, found[1].payload);
}

TEST(Discovery, ABeaconWithoutAPayloadStaysSilentAndAnswersAreRateLimited) {
    std::string error;
    auto beacon = Beacon::open("game-a", 0, &error);
    auto finder = Finder::open("game-a", &error);
    EXPECT_TRUE(ask_and_wait(*finder, {beacon.get()}, {loopback_ipv4(), beacon->port()}, 1).empty());
    beacon->set_payload(std::vector<std::uint8_t>{9});
    // Three times the allowance is waiting before the single serve() below, so that one call has
    // to stop at the limit.
    for (int i = 0; i < 3 * kAnswersPerSecond; ++i) finder->ask({{loopback_ipv4(), beacon->port()}});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    beacon->serve();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(finder->collect().size(), static_cast<std::size_t>(kAnswersPerSecond));
}

}  // namespace
}  // namespace engine::net
