#pragma once
// The device's one room with friends, hosted or joined, kept across scene loads on the object
// "FriendsSession" (the room panel, the match screen and scripts all reach it there). It ticks the
// room every frame with the frame's game time, remembers the seat ticket in the settings store
// while a match runs (so a restarted device takes its seats back), and finds rooms on the local
// network by their code.
//
// Scripts: `host N [HERE]` and `join CODE [HERE]` / `join HOST:PORT [HERE]` call HostRoom and
// JoinRoom, HERE setting OwnSeats or SeatsWanted; the fields below tune a room before it opens (a
// short AutoSeconds makes every device play its own seats at once), and `state`, `stage`,
// `winner`, `message`, `seats_here` tell how it stands.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/friends/room_guest.hpp"
#include "game/friends/room_host.hpp"

namespace engine {
class Engine;
namespace net {
class Browser;
class Finder;
namespace xmpp {
class Client;
class RoomLink;
}  // namespace xmpp
}  // namespace net
}  // namespace engine

namespace game::friends {

// A room found on the network.
struct FoundRoom {
    RoomAd ad;
    engine::net::Address at;  // the host's match port
    double heard = 0;         // the session's time when it last answered
};

class FriendsSession : public engine::Behaviour {
public:
    // Set before a room opens.
    float TurnSeconds = 10;
    float AutoSeconds = -1;         // this device's own auto-play; below 0: the turn time
    int OwnSeats = 1;               // seats the host's device plays itself
    int SeatsWanted = 1;            // seats a joining device asks for
    int Port = kDefaultPort;        // the host's first port to try
    int DiscoveryPort = kDiscoveryPort;
    // Where to ask for rooms: "a.b.c.d[:port] ..." (the port DiscoveryPort when left out); empty:
    // every interface's broadcast address. Headless runs start with the loopback's only.
    std::string DiscoveryTargets;
    bool Discoverable = true;
    // The two ways rooms are offered and found on the network: UDP broadcast, and DNS-SD where an
    // Avahi daemon runs (headless runs start without it). Joining by address needs neither.
    bool Broadcast = true;
    bool DnsSd = true;
    int SecretSeed = 0;             // tests: the dice secrets of this device from a seed (0: random)

    static constexpr const char* kObjectName = "FriendsSession";
    // The session of this engine, made on the persistent scene on first use.
    static FriendsSession& of(engine::Engine& engine);
    // Whether any engine of this process has a room open or looks for rooms: a headless run then
    // keeps real time, since the network's answers come in real time.
    static bool any_room_open();

    // [SECTION] Operations.
    // Opens a room of `seats` seats; false with the reason in `message`.
    bool HostRoom(int seats);
    // Joins by "HOST:PORT" at once, or by a room code through discovery.
    bool JoinRoom(const std::string& where);
    // The same through a room on the XMPP server of `account` (see online_rooms.hpp), which the
    // room keeps for as long as it runs.
    bool HostOnline(int seats, std::shared_ptr<engine::net::xmpp::Client> account);
    bool JoinOnline(const std::string& code, std::shared_ptr<engine::net::xmpp::Client> account);
    bool StartMatch();
    // The person's asks for the seat in turn, when it is this device's.
    bool RollDie();
    bool MoveToken(int token);
    void SendEmoji(int emoji);
    // Leaves the room (a host closes it for everyone).
    void LeaveRoom();
    // Asks the network for rooms, by broadcast and by DNS-SD; found() fills over the next frames,
    // and a room that has not answered for a few seconds leaves it.
    void FindRooms();
    const std::vector<FoundRoom>& found() const { return m_found; }

    // [SECTION] What the screens read.
    RoomHost* host() { return m_host.get(); }
    RoomGuest* guest() { return m_guest.get(); }
    // The room is on the XMPP server; for a host, its room there (nullptr otherwise).
    bool online() const { return m_online; }
    engine::net::xmpp::RoomLink* online_room();
    const FriendsMatch* match() const;
    const RoomState* room() const;
    bool holds(int seat) const;
    // "none", "joining", "room", "playing", "over" or "ended".
    std::string stage() const;
    const std::string& message() const { return m_message; }
    double turn_left() const;
    std::vector<MatchEvent> take_events();
    std::vector<RoomNotice> take_notices();
    std::vector<Emoji> take_emoji();
    bool take_restart();

    void update() override;
    void on_destroy() override;
    void inspect(engine::Inspector& in) override;

private:
    using HostLink = std::function<std::unique_ptr<engine::net::Link>(const std::string& code, std::string* error)>;
    bool host(int seats, HostLink link);
    bool join(GuestOptions options, const std::string& where);
    void close_all();
    std::vector<engine::net::Address> discovery_targets() const;
    void found(const RoomAd& ad, engine::net::Address at);
    void collect_found();
    void remember_ticket();
    void forget_ticket();
    double auto_seconds() const { return AutoSeconds < 0 ? TurnSeconds : AutoSeconds; }
    std::optional<std::uint64_t> secret_seed() const;

    std::unique_ptr<RoomHost> m_host;
    std::unique_ptr<RoomGuest> m_guest;
    std::unique_ptr<engine::net::Finder> m_finder;
    std::unique_ptr<engine::net::Browser> m_browser;
    bool m_browser_tried = false;  // DNS-SD was asked for in this search (and may not be there)
    std::set<std::string> m_unread_services;  // services of the type that are no room, said once
    std::vector<FoundRoom> m_found;
    std::string m_wanted_code;  // a join by code waits for discovery to find it
    double m_search_left = 0;
    double m_now = 0;
    double m_ask_wait = 0;
    std::string m_message;
    std::string m_joined_where;
    bool m_online = false;
    std::shared_ptr<engine::net::xmpp::Client> m_account;  // of an online room
    bool m_ticket_stored = false;
    std::vector<MatchEvent> m_events;
    std::string m_rolled;  // the last rolls' values, for scripts
};

}  // namespace game::friends
