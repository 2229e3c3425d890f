// The match with friends on other devices: the hub's room panel ("FriendsRoomPanel", opened by
// the mode choice's "WITH FRIENDS" card) and the match screen, scene "FriendsPlay": the board of the
// other modes with the friends' view of the match on it, the emoji panel and each seat's bubble,
// the end panels without coins, the panel that says the host left, and HOME on each of them.

#include "scenes/friends_scenes.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/friends/friends_dice.hpp"
#include "game/friends/friends_room_panel.hpp"
#include "game/friends/protocol.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_board.hpp"
#include "scenes/match_panels.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

using engine::GameObject;
using game::friends::FriendsDice;
using game::friends::FriendsPin;
using game::friends::FriendsRoomPanel;

namespace {

const char* const kSeatTokens[] = {"token/YELLOW", "token/RED", "token/GREEN", "token/BLUE"};

// [SECTION] the room panel

void choose_part(GameObject& panel, FriendsRoomPanel& room) {
    GameObject& part = ui::element(panel, "Choose", {0, -40}, {1700, 760});
    room.ChoosePart = &part;

    GameObject& host = ui::element(part, "HostCard", {-440, 0}, {760, 700});
    host.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(host, "Title", engine::msg("HOST A ROOM"), {0, 260}, {700, 90}, 56, ui::kGold, true);
    ui::text(host, "Line", engine::msg("Your friends join on their own devices"), {0, 180}, {700, 50}, 28, ui::kSoft);
    const char* names[] = {"TwoSeats", "ThreeSeats", "FourSeats"};
    const char* captions[] = {N_("2 SEATS"), N_("3 SEATS"), N_("4 SEATS")};
    for (int i = 0; i < 3; ++i)
        ui::bind(ui::clicking(ui::button(host, names[i], "ui/button/green", {0, 60.0f - 140 * i}, {440, 110}, engine::msg(captions[i]))), room,
                 "HostRoom", engine::Value(i + 2));

    GameObject& join = ui::element(part, "JoinCard", {440, 0}, {760, 700});
    join.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(join, "Title", engine::msg("JOIN"), {0, 260}, {700, 90}, 56, ui::kGold, true);
    ui::text(join, "Line", engine::msg("Rooms on this network"), {0, 190}, {700, 50}, 28, ui::kSoft);
    for (int r = 0; r < FriendsRoomPanel::kFoundRows; ++r) {
        auto& row = ui::clicking(ui::button(join, "Found" + std::to_string(r), "ui/button", {0, 115.0f - 80 * r}, {640, 70}));
        // The room found: its host, code and seats, filled in by the panel.
        ui::text(row.object(), "Caption", "", {0, 2}, {616, 62}, 30, ui::kWhite, true).ellipsis = true;
        ui::bind(row, room, "JoinFound", engine::Value(r));
        row.object().set_active(false);
        room.FoundRows[static_cast<std::size_t>(r)] = &row.object();
    }
    GameObject& field = ui::element(join, "RoomField", {-90, -230}, {440, 90});
    field.add<engine::Image>(engine::Sprite{"ui/input"});
    auto& input = field.add<engine::InputField>();
    input.placeholder_message = engine::msg("code or host:port");
    input.placeholder = input.placeholder_message.str();
    input.character_limit = 21;
    room.RoomField = &input;
    ui::bind(ui::clicking(ui::button(join, "JoinButton", "ui/button/green", {240, -230}, {190, 90}, engine::msg("JOIN"), 40)), room, "JoinTyped");
}

void room_part(GameObject& panel, FriendsRoomPanel& room) {
    GameObject& part = ui::element(panel, "Room", {0, -40}, {1300, 760});
    part.add<engine::Image>(engine::Sprite{"panel/generic"});
    room.RoomPart = &part;
    ui::text(part, "CodeLabel", engine::msg("ROOM CODE"), {0, 300}, {600, 50}, 32, ui::kSoft, true);
    room.RoomCode = &ui::text(part, "RoomCode", "", {0, 230}, {700, 110}, 96, ui::kGold, true);
    room.RoomLine = &ui::text(part, "RoomLine", "", {0, 150}, {1200, 50}, 28, ui::kSoft);
    for (int s = 0; s < 4; ++s) {
        GameObject& seat = ui::element(part, "Seat" + std::to_string(s), {-280.0f + 560 * (s % 2), 40.0f - 130 * (s / 2)}, {520, 110});
        ui::image(seat, "Token", kSeatTokens[s], {-200, 0}, {90, 90});
        room.SeatPictures[static_cast<std::size_t>(s)] = &ui::image(seat, "Avatar", "avatar/0", {-95, 0}, {90, 90});
        auto& name = ui::text(seat, "Name", engine::msg("waiting..."), {90, 0}, {260, 60}, 34, ui::kWhite, true);
        name.ellipsis = true;
        room.SeatNames[static_cast<std::size_t>(s)] = &name;
    }
    auto& start = ui::clicking(ui::button(part, "StartButton", "ui/button/green", {220, -290}, {380, 120}, engine::msg("START"), 56));
    ui::bind(start, room, "StartRoom");
    room.StartButton = &start.object();
    ui::bind(ui::clicking(ui::button(part, "LeaveButton", "ui/button/red", {-220, -290}, {380, 120}, engine::msg("LEAVE"), 50)), room, "Close");
    part.set_active(false);
}

// [SECTION] the match screen

// Each end panel's way out: HOME, which leaves the room.
void home_button(GameObject& panel, FriendsDice& dice) {
    if (GameObject* balance = panel.child("Balance")) balance->set_active(false);
    ui::bind(ui::button(panel, "Home", "ui/button", {0, -330}, {380, 120}, engine::msg("HOME"), 48), dice, "GoHome");
}

// The emoji button above HOME in the left band, its panel of faces, and a bubble for each seat at
// the outer end of its plate, where the seat's die never stands: under the upper plates (its tail
// up to the plate), over the lower ones.
void emoji(GameObject& canvas, FriendsDice& dice) {
    auto& chat = ui::clicking(ui::icon_button(canvas, "EmojiButton", "emoji/0", kLeftBandHigh, 120));
    ui::bind(chat, dice, "EmojiPanelActive");

    const GameObject* plates[] = {dice.Yellowplayer, dice.Redplayer, dice.Greenplayer, dice.Blueplayer};
    const char* names[] = {"EmojiBubbleYellow", "EmojiBubbleRed", "EmojiBubbleGreen", "EmojiBubbleBlue"};
    const engine::Vec2 bubble_size{170, 142};
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const auto& plate = plates[seat]->require<engine::RectTransform>();
        const engine::Vec2 p = plate.anchored_position(), size = plate.size_delta();
        const float left_edge = p.x - plate.pivot().x * size.x;
        const bool upper = p.y > 0, on_left = p.x < 0;
        const float inset = bubble_size.x / 2 + 15;
        const engine::Vec2 at{on_left ? left_edge + inset : left_edge + size.x - inset,
                              p.y + (upper ? -1.0f : 1.0f) * (size.y / 2 + bubble_size.y / 2 - 10)};
        GameObject& bubble = ui::element(canvas, names[seat], at, bubble_size);
        bubble.add<engine::Image>(engine::Sprite{upper ? "emoji/bubble/up" : "emoji/bubble"}).raycast_target = false;
        dice.EmojiInBubbles[seat] = &ui::image(bubble, "Emoji", "emoji/0", {0, upper ? -12.0f : 12.0f}, {96, 96});
        dice.EmojiInBubbles[seat]->raycast_target = false;
        bubble.set_active(false);
        dice.EmojiBubbles[seat] = &bubble;
    }

