#pragma once
// The hub's room panel of the match with friends ("WITH FRIENDS" on the mode choice): HOST A ROOM
// with 2, 3 or 4 seats, or JOIN one of the rooms found on this network or the room a code or an
// address (host:port) names. Once in a room it shows the room's code, its seats and who sits in
// them, and, on the host, START; when the match starts every device loads "FriendsPlay". Every
// refusal shows in `StatusText`, and the back button always leads out (leaving the room).
//
// Two tabs: the local network's rooms, and ONLINE ROOMS on the XMPP server of the settings
// (online_account.hpp). There the player signs in (the progress shown, CANCEL to stop), then hosts
// a room or joins one by its code; the friends on the server's list show whether they are on, and
// in a room this device hosts each has INVITE; an invitation that comes in shows who sends it,
// with JOIN and DECLINE. A sign-in that fails says which way, and the local tab still works.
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
    static constexpr int kFriendRows = 4;

    engine::GameObject* ChoosePart = nullptr;  // host or join
    engine::GameObject* RoomPart = nullptr;    // the room one is in
    engine::Text* RoomCode = nullptr;
    engine::Text* RoomLine = nullptr;          // the seats taken, the address to join by
    std::array<engine::Text*, 4> SeatNames{};
    std::array<engine::Image*, 4> SeatPictures{};
    engine::GameObject* StartButton = nullptr;
    engine::Text* StatusText = nullptr;
    engine::InputField* RoomField = nullptr;
    // Each with a text child "Caption" and an image child "Avatar" (the host's).
    std::array<engine::GameObject*, kFoundRows> FoundRows{};
    std::vector<engine::Sprite> Avatars;
    // The tabs, and the online rooms' part: signed out, signing in, signed in.
    engine::GameObject* LocalTab = nullptr;
    engine::GameObject* OnlineTab = nullptr;
    engine::GameObject* OnlinePart = nullptr;
    engine::GameObject* SignInPart = nullptr;
    engine::Text* SignInLine = nullptr;  // the server's name
    engine::GameObject* SigningPart = nullptr;
    engine::Text* SigningText = nullptr;
    engine::Image* SigningRing = nullptr;
    engine::GameObject* SignedInPart = nullptr;
    engine::Text* AccountText = nullptr;
    engine::InputField* OnlineCodeField = nullptr;
    // The friends: each row with texts "Name" and "State" and a button "Invite" (caption "Caption").
    engine::GameObject* FriendsCard = nullptr;
    std::array<engine::GameObject*, kFriendRows> FriendRows{};
    engine::Text* FriendsLine = nullptr;
    engine::InputField* FriendField = nullptr;
    // An invitation that came in.
    engine::GameObject* InvitePanel = nullptr;
    engine::Text* InviteText = nullptr;
    engine::GameObject* SeatsHereButton = nullptr;  // with a text child "Caption"
    int SeatsHere = 1;

    void Open();
    void Close();
    void HostRoom(int seats);
    void JoinTyped();
    void JoinFound(int row);
    void Search();
    void StartRoom();
    void ShowLocal();
    void ShowOnline();
    void SignIn();
    void SignOut();
    void HostOnline(int seats);
    void JoinOnlineTyped();
    void AddFriend();
    // The friend of a row: invited into this device's online room, or taken as a friend when asking.
    void FriendTap(int row);
    void AcceptInvite();
    void DeclineInvite();
    // 1, 2, 3 seats on this device, and round again.
    void MoreSeatsHere();

    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;

private:
    void show_room();
    void show_found();
    void show_online();
    bool m_online_tab = false;
    std::vector<std::string> m_friend_rows;  // the address in each row
    void show_seats_here();
    bool m_loading = false;
    double m_search_wait = 0;
};

}  // namespace game::friends
