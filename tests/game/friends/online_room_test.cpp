// The friends' match through a room on an XMPP server (a Prosody of the test's own on loopback):
// whole seeded matches of headless devices, every device ending in the host's state; the server
// restarted mid-match, a device losing its connection and coming back, a room that is full, and
// a message that does not decode.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/net/xmpp/base64.hpp"
#include "engine/net/xmpp/password_store.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "game/friends/online_rooms.hpp"
#include "game/friends/room_guest.hpp"
#include "game/friends/room_host.hpp"
#include "support/prosody.hpp"

namespace game::friends {
namespace {

namespace xmpp = engine::net::xmpp;
using Clock = std::chrono::steady_clock;

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in, and
// that has to be the test's own body. The loop that runs once makes the whole a single statement,
// ended by the caller's semicolon.
#define START_OR_SKIP(server)                             \
    do {                                                  \
        std::string why_;                                 \
        if (!(server).start(&why_)) GTEST_SKIP() << why_; \
    } while (0)

// Devices on accounts of the test's server: the host's and the guests', ticked together with the
// clock, each account polled too (as the game's online session does every frame).
struct OnlineTable {
    testing_support::Prosody& server;
    // Behind pointers, so that the references handed out and the links made from an account stay
    // valid when the vector grows. Guest i of the constructor plays through accounts[i + 1].
    std::vector<std::unique_ptr<xmpp::Client>> accounts;  // [0] hosts
    std::unique_ptr<RoomHost> host;
    std::vector<std::unique_ptr<RoomGuest>> guests;
    Clock::time_point last = Clock::now();

    // Here devices counts the guests alone, so the loop makes one account more, for the host. With
    // 4 seats, 3 devices and seed 3 that is device0 to device3, and guests seeded 300, 301 and
    // 302.
    OnlineTable(testing_support::Prosody& s, int seats, int devices, std::uint64_t seed) : server(s) {
        for (int i = 0; i <= devices; ++i) add_account("device" + std::to_string(i));
        // Waits for the rooms service too, not just for the sign-in, before a link is made from an
        // account. There is no host or guest yet, so the rounds poll the accounts and nothing
        // else.
        EXPECT_TRUE(run_until([&] {
            for (auto& a : accounts)
                if (a->status() != xmpp::Status::Online || a->rooms_service().empty()) return false;
            return true;
        }, 20)) << "every account signs in";
        HostOptions o;
        o.seats = seats;
        o.discoverable = false;
        o.secret_seed = seed;
        o.local_auto_seconds = 0;
        o.name = "Hosting";
        o.link = online_host_link(*accounts[0]);
        std::string error;
        host = RoomHost::open(o, &error);
        EXPECT_TRUE(host) << error;
        for (int i = 0; i < devices; ++i) add_guest(*accounts[static_cast<std::size_t>(i + 1)], seed * 100 + i);
        EXPECT_TRUE(run_until([&] { return host->devices_sitting() == devices + 1; }, 20)) << "every device sits";
    }
    // The links of the guests and the host were made from the accounts, so the accounts go last.
    ~OnlineTable() {
        guests.clear();
        host.reset();
        accounts.clear();
    }
    // Returns before the account has signed in; a caller has to run rounds until it is online and
    // has a rooms service before joining a room with it.
    xmpp::Client& add_account(const std::string& name) {
        accounts.push_back(std::make_unique<xmpp::Client>(server.settings(), xmpp::Credentials{name, xmpp::generate_password()},
                                                          xmpp::Client::Start::RegisterFirst, "game"));
        accounts.back()->connect();
        return *accounts.back();
    }
    // Reads the code from the host, so the host must be open. The guest is not seated yet when
    // this returns: sitting down or being refused comes out of later rounds.
    RoomGuest& add_guest(xmpp::Client& account, std::uint64_t seed) {
        GuestOptions o;
        o.secret_seed = seed;
        o.local_auto_seconds = 0;
        o.name = "Guest " + std::to_string(seed);
        o.link = online_guest_link(account, host->code());
        o.where = "in room " + host->code();
        std::string error;
        guests.push_back(RoomGuest::join(o, &error));
        EXPECT_TRUE(guests.back()) << error;
        return *guests.back();
    }
    // The accounts are polled before the host and the guests tick, so that what has arrived can be
    // handled in the same round. The short sleep keeps the loop from taking a whole core.
    void round() {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        for (auto& a : accounts) a->poll(0);
        if (host) host->tick(dt);
        for (auto& g : guests)
            if (g) g->tick(dt);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Runs a round before it first asks, so done() is not answered from a state older than the
    // call. False means that the time ran out.
    bool run_until(const std::function<bool()>& done, double seconds = 60) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            round();
            if (done()) return true;
        }
        return false;
    }
    bool start() {
        std::string why;
        if (!host->start(&why)) return false;
        return run_until([&] {
            for (auto& g : guests)
                if (g && g->stage() != RoomGuest::Stage::Playing) return false;
            return true;
        }, 20);
    }
    bool all_over() const {
        if (!host->match() || !host->match()->over()) return false;
        for (auto& g : guests)
            if (g && (!g->match() || !g->match()->over())) return false;
        return true;
    }
    // Compares whole snapshots, so call it once all_over() has held. A device is still in Playing
    // after the last move; Ended would mean that it had fallen out of the match.
    void expect_everyone_in_the_hosts_state() const {
        const MatchSnapshot end = host->match()->capture();
        for (auto& g : guests) {
            ASSERT_TRUE(g->match());
            EXPECT_EQ(g->match()->capture(), end) << "device " << int(g->device()) << ":\n" << g->match()->capture().describe()
                                                  << "\nhost:\n" << end.describe();
            EXPECT_EQ(g->stage(), RoomGuest::Stage::Playing) << g->message();
        }
    }
};

TEST(FriendsOnline, FourDevicesPlayWholeMatchesThroughTheServerAndEndInTheHostsState) {
    testing_support::Prosody server;
    START_OR_SKIP(server);
    for (std::uint64_t seed : {3u, 4u}) {
        OnlineTable t(server, 4, 3, seed);
        ASSERT_TRUE(t.start());
        ASSERT_TRUE(t.run_until([&] { return t.all_over(); }, 150)) << t.host->match()->capture().describe();
        // Keeps the comparison from passing on a match that hardly ran.
        EXPECT_GT(t.host->match()->capture().rolls, 100u);
        t.expect_everyone_in_the_hosts_state();
    }
}

TEST(FriendsOnline, AServerRestartedMidMatchAndADeviceThatLosesItsConnectionBothFinish) {
    testing_support::Prosody server;
    START_OR_SKIP(server);
    OnlineTable t(server, 3, 2, 7);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.run_until([&] { return t.host->match()->step() >= 20; }, 60));

