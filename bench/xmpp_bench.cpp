// Rooms on an XMPP server of the bench's own (Prosody on the loopback address, as the tests start
// it): the round trip of a roll's messages through the server, and how many rooms of four devices
// at once one Prosody carries.
//
//   build/bench/xmpp_bench                       # the round trip, then 50 and 200 rooms at once
//   build/bench/xmpp_bench --rooms 50 --rounds 40
//
// A round is what a roll costs between devices: a device asks (a message of 80 bytes to the
// host), the host answers every device of the room (80 bytes each). The round trip is from the ask
// to the asking device's answer. In the load run every room plays its rounds one after another,
// all rooms at once, each device on its own account and connection, the rooms shared among a few
// processes (standing for the machines the devices would be on: a TLS handshake waits for the
// server); it reports the round trip's median and 99th percentile under that load, the
// stanzas a second the devices sent through the server, and the server's CPU. Everything runs on
// 127.0.0.1, for a bounded number of rounds.
#include <sys/resource.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/net/xmpp/client.hpp"
#include "engine/net/xmpp/password_store.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "support/prosody.hpp"

namespace {

namespace xmpp = engine::net::xmpp;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMessageBytes = 80;

struct Device {
    std::unique_ptr<xmpp::Client> client;
    std::unique_ptr<xmpp::RoomLink> link;
    bool connected = false;
    bool failed = false;
};

struct Room {
    std::vector<Device> devices;  // [0] hosts
    int rounds_left = 0;
    int answers_left = 0;
    std::size_t asker = 1;
    Clock::time_point asked{};
};

double cpu_seconds_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        std::size_t next = text.find(' ', at);
        if (next == std::string::npos) next = text.size();
        fields.push_back(text.substr(at, next - at));
        at = next + 1;
    }
    // utime and stime are the 14th and 15th fields; fields[0] here is the 3rd.
    return fields.size() > 12 ? (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK) : 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

// Every device of every room polled once.
void step(std::vector<Room>& rooms, const std::function<void(Room&, std::size_t, const xmpp::Event&)>& on_event) {
    for (Room& r : rooms)
        for (std::size_t d = 0; d < r.devices.size(); ++d) {
            Device& device = r.devices[d];
            if (device.link) {
                for (const xmpp::Event& e : device.link->poll(0)) on_event(r, d, e);
            } else {
                device.client->poll(0);
            }
        }
}

bool open_rooms(const testing_support::Prosody& server, std::vector<Room>& rooms, std::size_t first, std::size_t count, double* seconds) {
    const auto start = Clock::now();
    rooms.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = first + k;
        for (std::size_t d = 0; d < 4; ++d) {
            Device device;
            device.client = std::make_unique<xmpp::Client>(server.settings(),
                                                           xmpp::Credentials{"d" + std::to_string(i) + "-" + std::to_string(d), xmpp::generate_password()},
                                                           xmpp::Client::Start::RegisterFirst, "bench");
            rooms[k].devices.push_back(std::move(device));
        }
    }
    // Every device is looked at (the predicate may start it), not only up to the first that is not there.
    auto all = [&](auto&& pred) {
        bool every = true;
        for (Room& r : rooms)
            for (Device& d : r.devices) every = pred(d) && every;
        return every;
    };
    const auto until = Clock::now() + std::chrono::seconds(300);
    auto wait = [&](auto&& pred, auto&& on_event) {
        auto report = Clock::now() + std::chrono::seconds(10);
        while (!all(pred)) {
            if (Clock::now() > until) return false;
            step(rooms, on_event);
            if (std::getenv("XMPP_BENCH_DEBUG") && Clock::now() > report) {
                report = Clock::now() + std::chrono::seconds(10);
                std::map<std::string, int> by;
                for (Room& r : rooms)
                    for (Device& d : r.devices) ++by[std::string(xmpp::status_name(d.client->status())) + " " + d.client->failure_text()];
                for (const auto& [what, n] : by) std::fprintf(stderr, "xmpp_bench[%zu]: %d accounts %s\n", first, n, what.c_str());
            }
        }
        return true;
    };
    auto none = [](Room&, std::size_t, const xmpp::Event&) {};
    // Accounts come in a few at a time, as players do, not all in the same instant.
    std::size_t connecting = 0;
    auto signed_in = [&](Device& d) {
        if (d.client->status() == xmpp::Status::Offline && !d.connected && connecting < 16) {
            d.client->connect();
            ++connecting;
        }
        const bool there = d.client->status() == xmpp::Status::Online && !d.client->rooms_service().empty();
        if ((there || d.client->status() == xmpp::Status::Failed) && !d.connected) {
            d.connected = true;
            --connecting;
        }
        return there;
    };
    if (!wait(signed_in, none)) {
        std::map<std::string, int> by;
        for (Room& r : rooms)
            for (Device& d : r.devices) ++by[std::string(xmpp::status_name(d.client->status())) + " " + d.client->failure_text()];
        for (const auto& [what, n] : by) std::fprintf(stderr, "xmpp_bench: %d accounts %s\n", n, what.c_str());
        std::fprintf(stderr, "xmpp_bench: not every account signed in\n");
        return false;
    }
    for (Room& r : rooms)
        for (Device& d : r.devices) d.connected = false;
    std::string error;
    for (std::size_t k = 0; k < count; ++k)
        rooms[k].devices[0].link = xmpp::RoomLink::host(*rooms[k].devices[0].client, "bench-" + std::to_string(first + k), 3, &error);
    if (!wait([](Device& d) { return !d.link || !d.link->is_host() || d.link->open(); }, none)) return false;
    for (std::size_t k = 0; k < count; ++k)
        for (std::size_t d = 1; d < 4; ++d)
            rooms[k].devices[d].link = xmpp::RoomLink::join(*rooms[k].devices[d].client, "bench-" + std::to_string(first + k), &error, 60000);
    auto mark = [](Room& r, std::size_t d, const xmpp::Event& e) {
        if (e.kind == xmpp::Event::Kind::Connected && d > 0) r.devices[d].connected = true;
        if (e.kind == xmpp::Event::Kind::Disconnected && d > 0) r.devices[d].failed = true;
    };
    if (!wait([](Device& d) { return d.link->is_host() || d.connected || d.failed; }, mark)) return false;
    if (!wait([](Device& d) { return !d.link->is_host() || d.link->peers().size() == 3; }, mark)) return false;
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return true;
}

