/*
 * Exercises the transport with real hosts on loopback, all driven from the test's own thread. A
 * host makes progress only while it is polled, so each test sends or disconnects and then pumps
 * both ends until the effect shows in the events or in peers(). The fixture gives each test a
 * fresh server on a port of the system's choosing, and join() connects a client to it.
 */
#include "engine/net/transport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace engine::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Polls every host until `done` holds or two seconds of the clock have passed.
bool pump(std::initializer_list<Transport*> hosts, std::vector<Event>* seen_by_first, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        bool first = true;
        for (Transport* h : hosts) {
            // Every host is polled each round, because an exchange needs both ends to run, but
            // only the first host's events are kept. Put the host whose events matter first in the
            // list.
            auto events = h->poll(1);
            if (first && seen_by_first) seen_by_first->insert(seen_by_first->end(), events.begin(), events.end());
            first = false;
        }
        // Checked after a full round, so each host is polled at least once even if the condition
        // already holds.
        if (done()) return true;
    }
    return false;
}

TEST(NetAddress, ParsesOnlyNumericAddressesWithAPort) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t ip;
        std::uint16_t port;
    } cases[] = {
        {"127.0.0.1:47800", true, 0x7f000001, 47800},
        {"localhost:9", true, 0x7f000001, 9},
        {"192.168.1.20:65535", true, 0xc0a80114, 65535},
        {"192.168.1.20", false, 0, 0},
        {"192.168.1.20:0", false, 0, 0},
        {"192.168.1.20:65536", false, 0, 0},
        {"192.168.1.20:12a", false, 0, 0},
        {"example.com:47800", false, 0, 0},  // no name is looked up
        {"0x7f.1:47800", false, 0, 0},
        {":47800", false, 0, 0},
        {"1.2.3.4:-5", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto a = parse_address(c.text, &error);
        EXPECT_EQ(a.has_value(), c.ok) << c.text;
        if (c.ok && a) {
            EXPECT_EQ(a->ipv4, c.ip) << c.text;
            EXPECT_EQ(a->port, c.port) << c.text;
            EXPECT_EQ(parse_address(a->text(), nullptr), a) << "text() reads back: " << a->text();
        }
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        server = Transport::listen({loopback_ipv4(), 0}, 4, &error);
        ASSERT_TRUE(server) << error;
        ASSERT_NE(server->port(), 0);
    }
    // Returns before the server has necessarily seen the client, so callers pump until it appears
    // there. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    std::unique_ptr<Transport> join() {
        std::string error;
        auto c = Transport::connect({loopback_ipv4(), server->port()}, &error, 2000);
        EXPECT_TRUE(c) << error;
        return c;
    }
    std::unique_ptr<Transport> server;
};

TEST_F(TransportTest, TwoClientsExchangeOrderedReliableMessagesWithTheServer) {
    auto a = join(), b = join();
    std::vector<Event> server_events;
    int connected = 0;
    ASSERT_TRUE(pump({server.get(), a.get(), b.get()}, &server_events, [&] {
        // Counted afresh each time, since the condition runs after every round over the whole list
        // gathered so far.
        connected = 0;
        for (const Event& e : server_events) connected += e.kind == Event::Kind::Connected;
        return connected == 2;
    }));
    ASSERT_EQ(server->peers().size(), 2u);
    for (PeerId p : server->peers()) EXPECT_EQ(server->peer_address(p)->ipv4, loopback_ipv4());

    for (int i = 0; i < 50; ++i) ASSERT_TRUE(a->send(a->server(), Channel::Reliable, bytes("a" + std::to_string(i))));
    ASSERT_TRUE(b->send(b->server(), Channel::Reliable, bytes("from b")));
    // Drops the Connected events, so that the 51 awaited below are exactly a's 50 messages and b's
    // one.
    server_events.clear();
    ASSERT_TRUE(pump({server.get(), a.get(), b.get()}, &server_events, [&] { return server_events.size() == 51; }));
    int next_a = 0;
    PeerId a_id = 0;
    for (const Event& e : server_events) {
        ASSERT_EQ(e.kind, Event::Kind::Received);
        std::string text(e.data.begin(), e.data.end());
        // Order is promised within one peer's messages, not between peers, so b's message may turn
        // up anywhere among a's.
        if (text == "from b") continue;
        a_id = e.peer;
        EXPECT_EQ(text, "a" + std::to_string(next_a++));
    }
    EXPECT_EQ(next_a, 50);

    // The server answers one client; the other hears nothing.
    ASSERT_TRUE(server->send(a_id, Channel::Reliable, bytes("hello a")));
    std::vector<Event> at_a, at_b;
    // Client a comes first here because its events are the ones to collect.
    ASSERT_TRUE(pump({a.get(), b.get(), server.get()}, &at_a, [&] { return !at_a.empty(); }));
    for (auto& e : b->poll(0)) at_b.push_back(e);
    ASSERT_EQ(at_a.size(), 1u);
    EXPECT_EQ(std::string(at_a[0].data.begin(), at_a[0].data.end()), "hello a");
    EXPECT_TRUE(at_b.empty());
    EXPECT_GT(server->bytes_sent(), 0u);
    EXPECT_GT(server->bytes_received(), 0u);
}