    const engine::Vec2 size{1100, 460};
    GameObject& f = ui::modal(canvas, "Emojipanel", size, engine::msg("SAY IT WITH A FACE"));
    for (int i = 0; i < game::friends::kEmojiCount; ++i) {
        const std::string sprite = "emoji/" + std::to_string(i);
        dice.emoji.push_back({sprite});
        ui::bind(ui::button(f, "Emoji" + std::to_string(i), sprite, {(i - 2.5f) * 160, -40}, {140, 140}), dice, "send_emoji",
                 engine::Value(i));
    }
    ui::bind(ui::icon_button(f, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red"), dice,
             "EmojiPanelDeActive");
    dice.Emojipanel = f.parent();
}

void build_friends_play(engine::Scene& scene) {
    BoardRefs board = build_board(scene, match_mode<FriendsDice, FriendsPin>(0));
    auto& dice = static_cast<FriendsDice&>(*board.controller);
    GameObject& canvas = *board.canvas;
    emoji(canvas, dice);  // under the end panels, which come after it

    if (GameObject* title = board.winning_panel->child("WinnerText")) title->require<engine::Text>().show(engine::msg("YOU WIN"));
    if (GameObject* line = board.winning_panel->child("PrizeText")) line->require<engine::Text>().show(engine::msg("A match among friends: no coins at stake"));
    home_button(*board.winning_panel, dice);
    board.winning_panel->set_as_last_sibling();
    GameObject& lose = add_end_panel(canvas, "LosePanel", "panel/lose", engine::Message{}, engine::msg("Better luck next time"));
    home_button(lose, dice);
    dice.LosePanel = &lose;
    GameObject& left = add_end_panel(canvas, "LeftPanel", "panel/lose", engine::msg("MATCH OVER"), engine::Message{});
    home_button(left, dice);
    dice.LeftPanel = &left;
    dice.LeftText = &left.child("PrizeText")->require<engine::Text>();
    dice.LeftText->object().require<engine::RectTransform>().set_size_delta({1100, 64});

    auto& notice = ui::text(canvas, "FriendsNotice", "", {0, 470}, {1100, 60}, 36, ui::kGold, true);
    notice.object().set_active(false);
    dice.NoticeText = &notice;
    ui::bind(ui::clicking(ui::button(canvas, "LeaveMatch", "ui/button/red", kLeftBandLow, {280, 100}, engine::msg("HOME"), 40)), dice, "GoHome");
}

}  // namespace

