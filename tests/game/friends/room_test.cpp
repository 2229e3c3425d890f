// A host and its devices in one process, on the loopback address: whole matches, the checks of
// every roll, refusals of what a device may not do, drops and comebacks, a host that leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/log.hpp"
#include "game/friends/room_guest.hpp"
#include "game/friends/room_host.hpp"

namespace game::friends {
namespace {

using engine::net::Address;
using engine::net::loopback_ipv4;
using Clock = std::chrono::steady_clock;

HostOptions host_options(int seats, std::uint64_t seed = 1) {
    HostOptions o;
    o.seats = seats;
    // Port 0 lets the system pick a free one, which host->port() then tells, so tests running side
    // by side do not collide.
    o.bind = {loopback_ipv4(), 0};
    o.discoverable = false;
    o.secret_seed = seed;
    o.local_auto_seconds = 0;  // the host's person plays at once
    o.name = "Hosting";
    return o;
}

GuestOptions guest_options(std::uint16_t port, std::uint64_t seed) {
    GuestOptions o;
    o.host = {loopback_ipv4(), port};
    o.secret_seed = seed;
    o.local_auto_seconds = 0;  // each device plays its seat as soon as it may
    o.name = "Guest " + std::to_string(seed);
    return o;
}

// A host and devices, ticked together. Game time runs with the clock (dt is the real time since
// the last round), so the turn timers mean what they mean in a real match.
struct Table {
    std::unique_ptr<RoomHost> host;
    // A slot may be empty, when a test has reset a device; the helpers below pass over it. The
    // references that add() returns point to the devices themselves and survive growth of the
    // vector.
    std::vector<std::unique_ptr<RoomGuest>> guests;
    Clock::time_point last = Clock::now();