TEST_F(TransportTest, ALeavingClientIsReportedAndCannotBeSentTo) {
    auto a = join();
    std::vector<Event> seen;
    ASSERT_TRUE(pump({server.get(), a.get()}, &seen, [&] { return !server->peers().empty(); }));
    PeerId id = server->peers().front();
    a->disconnect(a->server());
    seen.clear();
    // The server learns of the departure by polling, so both ends have to run before its peer list
    // changes.
    ASSERT_TRUE(pump({server.get(), a.get()}, &seen, [&] {
        for (const Event& e : seen)
            if (e.kind == Event::Kind::Disconnected && e.peer == id) return true;
        return false;
    }));
    EXPECT_FALSE(server->send(id, Channel::Reliable, bytes("late")));
    EXPECT_TRUE(server->peers().empty());
}

TEST_F(TransportTest, AClientWithNothingAnsweringIsToldSo) {
    std::string error;
    auto lonely = Transport::listen({loopback_ipv4(), 0}, 1, &error);
    // Read before the reset, which destroys the host and frees the port, leaving a number that was
    // valid a moment ago.
    std::uint16_t closed_port = lonely->port();
    lonely.reset();  // nothing listens there now
    auto c = Transport::connect({loopback_ipv4(), closed_port}, &error, 300);
    // Connecting succeeds even with nobody at the other end; the failure arrives later, as a
    // Disconnected event from poll().
    ASSERT_TRUE(c);
    std::vector<Event> seen;
    ASSERT_TRUE(pump({c.get()}, &seen, [&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front().kind, Event::Kind::Disconnected);
}

TEST_F(TransportTest, OversizeMessagesAreRefused) {
    auto a = join();
    ASSERT_TRUE(pump({server.get(), a.get()}, nullptr, [&] { return !server->peers().empty(); }));
    // One byte over the limit is refused, and the same buffer cut to exactly the limit is
    // accepted.
    Bytes big(Transport::kMaxMessage + 1, 7);
    EXPECT_FALSE(a->send(a->server(), Channel::Reliable, big));
    big.resize(Transport::kMaxMessage);
    EXPECT_TRUE(a->send(a->server(), Channel::Reliable, big));
}

TEST_F(TransportTest, ReliableMessagesSurviveLossInOrderAndDelayHoldsThemBack) {
    LinkFaults lossy;
    lossy.loss = 0.3;
    lossy.seed = 7;
    // Set before the client joins, so the connection itself also has to get through the server's
    // losses.
    server->set_faults(lossy);
    auto a = join();
    lossy.seed = 8;
    a->set_faults(lossy);
    // With no list given, the events of connecting are discarded and `got` below starts with the
    // first message, so index i holds message i.
    ASSERT_TRUE(pump({server.get(), a.get()}, nullptr, [&] { return !server->peers().empty(); }));
    constexpr int kMessages = 200;
    for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(a->send(a->server(), Channel::Reliable, bytes(std::to_string(i))));
    std::vector<Event> got;
    ASSERT_TRUE(pump({server.get(), a.get()}, &got, [&] { return got.size() == kMessages; }));
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(std::string(got[i].data.begin(), got[i].data.end()), std::to_string(i));

    LinkFaults slow;
    slow.delay_s = 0.2;
    // Replaces the lossy settings. The client goes back to the defaults, so the delay on a message
    // from client to server comes from the server's side alone.
    server->set_faults(slow);
    a->set_faults({});
    ASSERT_TRUE(a->send(a->server(), Channel::Reliable, bytes("late")));
    const auto sent = std::chrono::steady_clock::now();
    got.clear();
    ASSERT_TRUE(pump({server.get(), a.get()}, &got, [&] { return !got.empty(); }));
    // The clock is read after send() returns, so the measured time can fall a little short of the
    // 200 ms delay; 190 leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(190));
}

}  // namespace
}  // namespace engine::net
