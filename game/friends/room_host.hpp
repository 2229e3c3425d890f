#pragma once
// The host's side of a match with friends: the room that devices join, and the match it orders.
//
// The host holds the authoritative FriendsMatch and is the only one that changes it: a device asks
// (RollAsk, MoveAsk) and the host, when the ask is the device's own seat's, in turn and for the
// step the match stands at, makes the input and sends it to everyone (Rolled, Moved). Anything
// else a device sends is refused and logged, and changes nothing. Every Rolled and Moved is kept,
// so a device that comes back gets the Start and all of them again and replays the whole match.
//
// Time is the game's, passed to tick(): the turn timer of the seat in turn, the auto-play when it
// runs out (for a seat of a connected device a grace later than for the host's own or an absent
// device's seats, so the device's own auto-play, with its own share, comes first), the wait for a
// witness's share, and the five minutes a dropped device keeps its ticket.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/discovery.hpp"
#include "engine/net/dns_sd.hpp"
#include "engine/net/transport.hpp"
#include "game/friends/checked_dice.hpp"
#include "game/friends/friends_match.hpp"
#include "game/friends/protocol.hpp"

namespace game::friends {

inline constexpr std::uint16_t kDefaultPort = 47800;
inline constexpr std::uint16_t kDiscoveryPort = 47801;
inline constexpr const char* kDiscoveryTag = "ludo-zorvane-room";
inline constexpr double kRejoinSeconds = 300;
inline constexpr double kGraceSeconds = 2;
inline constexpr double kShareWaitSeconds = 5;
inline constexpr std::uint32_t kChainLength = 65536;
// What a host gives when it lets its devices go because it closes the room.
inline constexpr std::uint32_t kClosedByHost = 1;

struct HostOptions {
    int seats = 2;                 // 2 to 4
    int own_seats = 1;             // seats the host's device plays itself
    double turn_seconds = 10;
    double local_auto_seconds = 10;  // the host person's seats are auto-played after this
    engine::net::Address bind{0, kDefaultPort};
    bool discoverable = true;
    // How the room is offered on the network, when it is discoverable: by answering UDP
    // broadcasts on `discovery_port`, and by DNS-SD where an Avahi daemon runs.
    bool broadcast = true;
    bool dns_sd = true;
    std::uint16_t discovery_port = kDiscoveryPort;
    std::string name = "Host";
    std::uint8_t avatar = 0;
    std::optional<std::uint64_t> secret_seed;  // tests: the host's secrets from a seed
    // Where the devices come in, when not by ENet on `bind`: a room on an XMPP server, named by the
    // room's code. The room is then not discoverable on the network.
    std::function<std::unique_ptr<engine::net::Link>(const std::string& code, std::string* error)> link;
};

// What the screens learn of besides the match's own events.
struct RoomNotice {
    enum class Kind { Joined, Dropped, Back, Left, Refused };
    Kind kind;
    std::string text;
};

class RoomHost {
public:
    static std::unique_ptr<RoomHost> open(const HostOptions& options, std::string* error);
    ~RoomHost();

    const std::string& code() const { return m_room.code; }
    std::uint16_t port() const { return m_enet ? m_enet->port() : 0; }
    // After close(): nothing more is sent or taken.
    bool closed() const { return !m_net; }
    const RoomState& room() const { return m_room; }
    // Devices sitting, the host's own included.
    int devices_sitting() const;
    // Starts the match once at least two devices sit; false with the reason otherwise.
    bool start(std::string* why);
    bool started() const { return m_match.has_value(); }
    const FriendsMatch* match() const { return m_match ? &*m_match : nullptr; }
    // Seconds left on the turn timer of the step the match stands at.
    double turn_left() const;

    // The host person's own seats, and its asks for them (false when the match does not take it).
    bool holds(int seat) const;
    bool roll(int seat);
    bool move(int seat, int token);
    void send_emoji(int seat, int emoji);

    void tick(double dt);
    // Ends the room: every device is told, and let go.
    void close(const std::string& why);

    std::vector<MatchEvent> take_events();
    std::vector<RoomNotice> take_notices();
    std::vector<Emoji> take_emoji();
    std::uint64_t bytes_sent() const { return m_net ? m_net->bytes_sent() : m_sent_at_close; }
    // The transport, for tests that spoil its link.
    engine::net::Transport& transport() { return *m_enet; }
    // What the devices come in on (nullptr once closed).
    engine::net::Link* link() { return m_net.get(); }

private:
    struct Device {
        std::uint8_t id = 0;
        engine::net::PeerId peer = 0;
        std::string name;
        std::uint8_t avatar = 0;
        Ticket ticket{};
        bool connected = false;
        double dropped_for = 0;
        std::vector<int> seats;
        double emoji_window = 0;  // when its latest count of emoji began
        int emoji_sent = 0;
    };
    struct PendingRoll {
        std::uint32_t roll;
        int seat;
        bool automatic;
        std::uint8_t witness;
        double waited = 0;
    };

    RoomHost() = default;
    void on_message(engine::net::PeerId peer, const std::vector<std::uint8_t>& bytes);
    void on_hello(engine::net::PeerId peer, const Hello& h);
    void on_gone(engine::net::PeerId peer);
    Device* device_of_peer(engine::net::PeerId peer);
    Device* device(std::uint8_t id);
    bool device_holds(const Device& d, int seat) const;
    void refuse(engine::net::PeerId peer, const std::string& why);
    void send(engine::net::PeerId peer, const Message& m);
    void send_all(const Message& m, engine::net::Channel channel = engine::net::Channel::Reliable);
    void send_room();
    RoomAd room_ad() const;
    void advertise();
    void begin_roll(int seat, bool automatic);
    void finish_roll(int seat, const Hash& share, std::uint8_t from, bool automatic);
    void take(InputResult r, const Message& told);
    void auto_play();
    std::optional<std::uint8_t> witness() const;
    std::uint8_t device_of_seat(int seat) const;

    HostOptions m_options;
    std::unique_ptr<engine::net::Link> m_net;
    engine::net::Transport* m_enet = nullptr;  // m_net, when it is ENet
    std::unique_ptr<engine::net::Beacon> m_beacon;
    std::unique_ptr<engine::net::Advert> m_advert;
    SecretSource m_secrets;
    RoomState m_room;
    std::map<std::uint8_t, Device> m_devices;  // the host is device 1
    std::optional<FriendsMatch> m_match;
    std::optional<HashChain> m_chain;
    Start m_start;
    std::vector<Message> m_log;  // every Rolled and Moved, in order
    std::optional<PendingRoll> m_pending;
    double m_timer = 0;  // seconds the step the match stands at has waited
    std::uint32_t m_timed_step = 0;
    double m_presence_wait = 0;
    double m_clock = 0;  // the game time ticked since the room opened
    std::vector<MatchEvent> m_events;
    std::vector<RoomNotice> m_notices;
    std::vector<Emoji> m_emoji;
    std::uint64_t m_sent_at_close = 0;
};

// Colour names of the seats a device holds, for messages: "RED and GREEN".
std::string seat_names(const std::vector<int>& seats);
// The same in the player's language, for the screen.
std::string shown_seat_names(const std::vector<int>& seats);

// Says in the log, once a run, that DNS-SD is not there and why: rooms then go by broadcast alone.
void log_without_dns_sd(const std::string& why);

}  // namespace game::friends
