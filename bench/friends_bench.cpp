// The match with friends on the loopback address, host and devices in this process:
// - RollRoundTrip: a device's ask for a roll until its own copy of the match has taken the host's
//   checked roll (one round trip, the hash chain's check and the draw included), median and 99th
//   percentile over the rolls of the run;
// - BytesPerMatch: what the host and each device put on the wire (ENet's headers included) over a
//   whole four-seat match whose devices play their seats at once;
// - HostIdle: the CPU of this thread while a hosted room waits, ticked sixty times a second (the
//   network serviced, discovery answered), as a share of one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "game/friends/room_guest.hpp"
#include "game/friends/room_host.hpp"

namespace {

using namespace game::friends;
using Clock = std::chrono::steady_clock;

HostOptions host_options(int seats, double auto_seconds) {
    HostOptions o;
    o.seats = seats;
    o.bind = {engine::net::loopback_ipv4(), 0};
    o.discoverable = false;
    o.secret_seed = 1;
    o.local_auto_seconds = auto_seconds;
    o.turn_seconds = 60;
    return o;
}

struct Table {
    std::unique_ptr<RoomHost> host;
    std::vector<std::unique_ptr<RoomGuest>> guests;
    Table(int seats, double host_auto, double guest_auto) {
        std::string error;
        host = RoomHost::open(host_options(seats, host_auto), &error);
        for (int i = 1; i < seats; ++i) {
            GuestOptions g;
            g.host = {engine::net::loopback_ipv4(), host->port()};
            g.secret_seed = 10 + i;
            g.local_auto_seconds = guest_auto;
            guests.push_back(RoomGuest::join(g, &error));
        }
        while (host->devices_sitting() < seats) tick(0);
        host->start(&error);
        while (std::any_of(guests.begin(), guests.end(), [](auto& g) { return g->stage() != RoomGuest::Stage::Playing; })) tick(0);
    }
    void tick(double dt) {
        host->tick(dt);
        for (auto& g : guests) g->tick(dt);
    }
};

void RollRoundTrip(benchmark::State& state) {
    // Two seats; the device rolls for RED when its turn comes, the host's timer plays YELLOW at once.
    auto t = std::make_unique<Table>(2, 0, 1e9);
    std::vector<double> micros;
    for (auto _ : state) {
        if (t->guests.front()->match()->over()) {
            state.PauseTiming();
            t = std::make_unique<Table>(2, 0, 1e9);  // a match has about 150 rolls of RED
            state.ResumeTiming();
        }
        RoomGuest& device = *t->guests.front();
        const FriendsMatch* m = device.match();
        while (!m->over() && (m->current_seat() != 1 || m->phase() != Phase::Roll)) {
            if (m->current_seat() == 1 && m->phase() == Phase::Move) device.move(1, m->auto_choice());
            t->tick(0.001);
        }
        if (m->over()) continue;
        const std::uint32_t rolls = m->rolls();
        const auto from = Clock::now();
        device.roll(1);
        while (m->rolls() == rolls) {
            t->host->tick(0);
            device.tick(0);
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - from).count());
    }
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(RollRoundTrip)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BytesPerMatch(benchmark::State& state) {
    for (auto _ : state) {
        Table t(4, 0, 0);
        while (!t.host->match()->over() ||
               std::any_of(t.guests.begin(), t.guests.end(), [](auto& g) { return !g->match()->over(); }))
            t.tick(0.001);
        state.counters["host_bytes"] = static_cast<double>(t.host->bytes_sent());
        double devices = 0;
        for (auto& g : t.guests) devices += static_cast<double>(g->bytes_sent());
        state.counters["device_bytes"] = devices / static_cast<double>(t.guests.size());
        state.counters["steps"] = t.host->match()->step();
    }
}
BENCHMARK(BytesPerMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void HostIdle(benchmark::State& state) {
    std::string error;
    HostOptions o = host_options(4, 10);
    o.discoverable = true;
    o.discovery_port = 0;  // a port of its own: nothing else answers or asks here
    o.dns_sd = false;      // and nothing is published on the machine's network
    auto host = RoomHost::open(o, &error);
    for (auto _ : state) {
        const double cpu = thread_seconds();
        const auto from = Clock::now();
        for (int frame = 0; frame < 120; ++frame) {
            host->tick(1.0 / 60);
            std::this_thread::sleep_until(from + std::chrono::microseconds(16667 * (frame + 1)));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - from).count();
        state.counters["cores"] = (thread_seconds() - cpu) / wall;
    }
}
BENCHMARK(HostIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
