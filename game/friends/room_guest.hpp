#pragma once
// A device's side of a match with friends: it joins a host's room, sits in the seats the host
// gives it, and keeps its own copy of the match, fed with the host's Start, Rolled and Moved in
// order. Every roll is checked as it comes: its chain value against the host's commitment, its die
// against the draw from that value and the share, and, when the share was this device's, the share
// itself. A roll that does not check, or an input the match does not allow, ends the match here
// with a message that says so: the host cannot slip anything past a device.
//
// The device asks only for its own seats (RollAsk with a fresh share, MoveAsk); its own auto-play
// asks after `local_auto_seconds` of an idle turn. When the link to the host breaks during the
// match it tries to come back with its ticket for a while; when that fails, or the host says it
// closes, the match ends here with the host's message.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/transport.hpp"
#include "game/friends/checked_dice.hpp"
#include "game/friends/friends_match.hpp"
#include "game/friends/protocol.hpp"
#include "game/friends/room_host.hpp"

namespace game::friends {

inline constexpr double kReconnectSeconds = 20;

struct GuestOptions {
    engine::net::Address host;
    std::string name = "Friend";
    std::uint8_t avatar = 0;
    std::uint8_t seats_wanted = 1;
    Ticket ticket{};  // to take seats back after a drop
    double local_auto_seconds = 10;
    std::optional<std::uint64_t> secret_seed;
    // How the device reaches the host, when not by ENet at `host`: a room on an XMPP server.
    // Called again for every try to come back. `where` names the place in messages.
    std::function<std::unique_ptr<engine::net::Link>(std::string* error)> link;
    std::string where;
};

class RoomGuest {
public:
    enum class Stage { Joining, Seated, Playing, Ended };

    static std::unique_ptr<RoomGuest> join(const GuestOptions& options, std::string* error);

    Stage stage() const { return m_stage; }
    // Why the match or the room ended here (the host's message, a refusal, a roll that did not check).
    const std::string& message() const { return m_message; }
    const RoomState& room() const { return m_room; }
    std::uint8_t device() const { return m_device; }
    const Ticket& ticket() const { return m_options.ticket; }
    const std::string& code() const { return m_room.code; }
    const FriendsMatch* match() const { return m_match ? &*m_match : nullptr; }
    std::vector<int> seats() const;
    bool holds(int seat) const;
    bool connected() const { return m_connected; }
    std::uint8_t connected_mask() const { return m_presence.connected_mask; }
    double turn_left() const { return m_presence.tenths_left / 10.0; }
    double turn_seconds() const { return m_start.turn_tenths / 10.0; }

    // This device's asks for its own seats; false when the match would not take them now.
    bool roll(int seat);
    bool move(int seat, int token);
    void send_emoji(int seat, int emoji);
    // Leaves the room for good: the host gives the seats to auto-play.
    void leave();

    void tick(double dt);
    std::vector<MatchEvent> take_events();
    std::vector<RoomNotice> take_notices();
    std::vector<Emoji> take_emoji();
    // A Start came (the match began, or was sent again after coming back): screens draw it anew.
    bool take_restart();
    std::uint64_t bytes_sent() const;
    engine::net::Transport* transport() { return dynamic_cast<engine::net::Transport*>(m_net.get()); }

private:
    RoomGuest() = default;
    bool connect(std::string* error);
    void on_message(const std::vector<std::uint8_t>& bytes, engine::net::Channel channel);
    void on_rolled(const Rolled& r);
    void on_moved(const Moved& m);
    void end(const std::string& why);
    Hash share_for(std::uint32_t roll);
    bool catching_up() const;
    void send(const Message& m);
    void note_room(const RoomState& before, const RoomState& now);

    GuestOptions m_options;
    SecretSource m_secrets;
    std::unique_ptr<engine::net::Link> m_net;
    Stage m_stage = Stage::Joining;
    bool m_connected = false;
    double m_reconnect_for = 0;
    double m_retry_wait = 0;
    std::string m_message;
    std::uint8_t m_device = kNoDevice;
    RoomState m_room;
    Start m_start;
    std::optional<FriendsMatch> m_match;
    ChainCheck m_check;
    std::map<std::uint32_t, Hash> m_shares;  // the shares this device gave, by roll
    std::map<std::uint32_t, bool> m_witnessed;  // rolls the host asked this device's share for
    std::optional<std::uint32_t> m_asked_step;
    double m_idle = 0;
    std::uint32_t m_idle_step = 0;
    Presence m_presence;
    bool m_restart = false;
    std::uint64_t m_sent_before = 0;
    std::vector<MatchEvent> m_events;
    std::vector<RoomNotice> m_notices;
    std::vector<Emoji> m_emoji;
};

}  // namespace game::friends