    // Here devices counts the guests without the host. Each gets a seed of its own: with seed 2
    // and three devices they are 200, 201 and 202.
    explicit Table(int seats, int devices, std::uint64_t seed = 1) {
        std::string error;
        host = RoomHost::open(host_options(seats, seed), &error);
        EXPECT_TRUE(host) << error;
        for (int i = 0; i < devices; ++i) add(guest_options(host->port(), seed * 100 + i));
        EXPECT_TRUE(run_until([&] { return host->devices_sitting() == devices + 1; }, 5)) << "every device sits";
    }
    // Starts the joining and no more: whether the device is seated or refused shows in later
    // rounds, since host and guest have to be ticked for messages to pass.
    RoomGuest& add(const GuestOptions& o) {
        std::string error;
        guests.push_back(RoomGuest::join(o, &error));
        EXPECT_TRUE(guests.back()) << error;
        return *guests.back();
    }
    void round() {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        host->tick(dt);
        for (auto& g : guests)
            if (g) g->tick(dt);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Runs at least one round before it asks done(), and returns false when the time is up. A
    // done() that is never true can serve just to let time pass.
    bool run_until(const std::function<bool()>& done, double seconds = 60) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            round();
            if (done()) return true;
        }
        return false;
    }
    // Waits until every guest is Playing. A refused guest left in the list would hold this up
    // until the time limit, so a test drops it first.
    bool start() {
        std::string why;
        if (!host->start(&why)) return false;
        return run_until([&] {
            for (auto& g : guests)
                if (g && g->stage() != RoomGuest::Stage::Playing) return false;
            return true;
        }, 5);
    }
    // A guest without a match makes this false, so it suits tables where each device still in the
    // list is playing.
    bool all_over() const {
        if (!host->match() || !host->match()->over()) return false;
        for (auto& g : guests)
            if (g && (!g->match() || !g->match()->over())) return false;
        return true;
    }
};

TEST(FriendsRoom, FourDevicesPlayWholeMatchesAndEndInTheHostsState) {
    for (std::uint64_t seed : {1u, 2u}) {
        Table t(4, 3, seed);
        ASSERT_TRUE(t.start());
        EXPECT_EQ(t.host->room().code.size(), kCodeLength);
        for (auto& g : t.guests) EXPECT_EQ(g->code(), t.host->code());
        ASSERT_TRUE(t.run_until([&] { return t.all_over(); }, 120)) << t.host->match()->capture().describe();
        const MatchSnapshot end = t.host->match()->capture();
        // A match that stopped early could also compare equal, hence the lower bound.
        EXPECT_GT(end.rolls, 100u);
        for (auto& g : t.guests) {
            EXPECT_EQ(g->match()->capture(), end) << "device " << int(g->device()) << ":\n"
                                                  << g->match()->capture().describe() << "\nhost:\n" << end.describe();
            EXPECT_EQ(g->stage(), RoomGuest::Stage::Playing) << g->message();
        }
    }
}

TEST(FriendsRoom, DevicesHoldingSeveralSeatsPlayThemAllAndTheMatchEndsInOneState) {
    // Four seats in turn order YELLOW, GREEN, RED, BLUE. The host plays YELLOW and GREEN; a device
    // asking for two seats gets RED and BLUE; a device asking for two more finds the room full.
    for (std::uint64_t seed : {11u, 12u}) {
        // The table opens a host of its own, which is replaced below by one that holds two seats.
        // The new room opens before the old one is destroyed, which works because each is given a
        // free port.
        Table t(2, 0, seed);
        HostOptions o = host_options(4, seed);
        o.own_seats = 2;
        std::string error;
        t.host = RoomHost::open(o, &error);
        ASSERT_TRUE(t.host) << error;
        GuestOptions pair = guest_options(t.host->port(), seed * 100);
        pair.seats_wanted = 2;
        RoomGuest& two = t.add(pair);
        // The second device may join only when the first holds its seats, or it could get some of
        // them itself.
        ASSERT_TRUE(t.run_until([&] { return two.seats().size() == 2; }, 5));
        // Seats 0 to 3 are YELLOW, RED, GREEN and BLUE, so the host's pair is 0 and 2 and the
        // device is left with 1 and 3.
        EXPECT_TRUE(t.host->holds(0) && t.host->holds(2)) << "the host's YELLOW and GREEN";
        EXPECT_EQ(two.seats(), (std::vector<int>{1, 3})) << "RED and BLUE";
        GuestOptions more = guest_options(t.host->port(), seed * 100 + 1);
        more.seats_wanted = 2;
        RoomGuest& late = t.add(more);
        ASSERT_TRUE(t.run_until([&] { return late.stage() == RoomGuest::Stage::Ended; }, 5));
        EXPECT_EQ(late.message(), "The room is full");
        // Otherwise start() would wait for this ended guest; late must not be used after this.
        t.guests.pop_back();
        ASSERT_TRUE(t.start());
        ASSERT_TRUE(t.run_until([&] { return t.all_over(); }, 120)) << t.host->match()->capture().describe();
        const MatchSnapshot end = t.host->match()->capture();
        EXPECT_EQ(two.match()->capture(), end) << two.message();
        EXPECT_EQ(two.stage(), RoomGuest::Stage::Playing) << two.message();
    }
    // Asking for more seats than are free gives the ones there are.
    Table t(3, 0, 13);
    // Three seats, one of them the host's: of the 3 asked for, 2 can be given, and the device is
    // seated with those rather than refused.
    GuestOptions greedy = guest_options(t.host->port(), 1300);
    greedy.seats_wanted = 3;
    RoomGuest& g = t.add(greedy);
    ASSERT_TRUE(t.run_until([&] { return !g.seats().empty(); }, 5));
    EXPECT_EQ(g.seats(), (std::vector<int>{1, 2})) << "RED and GREEN, all the host left";
}

TEST(FriendsRoom, LossAndDelayOnTheLinkChangeNothingInTheMatch) {
    // Plays one match on the given link and returns the host's last state. The table's seed is
    // fixed, so two calls differ just in loss, delay and timing, and equal results show that none
    // of these reaches the dice or the moves.
    auto play = [](double loss, double delay, std::uint32_t steps) {
        Table t(2, 1, 5);
        engine::net::LinkFaults f;
        f.loss = loss;
        f.delay_s = delay;
        t.host->transport().set_faults(f);
        // Another seed for the device's side, so that the two ends do not lose the same datagrams
        // in step.
        f.seed = 9;
        t.guests[0]->transport()->set_faults(f);
        EXPECT_TRUE(t.start());
        EXPECT_TRUE(t.run_until([&] { return t.host->match()->step() >= steps || t.host->match()->over(); }, 200));
        // The host may be a step ahead, with the message still under way; the states can be
        // compared only at equal steps.
        EXPECT_TRUE(t.run_until([&] { return t.guests[0]->match()->step() == t.host->match()->step(); }, 10));
        EXPECT_EQ(t.guests[0]->match()->capture(), t.host->match()->capture());
        return t.host->match()->capture();
    };
    // Meant to be more steps than a match takes, so that over() is what stops the run.
    const std::uint32_t whole = 100000;
    EXPECT_EQ(play(0.1, 0, whole), play(0, 0, whole)) << "a whole match with a tenth of the datagrams lost";
    EXPECT_EQ(play(0, 0.2, 25), play(0, 0, 25)) << "25 steps with 200 ms more on every message";
}

// A device that speaks the messages itself, to say what a real device never would.
struct RawDevice {
    std::unique_ptr<engine::net::Transport> net;
    std::vector<Message> heard;
    std::vector<std::string> errors;
    std::uint8_t seats_wanted = 1;
    // Table::round() does not tick this device, so a test has to call listen() inside its waiting
    // conditions. That call also sends the Hello once the connection stands; without it the device
    // asks for no seat.
    explicit RawDevice(std::uint16_t port, std::uint8_t seats = 1) : seats_wanted(seats) {
        std::string error;
        net = engine::net::Transport::connect({loopback_ipv4(), port}, &error, 2000);
    }
    void say(const Message& m) { net->send(net->server(), engine::net::Channel::Reliable, encode(m)); }
    void say_bytes(const std::vector<std::uint8_t>& b) { net->send(net->server(), engine::net::Channel::Reliable, b); }
    void listen() {
        for (auto& e : net->poll(0)) {
            if (e.kind == engine::net::Event::Kind::Connected) say(Hello{"Rogue", 0, seats_wanted, {}});
            if (e.kind != engine::net::Event::Kind::Received) continue;
            Decoded d = decode(e.data);
            if (d.message) heard.push_back(*d.message);
            else errors.push_back(d.error);
        }
    }
    // Finds the newest message of type T, searching from the back, or gives null when none has
    // come. The pointer goes into heard, so it is good only until the next listen(), which may
    // move the messages.
    template <class T>
    const T* last() const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (const T* m = std::get_if<T>(&*it)) return m;
        return nullptr;
    }
};