// Plays `rounds` rounds in every room at once; the round trips in milliseconds.
std::vector<double> play(std::vector<Room>& rooms, int rounds, double* seconds, std::uint64_t* stanzas) {
    const std::vector<std::uint8_t> message(kMessageBytes, 0x5a);
    std::vector<double> trips;
    auto ask = [&](Room& r) {
        Device& asker = r.devices[r.asker];
        r.asked = Clock::now();
        r.answers_left = 3;
        asker.link->send(asker.link->server(), xmpp::Channel::Reliable, message);
    };
    for (Room& r : rooms) {
        r.rounds_left = rounds;
        ask(r);
    }
    std::uint64_t sent_before = 0;
    for (Room& r : rooms)
        for (Device& d : r.devices) sent_before += d.client->stanzas_sent();
    std::size_t playing = rooms.size();
    const auto start = Clock::now();
    const auto until = start + std::chrono::seconds(300);
    auto on_event = [&](Room& r, std::size_t d, const xmpp::Event& e) {
        if (e.kind != xmpp::Event::Kind::Received) return;
        if (d == 0) {
            for (xmpp::PeerId p : r.devices[0].link->peers()) r.devices[0].link->send(p, xmpp::Channel::Reliable, message);
            return;
        }
        if (d == r.asker) trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r.asked).count());
        if (--r.answers_left > 0) return;
        if (--r.rounds_left == 0) {
            --playing;
            return;
        }
        r.asker = r.asker % 3 + 1;
        ask(r);
    };
    while (playing > 0 && Clock::now() < until) step(rooms, on_event);
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *stanzas = 0;
    for (Room& r : rooms)
        for (Device& d : r.devices) *stanzas += d.client->stanzas_sent();
    *stanzas -= sent_before;
    return trips;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> counts = {50, 200};
    int rounds = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rooms") == 0) counts = {static_cast<std::size_t>(std::atoi(argv[i + 1]))};
        else if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    }
    // Four connections a room, on both sides of the loopback.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    engine::Log::instance().set_echo_stderr(false);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (std::getenv("XMPP_BENCH_DEBUG")) engine::Log::instance().set_verbose(true), engine::Log::instance().set_echo_stderr(true);

    testing_support::Prosody server;
    std::string why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "xmpp_bench: %s\n", why.c_str());
        return 1;
    }
    {
        std::vector<Room> one;
        double setup = 0, seconds = 0;
        std::uint64_t stanzas = 0;
        if (!open_rooms(server, one, 0, 1, &setup)) return 1;
        const std::vector<double> trips = play(one, 500, &seconds, &stanzas);
        std::printf("round trip of a roll through Prosody on loopback, one room alone: median %.2f ms, 99th percentile %.2f ms (%zu rolls)\n",
                    percentile(trips, 0.5), percentile(trips, 0.99), trips.size());
    }
    std::size_t next_name = 1;
    for (std::size_t count : counts) {
        // Devices in a few processes of their own, as on machines of their own: a TLS handshake or
        // a sign-in waits for the server, and libstrophe's clients are kept to one thread each.
        const std::size_t workers = std::min<std::size_t>(8, std::max<std::size_t>(1, count / 10));
        struct Worker {
            pid_t pid = 0;
            int go = -1;       // parent -> child: start playing
            int report = -1;   // child -> parent: ready, then the results
        };
        std::vector<Worker> children(workers);
        for (std::size_t t = 0; t < workers; ++t) {
            const std::size_t n = count / workers + (t < count % workers ? 1 : 0);
            const std::size_t first = next_name;
            next_name += n;
            int go[2], report[2];
            if (pipe(go) != 0 || pipe(report) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                ::close(go[1]);
                ::close(report[0]);
                std::vector<Room> rooms;
                double setup = 0, seconds = 0;
                std::uint64_t sent = 0;
                const char ok = open_rooms(server, rooms, first, n, &setup) ? 1 : 0;
                if (::write(report[1], &ok, 1) != 1) _exit(1);
                char start = 0;
                if (::read(go[0], &start, 1) != 1 || !ok) _exit(1);
                const std::vector<double> trips = play(rooms, rounds, &seconds, &sent);
                const std::uint64_t size = trips.size();
                if (::write(report[1], &sent, sizeof sent) < 0 || ::write(report[1], &size, sizeof size) < 0 ||
                    ::write(report[1], trips.data(), size * sizeof(double)) < 0) {
                }
                // Not the destructors: the server belongs to the parent.
                _exit(0);
            }
            ::close(go[0]);
            ::close(report[1]);
            children[t] = {pid, go[1], report[0]};
        }
        auto read_all = [](int fd, void* data, std::size_t size) {
            auto* p = static_cast<char*>(data);
            while (size > 0) {
                const ssize_t got = ::read(fd, p, size);
                if (got <= 0) return false;
                p += got;
                size -= static_cast<std::size_t>(got);
            }
            return true;
        };
        const auto setup_start = Clock::now();
        const double server_before = cpu_seconds_of(server.pid());
        bool ok = true;
        for (Worker& w : children) {
            char ready = 0;
            ok = read_all(w.report, &ready, 1) && ready && ok;
        }
        const double setup = std::chrono::duration<double>(Clock::now() - setup_start).count();
        const double server_mid = cpu_seconds_of(server.pid());
        const auto play_start = Clock::now();
        for (Worker& w : children) {
            const char go = 1;
            if (::write(w.go, &go, 1) != 1) ok = false;
        }
        std::vector<double> trips;
        std::uint64_t stanzas = 0;
        for (Worker& w : children) {
            std::uint64_t sent = 0, size = 0;
            if (!read_all(w.report, &sent, sizeof sent) || !read_all(w.report, &size, sizeof size)) {
                ok = false;
                continue;
            }
            std::vector<double> part(size);
            if (!read_all(w.report, part.data(), size * sizeof(double))) ok = false;
            trips.insert(trips.end(), part.begin(), part.end());
            stanzas += sent;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - play_start).count();
        const double server_cpu = cpu_seconds_of(server.pid()) - server_mid;
        for (Worker& w : children) {
            ::close(w.go);
            ::close(w.report);
            ::waitpid(w.pid, nullptr, 0);
        }
        if (!ok) {
            std::fprintf(stderr, "xmpp_bench: a worker did not finish its rooms\n");
            return 1;
        }
        const std::size_t unfinished = count - std::min(count, trips.size() / static_cast<std::size_t>(std::max(rounds, 1)));
        const std::size_t threads = workers;
        std::printf("%zu rooms of 4 devices (%zu connections, in %zu processes): ready in %.1f s (server CPU %.1f s); %d rounds each in %.1f s, "
                    "%zu unfinished; round trip median %.1f ms, 99th percentile %.1f ms; %.0f stanzas/s sent by the devices; "
                    "server CPU %.1f s (%.0f %% of a core)\n",
                    count, count * 4, threads, setup, server_mid - server_before, rounds, seconds, unfinished, percentile(trips, 0.5),
                    percentile(trips, 0.99), stanzas / std::max(seconds, 1e-9), server_cpu, 100 * server_cpu / std::max(seconds, 1e-9));
    }
    return 0;
}
