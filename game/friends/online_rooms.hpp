#pragma once
// Rooms of friends on an XMPP server: the room's name there, from its code, and the links that
// put a RoomHost and a RoomGuest in it instead of on the local network. The match, its messages
// and their checks are the local network's; only the way they travel differs.

#include <functional>
#include <memory>
#include <string>

#include "engine/net/link.hpp"
#include "engine/net/xmpp/client.hpp"

namespace game::friends {

// "ludo-acdef" for the code "ACDEF".
std::string online_room_name(const std::string& code);

// HostOptions::link for a room of `client`'s server.
std::function<std::unique_ptr<engine::net::Link>(const std::string& code, std::string* error)> online_host_link(
    engine::net::xmpp::Client& client);

// GuestOptions::link for the room `code` of `client`'s server; each try waits `timeout_ms`.
std::function<std::unique_ptr<engine::net::Link>(std::string* error)> online_guest_link(engine::net::xmpp::Client& client,
                                                                                        const std::string& code,
                                                                                        std::uint32_t timeout_ms = 8000);

}  // namespace game::friends