    // One device's connection goes; it comes back into the same match with its ticket.
    t.accounts[1]->break_connection_for_test();
    // The loss has to be seen first: until the guest notices it, connected() would still be true
    // and the next wait could pass without any comeback.
    ASSERT_TRUE(t.run_until([&] { return !t.guests[0]->connected(); }, 20));
    ASSERT_TRUE(t.run_until([&] { return t.guests[0]->connected() && t.host->match()->step() >= 40; }, 60)) << t.guests[0]->message();

    // The whole server goes down and comes back: the host makes its room again, the devices come back.
    std::string why;
    ASSERT_TRUE(server.restart(&why)) << why;
    ASSERT_TRUE(t.run_until([&] { return !t.guests[0]->connected() && !t.guests[1]->connected(); }, 20));
    // Taken while both devices are away, to show below that the match went further than this.
    const std::uint32_t before = t.host->match()->step();
    ASSERT_TRUE(t.run_until([&] { return t.guests[0]->connected() && t.guests[1]->connected(); }, 30))
        << t.guests[0]->message() << " / " << t.guests[1]->message();
    ASSERT_TRUE(t.run_until([&] { return t.all_over(); }, 150)) << t.host->match()->capture().describe();
    EXPECT_GT(t.host->match()->step(), before);
    t.expect_everyone_in_the_hosts_state();
}

TEST(FriendsOnline, AFullRoomSaysSoAndAMessageThatDoesNotDecodeChangesNothing) {
    testing_support::Prosody server;
    START_OR_SKIP(server);
    OnlineTable t(server, 2, 1, 11);
    xmpp::Client& late = t.add_account("late");
    ASSERT_TRUE(t.run_until([&] { return late.status() == xmpp::Status::Online && !late.rooms_service().empty(); }, 20));
    RoomGuest& refused = t.add_guest(late, 99);
    ASSERT_TRUE(t.run_until([&] { return refused.stage() == RoomGuest::Stage::Ended; }, 20));
    EXPECT_EQ(refused.message(), "The room is full");
    // The refused guest stays in Ended, while start() waits for every guest to be Playing, so it
    // has to go first. The reference refused is dead from here on.
    t.guests.pop_back();

    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.run_until([&] { return t.host->match()->step() >= 6; }, 60));
    // The sitting device's account sends bytes that are no message of the match, as base64 that
    // reads and as base64 that does not: both are dropped, and the device plays on.
    const std::string host_jid = t.accounts[0]->full_jid();
    const std::string room = online_room_name(t.host->code());
    auto raw = [&](const std::string& text) {
        t.accounts[1]->send_raw_for_test("<message type='headline' to='" + host_jid + "'><link xmlns='" + xmpp::kLinkNamespace +
                                         "' room='" + room + "' kind='data'>" + text + "</link></message>");
    };
    // Valid base64, but the bytes do not open with the letters Z and L of a protocol message.
    raw(xmpp::base64_encode(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    raw("%%%");
    ASSERT_TRUE(t.run_until([&] { return t.all_over(); }, 150)) << t.host->match()->capture().describe();
    t.expect_everyone_in_the_hosts_state();
    // Without this the test would also pass if neither message had reached the host at all.
    EXPECT_TRUE(engine::Log::instance().contains("does not decode"));
}

}  // namespace
}  // namespace game::friends
