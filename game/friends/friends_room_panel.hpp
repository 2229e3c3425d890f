#pragma once
// The hub's room panel of the match with friends ("WITH FRIENDS" on the mode choice): HOST A ROOM
// with 2, 3 or 4 seats, or JOIN one of the rooms found on this network or the room a code or an
// address (host:port) names. Once in a room it shows the room's code, its seats and who sits in
// them, and, on the host, START; when the match starts every device loads "FriendsPlay". Every
// refusal shows in `StatusText`, and the back button always leads out (leaving the room).
// Before a room, `SeatsHereButton` chooses how many seats this device takes when it hosts or
// joins (1 to 3, played in turn on this screen); a host keeps at least one seat for a friend.

#include <array>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game::friends {

class FriendsRoomPanel : public engine::Behaviour {
public:
    static constexpr int kFoundRows = 4;

    engine::GameObject* ChoosePart = nullptr;  // host or join
    engine::GameObject* RoomPart = nullptr;    // the room one is in
    engine::Text* RoomCode = nullptr;
    engine::Text* RoomLine = nullptr;          // the seats taken, the address to join by
    std::array<engine::Text*, 4> SeatNames{};
    std::array<engine::Image*, 4> SeatPictures{};
    engine::GameObject* StartButton = nullptr;
    engine::Text* StatusText = nullptr;
    engine::InputField* RoomField = nullptr;
    std::array<engine::GameObject*, kFoundRows> FoundRows{};  // each with a text child "Caption"
    std::vector<engine::Sprite> Avatars;
    engine::GameObject* SeatsHereButton = nullptr;  // with a text child "Caption"
    int SeatsHere = 1;

    void Open();
    void Close();
    void HostRoom(int seats);
    void JoinTyped();
    void JoinFound(int row);
    void Search();
    void StartRoom();
    // 1, 2, 3 seats on this device, and round again.
    void MoreSeatsHere();

    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;

private:
    void show_room();
    void show_seats_here();
    bool m_loading = false;
    double m_search_wait = 0;
};

}  // namespace game::friends