TEST(FriendsRoom, ADeviceCannotActForAnotherSeatOrSayWhatOnlyTheHostSays) {
    Table t(3, 1, 3);
    RawDevice rogue(t.host->port());
    // The three are the host, the honest device and the rogue. The Welcome is needed as well,
    // since the rogue learns its device number from it.
    ASSERT_TRUE(t.run_until([&] {
        rogue.listen();
        return t.host->devices_sitting() == 3 && rogue.last<Welcome>() != nullptr;
    }, 5));
    const std::uint8_t rogue_id = rogue.last<Welcome>()->device;
    int rogue_seat = -1;
    for (int s = 0; s < kSeats; ++s)
        if (t.host->room().seats[s].device == rogue_id) rogue_seat = s;
    ASSERT_GE(rogue_seat, 0);
    ASSERT_TRUE(t.start());
    // In the rogue's turn nobody else acts: the host's timer waits the turn and a grace for it.
    ASSERT_TRUE(t.run_until([&] {
        rogue.listen();
        return t.host->match()->current_seat() == rogue_seat;
    }, 30));
    // Both sides are compared with one snapshot afterwards, so the device first has to catch up
    // with the host.
    ASSERT_TRUE(t.run_until([&] { return t.guests[0]->match()->step() == t.host->match()->step(); }, 5));
    const MatchSnapshot before = t.host->match()->capture();
    const int other = 1;  // RED, the honest device's seat
    const std::uint32_t step = before.step;

    Hash share{};
    share[0] = 1;
    // Refusals logged earlier would satisfy the checks at the end, so the history starts empty
    // here.
    engine::Log::instance().clear_history();
    // The Rolled names the current step and the seat in turn, so it is not turned down for being
    // out of place: a device may not send one at all. Moved and Start are the host's in the same
    // way.
    const std::vector<Message> cheats = {
        RollAsk{step, static_cast<std::uint8_t>(other), share},
        MoveAsk{step, static_cast<std::uint8_t>(other), 0},
        Rolled{step, static_cast<std::uint8_t>(rogue_seat), before.rolls, share, share, rogue_id, 6, false},
        RollAsk{step + 1, static_cast<std::uint8_t>(rogue_seat), share},  // for a step to come: dropped
        Moved{step, static_cast<std::uint8_t>(other), 0, false},
        Start{},
        Emoji{static_cast<std::uint8_t>(other), 1},
    };
    for (const Message& m : cheats) rogue.say(m);
    // Each is refused and logged; a quiet moment later every state is as it was.
    for (int i = 0; i < 50; ++i) {
        rogue.listen();
        // Ticks of 0 handle messages without letting game time pass. With real time the host's
        // timer could play the silent rogue's turn and change the state being compared.
        t.host->tick(0);
        t.guests[0]->tick(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(t.host->match()->capture(), before);
    EXPECT_EQ(t.guests[0]->match()->capture(), before);
    EXPECT_TRUE(engine::Log::instance().contains(std::string("asked to roll for ") + colour_of_seat(other) + ", a seat it does not hold: refused"));
    EXPECT_TRUE(engine::Log::instance().contains(std::string("asked to move for ") + colour_of_seat(other) + ", a seat it does not hold: refused"));
    EXPECT_TRUE(engine::Log::instance().contains("sent a message only the host sends: refused"));
    EXPECT_TRUE(engine::Log::instance().contains("sent an emoji for a seat it does not hold: refused"));
    EXPECT_TRUE(t.guests[0]->take_emoji().empty());
}

TEST(FriendsRoom, AnEmojiReachesEveryDeviceFromTheSeatOfItsSender) {
    Table t(3, 2, 9);
    ASSERT_TRUE(t.start());
    const int red = 1, green = 2;  // the two devices' seats, in the order they sat
    ASSERT_TRUE(t.guests[0]->holds(red));
    ASSERT_TRUE(t.guests[1]->holds(green));
    auto heard = [](std::vector<Emoji>& into, std::vector<Emoji> more) { into.insert(into.end(), more.begin(), more.end()); };
    std::vector<Emoji> at_host, at_red, at_green;
    // Taking empties what a side has collected, so the parts are gathered round by round.
    auto gather = [&] {
        heard(at_host, t.host->take_emoji());
        heard(at_red, t.guests[0]->take_emoji());
        heard(at_green, t.guests[1]->take_emoji());
    };
    t.host->send_emoji(0, 2);
    t.guests[0]->send_emoji(red, 5);
    t.guests[1]->send_emoji(red, 1);  // not its seat: never sent
    t.guests[1]->send_emoji(green, kEmojiCount);  // not a face of the row: never sent
    ASSERT_TRUE(t.run_until([&] {
        gather();
        return at_host.size() >= 2 && at_red.size() >= 2 && at_green.size() >= 2;
    }, 5));
    // Runs on for 0.3 seconds whatever happens, so that an emoji that should not have been sent
    // has time to turn up and spoil the comparison.
    t.run_until([] { return false; }, 0.3);
    gather();
    const std::vector<Emoji> both = {{0, 2}, {static_cast<std::uint8_t>(red), 5}};
    EXPECT_EQ(at_host, both);
    EXPECT_EQ(at_red, both) << "the sender hears its own, passed on by the host";
    EXPECT_EQ(at_green, both);
}

TEST(FriendsRoom, ADeviceFloodingEmojiHasTheRestDropped) {
    Table t(2, 0, 10);
    RawDevice chatty(t.host->port());
    ASSERT_TRUE(t.run_until([&] {
        chatty.listen();
        return chatty.last<Welcome>() != nullptr && chatty.last<RoomState>() != nullptr;
    }, 5));
    ASSERT_TRUE(t.start());
    // Each one is valid, with the seat the device holds and a face from the list, so the rate
    // alone can get them dropped.
    for (int i = 0; i < 200; ++i) chatty.say(Emoji{1, static_cast<std::uint8_t>(i % kEmojiCount)});
    std::size_t passed_on = 0;
    for (int i = 0; i < 100; ++i) {
        chatty.listen();
        // A hundred ticks of a millisecond make a tenth of a second of game time, far too little
        // for 200 emoji. At most 10 may pass in it, and at least one must, since the limit is not
        // a ban.
        t.host->tick(0.001);
        passed_on += t.host->take_emoji().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(passed_on, 0u);
    EXPECT_LE(passed_on, 10u);
    EXPECT_TRUE(engine::Log::instance().contains("sends emoji faster than they are passed on: dropped"));
}

TEST(FriendsRoom, ADeviceOfSeveralSeatsActsForThoseOnlyAndSendsFromEach) {
    Table t(3, 0, 14);
    RawDevice pair(t.host->port(), 2);
    // Waits for a state that shows seat 2 taken, since the newest RoomState may be from before the
    // device sat down.
    ASSERT_TRUE(t.run_until([&] {
        pair.listen();
        return pair.last<RoomState>() && pair.last<RoomState>()->seats[2].device != kNoDevice;
    }, 5));
    const std::uint8_t id = pair.last<Welcome>()->device;
    EXPECT_EQ(pair.last<RoomState>()->seats[1].device, id);
    EXPECT_EQ(pair.last<RoomState>()->seats[2].device, id);
    ASSERT_TRUE(t.start());
    engine::Log::instance().clear_history();
    Hash share{};
    // Step 0 is where the match stands, so these are not dropped as belonging to another step;
    // what is wrong is seat 0, YELLOW, which the host holds.
    pair.say(RollAsk{0, 0, share});
    pair.say(MoveAsk{0, 0, 0});
    pair.say(Emoji{0, 1});
    pair.say(Emoji{2, 4});  // from its second seat: passed on
    std::vector<Emoji> heard;
    for (int i = 0; i < 100; ++i) {
        pair.listen();
        t.host->tick(0);
        for (const Emoji& e : t.host->take_emoji()) heard.push_back(e);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(engine::Log::instance().contains("asked to roll for YELLOW, a seat it does not hold: refused"));
    EXPECT_TRUE(engine::Log::instance().contains("asked to move for YELLOW, a seat it does not hold: refused"));
    EXPECT_TRUE(engine::Log::instance().contains("sent an emoji for a seat it does not hold: refused"));
    EXPECT_EQ(heard, (std::vector<Emoji>{{2, 4}}));
    EXPECT_EQ(t.host->match()->step(), 0u) << "nothing it asked for another seat was taken";
}

TEST(FriendsRoom, ADeviceOfAnotherVersionIsToldBothVersions) {
    Table t(2, 0, 4);
    RawDevice other(t.host->port());
    std::vector<std::uint8_t> hello = encode(Hello{"Later", 0, 1, {}});
    hello[2] = kProtocolVersion + 1;
    ASSERT_TRUE(t.run_until([&] {
        // Polls by hand, because listen() would greet with a Hello of the current version.
        for (auto& e : other.net->poll(0)) {
            if (e.kind == engine::net::Event::Kind::Connected) other.say_bytes(hello);
            if (e.kind == engine::net::Event::Kind::Received)
                if (Decoded d = decode(e.data); d.message) other.heard.push_back(*d.message);
        }
        return other.last<Refused>() != nullptr;
    }, 5));
    const std::string reason = other.last<Refused>()->reason;
    EXPECT_NE(reason.find("version " + std::to_string(kProtocolVersion)), std::string::npos) << reason;
    EXPECT_NE(reason.find("version " + std::to_string(kProtocolVersion + 1)), std::string::npos) << reason;
    EXPECT_EQ(t.host->devices_sitting(), 1);
}

// A host that speaks the messages itself, to send a device rolls that do not check.
struct RawHost {
    std::unique_ptr<engine::net::Transport> net;
    // Set by listen() when a device connects; say() has nobody to speak to before that.
    engine::net::PeerId device = 0;
    RawHost() {
        std::string error;
        net = engine::net::Transport::listen({loopback_ipv4(), 0}, 2, &error);
    }
    void say(const Message& m) { net->send(device, engine::net::Channel::Reliable, encode(m)); }
    std::vector<Message> listen() {
        std::vector<Message> out;
        for (auto& e : net->poll(0)) {
            if (e.kind == engine::net::Event::Kind::Connected) device = e.peer;
            if (e.kind == engine::net::Event::Kind::Received)
                if (Decoded d = decode(e.data); d.message) out.push_back(*d.message);
        }
        return out;
    }
};

TEST(FriendsRoom, ARollThatDoesNotCheckEndsTheMatchWithAMessage) {
    const Ticket nonce{};
    // The commitment of chain goes out in Start. The other chain is just as well formed but grown
    // from another seed, so its values do not lead to that commitment.
    HashChain chain(Hash{}, 16), other_chain(Hash{{9}}, 16);
    const Hash share = SecretSource(77).hash();
    const Hash v0 = *chain.value_for(0);
    // The right die for these values, from which the cases depart. In the second, die % 6 + 1 is
    // always another face, 3 giving 4 and 6 giving 1. The first sends a foreign chain value with
    // the die that fits it, so that the commitment is what gives it away.
    const int die = draw_die(nonce, 0, v0, share);
    struct Case {
        const char* what;
        Rolled roll;
        bool ask_share;  // the roll claims to be made with this device's share
        const char* message;
    } cases[] = {
        {"a chain value not committed to", Rolled{0, 0, 0, *other_chain.value_for(0), share, kHostDevice, static_cast<std::uint8_t>(draw_die(nonce, 0, *other_chain.value_for(0), share)), false}, false, "does not check against the dice the host committed to"},
        {"a die other than the draw", Rolled{0, 0, 0, v0, share, kHostDevice, static_cast<std::uint8_t>(die % 6 + 1), false}, false, "is not the die its values give"},
        {"a share that is not the device's", Rolled{0, 0, 0, v0, share, 2, static_cast<std::uint8_t>(die), false}, true, "was not made with this device's share"},
        {"a roll out of order", Rolled{3, 0, 0, v0, share, kHostDevice, static_cast<std::uint8_t>(die), false}, false, "came out of order"},
        {"a roll for a seat not in turn", Rolled{0, 1, 0, v0, share, kHostDevice, static_cast<std::uint8_t>(die), false}, false, "the match does not allow"},
        {"the host's own share after asking the device's", Rolled{0, 0, 0, v0, share, kHostDevice, static_cast<std::uint8_t>(die), false}, true, "without the share the host asked this device for"},
    };
    for (const Case& c : cases) {
        RawHost rogue;
        std::string error;
        GuestOptions o = guest_options(rogue.net->port(), 5);
        // Keeps the device from acting by itself while the rolls are tried.
        o.local_auto_seconds = 1000;
        auto guest = RoomGuest::join(o, &error);
        ASSERT_TRUE(guest) << error;
        bool welcomed = false;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end && guest->stage() != RoomGuest::Stage::Ended) {
            for (const Message& m : rogue.listen()) {
                if (std::holds_alternative<Hello>(m) && !welcomed) {
                    welcomed = true;
                    RoomState room;
                    room.code = "AAAAA";
                    room.seats[0] = {kHostDevice, "Rogue", 0, true};
                    room.seats[1] = {2, "Guest", 0, true};
                    // These three give the device a match: its number, the room in which that
                    // number holds seat 1, then the start with the commitment. The 100 counts
                    // tenths of a second, so a turn has ten seconds.
                    rogue.say(Welcome{2, {}, "AAAAA"});
                    rogue.say(room);
                    rogue.say(Start{nonce, chain.commitment(), chain.length(), 2, 100});
                    if (c.ask_share) rogue.say(ShareAsk{0});
                    else rogue.say(c.roll);
                }
                // The device has given its share by now, yet the roll carries another one, named
                // as device 2's in one case and as the host's in the other. Each must be noticed.
                if (std::holds_alternative<ShareGive>(m)) rogue.say(c.roll);  // not the share it gave
            }
            guest->tick(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(guest->match()) << c.what << ": the match had started";
        ASSERT_EQ(guest->stage(), RoomGuest::Stage::Ended) << c.what;
        EXPECT_NE(guest->message().find(c.message), std::string::npos) << c.what << ": " << guest->message();
        EXPECT_EQ(guest->match()->step(), 0u) << c.what << ": nothing of it was taken";
    }
}

TEST(FriendsRoom, ADroppedDeviceIsAutoPlayedAndComesBackWithItsTicketToTheWholeMatch) {
    Table t(2, 1, 6);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.run_until([&] { return t.host->match()->step() >= 20; }));
    // Copied now, since the device that holds it is about to be destroyed.
    const Ticket ticket = t.guests[0]->ticket();
    GuestOptions back = guest_options(t.host->port(), 600);  // a new run of the device: new secrets
    back.ticket = ticket;
    t.guests[0].reset();  // gone without a word, as a killed process
    // Throws away older notices, so that the Dropped found below comes from this drop.
    t.host->take_notices();
    ASSERT_TRUE(t.run_until([&] {
        for (const RoomNotice& n : t.host->take_notices())
            if (n.kind == RoomNotice::Kind::Dropped) return true;
        return false;
    }, 15)) << "the host notices the drop";
    const std::uint32_t at_drop = t.host->match()->step();
    ASSERT_TRUE(t.run_until([&] { return t.host->match()->step() >= at_drop + 6; }, 60)) << "the timer plays the absent seat";

    // Someone else cannot take the seat with a ticket of their own.
    GuestOptions thief = guest_options(t.host->port(), 700);
    thief.ticket = Ticket{{1, 2, 3}};
    RoomGuest& stolen = t.add(thief);
    ASSERT_TRUE(t.run_until([&] { return stolen.stage() == RoomGuest::Stage::Ended; }, 5));
    EXPECT_NE(stolen.message().find("no longer held"), std::string::npos) << stolen.message();

    RoomGuest& returned = t.add(back);
    // The match is tested for first, as the returned device has none until the host has sent it
    // again; equal steps then mean that it has caught up.
    ASSERT_TRUE(t.run_until([&] { return returned.match() && returned.match()->step() == t.host->match()->step(); }, 10));
    EXPECT_EQ(returned.match()->capture(), t.host->match()->capture()) << "the whole match, replayed and checked";
    // The list now holds an empty slot and the refused thief besides this device. The wait names
    // the two matches it means, because all_over() would ask the thief for a finished one as well.
    ASSERT_TRUE(t.run_until([&] { return returned.match()->over() && t.host->match()->over(); }, 120));
    EXPECT_EQ(returned.match()->capture(), t.host->match()->capture());
}

TEST(FriendsRoom, WhenTheHostLeavesEveryDeviceSaysSo) {
    Table t(3, 2, 8);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.run_until([&] { return t.host->match()->step() >= 5; }));
    // The host object stays and goes on being ticked by the rounds, so the closing message can
    // still go out.
    t.host->close("The host closed the room");
    ASSERT_TRUE(t.run_until([&] {
        for (auto& g : t.guests)
            if (g->stage() != RoomGuest::Stage::Ended) return false;
        return true;
    }, 5));
    for (auto& g : t.guests) EXPECT_EQ(g->message(), "The host closed the room");
}

}  // namespace
}  // namespace game::friends
