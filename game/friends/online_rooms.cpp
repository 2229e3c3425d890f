/*
 * Maps a room code to its lower-case name on the XMPP server, and wraps hosting or joining that
 * room in a callable, so the connection is first used when the callable runs.
 */
#include "game/friends/online_rooms.hpp"

#include <cctype>

#include "engine/net/xmpp/room_link.hpp"
#include "game/friends/protocol.hpp"

namespace game::friends {

std::string online_room_name(const std::string& code) {
    std::string name = "ludo-";
    for (char c : code) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::function<std::unique_ptr<engine::net::Link>(const std::string&, std::string*)> online_host_link(engine::net::xmpp::Client& client) {
    // Holds the client by reference, so the client must outlive the callable.
    return [&client](const std::string& code, std::string* error) -> std::unique_ptr<engine::net::Link> {
        // As many members as a room has devices besides the host's.
        return engine::net::xmpp::RoomLink::host(client, online_room_name(code), kMaxDevice - 1, error);
    };
}

std::function<std::unique_ptr<engine::net::Link>(std::string*)> online_guest_link(engine::net::xmpp::Client& client,
                                                                                  const std::string& code, std::uint32_t timeout_ms) {
    // The code is copied, as the argument may be gone by then; the client is still a reference.
    return [&client, code, timeout_ms](std::string* error) -> std::unique_ptr<engine::net::Link> {
        // A malformed code is refused before the server is asked.
        if (!valid_code(code)) {
            if (error) *error = "that is not a room code";
            return nullptr;
        }
        return engine::net::xmpp::RoomLink::join(client, online_room_name(code), error, timeout_ms);
    };
}

}  // namespace game::friends