FriendsRoomPanel& add_friends_room(GameObject& canvas) {
    GameObject& p = ui::stretch(canvas, "FriendsRoomPanel");
    p.add<engine::Image>(engine::Sprite{"bg/0"});  // takes taps: nothing behind it is reachable
    auto& room = p.add<FriendsRoomPanel>();
    room.Avatars = ui::avatar_sprites();
    ui::text(p, "Title", engine::msg("WITH FRIENDS"), {0, -80}, {900, 100}, 64, ui::kGold, true).object()
        .require<engine::RectTransform>().set_anchors({0.5f, 1}, {0.5f, 1});
    auto& back = ui::clicking(ui::icon_button(p, "Back", "icon/back", {90, -80}, 110, "ui/button/red"));
    back.object().require<engine::RectTransform>().set_anchors({0, 1}, {0, 1});
    ui::bind(back, room, "Close");
    // How many seats this device takes, played in turn on it: beside the title, before a room.
    auto& here = ui::clicking(ui::button(p, "SeatsHere", "ui/button", {-290, -80}, {480, 90},
                                         engine::msgn("ON THIS DEVICE: {n} SEAT", "ON THIS DEVICE: {n} SEATS", 1).arg("n", "1"), 30));
    here.object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    ui::bind(here, room, "MoreSeatsHere");
    room.SeatsHereButton = &here.object();
    choose_part(p, room);
    room_part(p, room);
    room.StatusText = &ui::text(p, "StatusText", "", {0, -480}, {1600, 50}, 30, ui::kWhite, true);
    p.set_active(false);
    return room;
}

void register_friends_scene(engine::SceneManager& scenes) {
    FriendsDice::register_class();
    scenes.register_scene("FriendsPlay", build_friends_play);
}

}  // namespace scenes
