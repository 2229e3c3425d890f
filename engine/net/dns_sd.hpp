#pragma once
// Services on the local network by DNS-SD over multicast DNS, through the Avahi daemon: an Advert
// publishes one service of a type ("_name._udp") with its port and TXT entries, a Browser lists
// the services of a type with the IPv4 address and port each resolves to.
//
// - Each holds its own connection to the daemon, and serve() handles what has arrived without
//   waiting: a caller serves every frame. Nothing runs on another thread.
// - open() returns nothing, with the reason, when no daemon answers (it is not installed, or not
//   running, or the system bus is not there); a caller then does without.
// - What a browser hands out comes from the network: names and TXT entries are bytes as they were
//   sent, for the caller to check. A browser keeps at most kMaxServices services and the first
//   kMaxTxtEntries entries of each, so a noisy network cannot make it grow without end.
// - The daemon going away later is logged once; the advert or browser then stays silent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/transport.hpp"

namespace engine::net {

using TxtRecord = std::vector<std::pair<std::string, std::string>>;  // key, value

struct Service {
    std::string name;  // the instance name
    Address at;        // where it resolved to
    TxtRecord txt;
    bool operator==(const Service&) const = default;
};

class Advert {
public:
    // Publishes `name` (renamed "name #2" and so on when another service of the type has it) of
    // `type` at `port` of this machine, on every interface's IPv4 address.
    static std::unique_ptr<Advert> open(const std::string& type, const std::string& name, std::uint16_t port, const TxtRecord& txt,
                                        std::string* error);
    ~Advert();
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    // Publishes new TXT entries, when they differ from the last ones.
    void set_txt(const TxtRecord& txt);
    void serve();
    // The daemon has announced the service under name().
    bool published() const;
    const std::string& name() const;

    struct State;

private:
    explicit Advert(std::unique_ptr<State> s);
    std::unique_ptr<State> m_s;
};

class Browser {
public:
    static constexpr std::size_t kMaxServices = 64;
    static constexpr std::size_t kMaxTxtEntries = 32;

    static std::unique_ptr<Browser> open(const std::string& type, std::string* error);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    void serve();
    // Asks every known service again, so changed TXT entries come in.
    void refresh();
    // The services on the network now, in the order they were first resolved.
    std::vector<Service> services() const;

    struct State;

private:
    explicit Browser(std::unique_ptr<State> s);
    std::unique_ptr<State> m_s;
};

}  // namespace engine::net
