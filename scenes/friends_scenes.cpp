// The match with friends on other devices: the hub's room panel ("FriendsRoomPanel", opened by
// the mode choice's "WITH FRIENDS" card) and the match screen, scene "FriendsPlay": the board of the
// other modes with the friends' view of the match on it, the emoji panel and each seat's bubble,
// the end panels without coins, the panel that says the host left, and HOME on each of them.

#include "scenes/friends_scenes.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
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
using engine::Vec2;
using game::friends::FriendsDice;
using game::friends::FriendsPin;
using game::friends::FriendsRoomPanel;

namespace {

// Indexed by seat number: 0 yellow, 1 red, 2 green, 3 blue. The plates and bubble names in emoji()
// follow the same order, so a change here has to be made there too.
const char* const kSeatTokens[] = {"token/YELLOW", "token/RED", "token/GREEN", "token/BLUE"};

// [SECTION] the room panel

// The parts under the tabs: of the same place and size, one shown at a time.
constexpr Vec2 kPartAt{0, -75};
// Centred at y = -75, a part this size spans y from -415 to 265: it ends 23 below the tabs' lower
// edge (330 - 42 = 288) and stays above the status line, whose upper edge is at -445.
constexpr Vec2 kPartSize{1700, 680};

// Builds the two tabs and binds them to the panel's methods by name. The names are plain strings,
// so the compiler doesn't notice when a method and its binding drift apart. The panel is handed
// the tabs' objects, not their button components.
void tabs(GameObject& panel, FriendsRoomPanel& room) {
    auto& local = ui::clicking(ui::button(panel, "LocalTab", "ui/button/green", {-220, 330}, {420, 84}, engine::msg("THIS NETWORK"), 36));
    ui::bind(local, room, "ShowLocal");
    room.LocalTab = &local.object();
    auto& online = ui::clicking(ui::button(panel, "OnlineTab", "ui/button", {220, 330}, {420, 84}, engine::msg("ONLINE ROOMS"), 36));
    ui::bind(online, room, "ShowOnline");
    room.OnlineTab = &online.object();
}

// Builds the part for this network: hosting on the left, joining on the right. The cards are 760
// wide at x = -440 and 440, so they end at -60 and 60 and leave a gap of 120 between them.
void choose_part(GameObject& panel, FriendsRoomPanel& room) {
    GameObject& part = ui::element(panel, "Choose", kPartAt, kPartSize);
    room.ChoosePart = &part;

    GameObject& host = ui::element(part, "HostCard", {-440, 0}, {760, 680});
    host.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(host, "Title", engine::msg("HOST A ROOM"), {0, 245}, {700, 80}, 56, ui::kGold, true);
    ui::text(host, "Line", engine::msg("Your friends join on their own devices"), {0, 175}, {640, 44}, 28, ui::kSoft);
    const char* names[] = {"TwoSeats", "ThreeSeats", "FourSeats"};
    const char* captions[] = {N_("2 SEATS"), N_("3 SEATS"), N_("4 SEATS")};
    // The value bound to each button is the number of seats, i + 2, so names and captions must
    // stay in rising order from two: i = 0 hosts 2 seats at y = 60, i = 2 hosts 4 at y = -200.
    for (int i = 0; i < 3; ++i)
        ui::bind(ui::clicking(ui::button(host, names[i], "ui/button/green", {0, 60.0f - 130 * i}, {440, 104}, engine::msg(captions[i]))), room,
                 "HostRoom", engine::Value(i + 2));

    GameObject& join = ui::element(part, "JoinCard", {440, 0}, {760, 680});
    join.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(join, "Title", engine::msg("JOIN"), {0, 245}, {700, 80}, 56, ui::kGold, true);
    ui::text(join, "Line", engine::msg("Rooms on this network"), {0, 178}, {640, 44}, 28, ui::kSoft);
    // A fixed set of rows is built once, and rooms are shown by filling them in. They step down by
    // 86 with a height of 80, which leaves 6 between them: row 2 is centred at -62 and ends at
    // -102, while the field below begins at -182.
    for (int r = 0; r < FriendsRoomPanel::kFoundRows; ++r) {
        auto& row = ui::clicking(ui::button(join, "Found" + std::to_string(r), "ui/button", {0, 110.0f - 86 * r}, {640, 80}));
        // The room found: the host's avatar at the left, its name, the code and the seats taken
        // beside it, filled in by the panel.
        ui::image(row.object(), "Avatar", "avatar/0", {-270, 0}, {56, 56});
        // The box runs from x = -224 to 296, clear of the avatar's right edge at -242. The host's
        // name can be of any length, hence the ellipsis.
        ui::text(row.object(), "Caption", "", {36, 2}, {520, 70}, 30, ui::kWhite, true).ellipsis = true;
        // The tap carries the row's index, not a room: the panel has to know which room it put in
        // row r, and FoundRows below uses the same index.
        ui::bind(row, room, "JoinFound", engine::Value(r));
        row.object().set_active(false);
        room.FoundRows[static_cast<std::size_t>(r)] = &row.object();
    }
    GameObject& field = ui::element(join, "RoomField", {-100, -222}, {420, 80});
    field.add<engine::Image>(engine::Sprite{"ui/input"});
    auto& input = field.add<engine::InputField>();
    // The field gets both the message and its text: str() gives the words as they are at this
    // moment, while the message itself stays with the field.
    input.placeholder_message = engine::msg("code or host:port");
    input.placeholder = input.placeholder_message.str();
    // 21 characters hold the longest dotted IPv4 address with a port: 15 for the address, 1 for
    // the colon, 5 for the port.
    input.character_limit = 21;
    input.font_size = 32;
    room.RoomField = &input;
    // Unlike JoinFound this passes no value: what was typed is within the panel's reach through
    // RoomField.
    ui::bind(ui::clicking(ui::button(join, "JoinButton", "ui/button/green", {225, -222}, {200, 80}, engine::msg("JOIN"), 32)), room, "JoinTyped");
}

// ONLINE ROOMS: signing in, its progress, and once in, hosting and joining by code.
void online_part(GameObject& panel, FriendsRoomPanel& room) {
    // Stacks three states in one place: SignInPart, SigningPart and SignedInPart. They overlap, so
    // just one should be active at a time. As built, the first is active and the other two are
    // not, and the whole part is hidden, so the local part is what shows first.
    GameObject& part = ui::element(panel, "Online", kPartAt, kPartSize);
    room.OnlinePart = &part;

    GameObject& sign_in = ui::element(part, "SignInPart", {0, 0}, {1000, 560});
    sign_in.add<engine::Image>(engine::Sprite{"panel/generic"});
    room.SignInPart = &sign_in;
    ui::text(sign_in, "Title", engine::msg("ONLINE ROOMS"), {0, 185}, {900, 90}, 56, ui::kGold, true);
    // Starts empty, as do the other lines the panel keeps a pointer to: their words depend on the
    // state of the sign-in and are set later.
    room.SignInLine = &ui::text(sign_in, "SignInLine", "", {0, 95}, {900, 50}, 30, ui::kWhite);
    room.SignInLine->ellipsis = true;
    ui::text(sign_in, "AccountLine", engine::msg("The first time, an account is made for this device"), {0, 35}, {900, 50}, 28, ui::kSoft);
    ui::bind(ui::clicking(ui::button(sign_in, "SignInButton", "ui/button/green", {0, -120}, {440, 120}, engine::msg("SIGN IN"), 52)), room,
             "SignIn");

    GameObject& signing = ui::element(part, "SigningPart", {0, 0}, {1000, 560});
    signing.add<engine::Image>(engine::Sprite{"panel/generic"});
    room.SigningPart = &signing;
    ui::text(signing, "Title", engine::msg("SIGNING IN"), {0, 185}, {900, 90}, 56, ui::kGold, true);
    // A faint full ring under the golden one, at the same place and size. It is added first so
    // that the golden ring draws over it, and it shows the part of the circle not yet filled.
    ui::image(signing, "Track", "ui/ring", {0, 50}, {110, 110}, engine::Color{1, 1, 1, 0.18f});
    room.SigningRing = &ui::image(signing, "SigningRing", "ui/ring", {0, 50}, {110, 110}, ui::kGold);
    // Fills the ring as a sweep round its centre, so that a partial fill appears as an arc over
    // the track.
    room.SigningRing->fill_method = engine::FillMethod::Radial360;
    room.SigningText = &ui::text(signing, "SigningText", "", {0, -55}, {900, 50}, 30, ui::kWhite);
    room.SigningText->ellipsis = true;
    // Cancelling goes through the same SignOut as the button in the signed-in part, so that method
    // has to cope with a sign-in still under way as well as a finished one.
    ui::bind(ui::clicking(ui::button(signing, "CancelButton", "ui/button/red", {0, -150}, {380, 105}, engine::msg("CANCEL"), 48)), room,
             "SignOut");
    signing.set_active(false);

    // Two columns of 520 at x = -590 and -40 cover -850 to -330 and -300 to 220. The space to the
    // right is left for the friends card, which begins at x = 300 and is not a child of this part.
    GameObject& in = ui::element(part, "SignedInPart", {0, 0}, kPartSize);
    room.SignedInPart = &in;
    GameObject& host = ui::element(in, "HostCard", {-590, 0}, {520, 680});
    host.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(host, "Title", engine::msg("HOST ONLINE"), {0, 245}, {420, 80}, 50, ui::kGold, true);
    ui::text(host, "Line", engine::msg("Friends join by the code"), {0, 178}, {420, 44}, 28, ui::kSoft);
    const char* names[] = {"TwoSeats", "ThreeSeats", "FourSeats"};
    const char* captions[] = {N_("2 SEATS"), N_("3 SEATS"), N_("4 SEATS")};
    // The same seat counts as on the local card, 2 to 4, but bound to HostOnline: the two cards
    // look alike and differ in the method they call.
    for (int i = 0; i < 3; ++i)
        ui::bind(ui::clicking(ui::button(host, names[i], "ui/button/green", {0, 60.0f - 130 * i}, {400, 104}, engine::msg(captions[i]))), room,
                 "HostOnline", engine::Value(i + 2));

    GameObject& join = ui::element(in, "JoinCard", {-40, 0}, {520, 680});
    join.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(join, "Title", engine::msg("JOIN BY CODE"), {0, 245}, {420, 80}, 50, ui::kGold, true);
    ui::text(join, "Line", engine::msg("Your friend's room code"), {0, 178}, {420, 44}, 28, ui::kSoft);
    GameObject& field = ui::element(join, "OnlineCodeField", {0, 85}, {380, 96});
    field.add<engine::Image>(engine::Sprite{"ui/input"});
    auto& code = field.add<engine::InputField>();
    code.placeholder_message = engine::msg("room code");
    code.placeholder = code.placeholder_message.str();
    code.character_limit = 5;
    code.font_size = 48;
    room.OnlineCodeField = &code;
    ui::bind(ui::clicking(ui::button(join, "JoinButton", "ui/button/green", {0, -35}, {380, 100}, engine::msg("JOIN"), 44)), room,
             "JoinOnlineTyped");
    room.AccountText = &ui::text(join, "AccountText", "", {0, -140}, {420, 44}, 26, ui::kSoft);
    room.AccountText->ellipsis = true;
    ui::bind(ui::clicking(ui::button(join, "SignOutButton", "ui/button/red", {0, -220}, {300, 80}, engine::msg("SIGN OUT"), 36)), room,
             "SignOut");
    in.set_active(false);
    // Hiding the parent keeps the state of its children: when the part is activated, whichever of
    // the three states is active inside it appears.
    part.set_active(false);
}

// The friends on the server's list, beside the online rooms and beside a room hosted there.
void friends_card(GameObject& panel, FriendsRoomPanel& room) {
    // A child of the panel and not of the online part, so it can stay up when that part is hidden
    // and a hosted room shows instead. It takes its y and height from the parts, which lines its
    // edges up with the cards beside it.
    GameObject& card = ui::element(panel, "FriendsCard", {600, kPartAt.y}, {600, 680});
    card.add<engine::Image>(engine::Sprite{"panel/generic"});
    room.FriendsCard = &card;
    ui::text(card, "Title", engine::msg("FRIENDS"), {0, 245}, {500, 80}, 50, ui::kGold, true);
    // Rows step down by 86 from y = 160. Row 3 is centred at -98 and ends at -138, one unit above
    // the upper edge of FriendsLine at -139, so a fifth row would need the layout below to move.
    for (int r = 0; r < FriendsRoomPanel::kFriendRows; ++r) {
        GameObject& row = ui::element(card, "Friend" + std::to_string(r), {0, 160.0f - 86 * r}, {500, 80});
        ui::text(row, "Name", "", {-110, 12}, {260, 44}, 32, ui::kWhite, true).ellipsis = true;
        ui::text(row, "State", "", {-110, -22}, {260, 32}, 24, ui::kSoft).ellipsis = true;
        auto& invite = ui::clicking(ui::button(row, "Invite", "ui/button/green", {160, 0}, {180, 80}, engine::msg("INVITE"), 30));
        // Passes the row's index, so the panel must look up the friend it last wrote into that
        // row; FriendRows is filled with the same index.
        ui::bind(invite, room, "FriendTap", engine::Value(r));
        row.set_active(false);
        room.FriendRows[static_cast<std::size_t>(r)] = &row;
    }
    room.FriendsLine = &ui::text(card, "FriendsLine", "", {0, -156}, {500, 34}, 26, ui::kSoft);
    room.FriendsLine->ellipsis = true;
    GameObject& field = ui::element(card, "FriendField", {-85, -225}, {320, 80});
    field.add<engine::Image>(engine::Sprite{"ui/input"});
    auto& address = field.add<engine::InputField>();
    address.placeholder = "name@server";  // an address, the same in every language
    address.character_limit = 80;
    address.font_size = 32;
    // An address may have 80 characters in a field 320 wide, so the type may go below its usual
    // 32, but not under 24.
    address.min_font_size = 24;
    room.FriendField = &address;
    ui::bind(ui::clicking(ui::button(card, "AddFriendButton", "ui/button", {170, -225}, {160, 80}, engine::msg("ADD"), 36)), room, "AddFriend");
    card.set_active(false);
}

// An invitation that came in: who sends it, JOIN and DECLINE.
void invite_panel(GameObject& panel, FriendsRoomPanel& room) {
    const Vec2 size{1100, 520};
    GameObject& f = ui::modal(panel, "InvitePanel", size, engine::msg("INVITATION"));
    // ui::modal returns the window's frame. Its parent is the whole modal, so this is the object
    // to show and hide: toggling the frame alone would leave the rest of the modal behind.
    room.InvitePanel = f.parent();
    room.InviteText = &ui::text(f, "InviteText", "", {0, 40}, {960, 110}, 36, ui::kWhite);
    ui::bind(ui::clicking(ui::button(f, "AcceptButton", "ui/button/green", {-220, -140}, {380, 110}, engine::msg("JOIN"), 48)), room,
             "AcceptInvite");
    ui::bind(ui::clicking(ui::button(f, "DeclineButton", "ui/button/red", {220, -140}, {380, 110}, engine::msg("DECLINE"), 44)), room,
             "DeclineInvite");
}

// Builds the room once it is open: the code to pass on, a place for each of the four seats, START
// and LEAVE. The panel keeps pointers to what changes while people join.
void room_part(GameObject& panel, FriendsRoomPanel& room) {
    GameObject& part = ui::element(panel, "Room", {0, -40}, {1200, 760});
    part.add<engine::Image>(engine::Sprite{"panel/generic"});
    room.RoomPart = &part;
    ui::text(part, "CodeLabel", engine::msg("ROOM CODE"), {0, 288}, {600, 44}, 32, ui::kSoft, true);
    room.RoomCode = &ui::text(part, "RoomCode", "", {0, 212}, {700, 96}, 84, ui::kGold, true);
    room.RoomLine = &ui::text(part, "RoomLine", "", {0, 145}, {1080, 50}, 28, ui::kSoft);
    for (int s = 0; s < 4; ++s) {
        // Two columns by two rows: s % 2 picks the column and the whole-number division s / 2 the
        // row. Seat 1 lands at (280, 40), seat 2 at (-280, -90).
        GameObject& seat = ui::element(part, "Seat" + std::to_string(s), {-280.0f + 560 * (s % 2), 40.0f - 130 * (s / 2)}, {520, 110});
        ui::image(seat, "Token", kSeatTokens[s], {-200, 0}, {90, 90});
        room.SeatPictures[static_cast<std::size_t>(s)] = &ui::image(seat, "Avatar", "avatar/0", {-95, 0}, {90, 90});
        // An empty seat reads "waiting..." from the start; the panel replaces the words through
        // SeatNames. A long name is cut to the 300 units beside the avatar.
        auto& name = ui::text(seat, "Name", engine::msg("waiting..."), {110, 0}, {300, 60}, 34, ui::kWhite, true);
        name.ellipsis = true;
        room.SeatNames[static_cast<std::size_t>(s)] = &name;
    }
    auto& start = ui::clicking(ui::button(part, "StartButton", "ui/button/green", {220, -250}, {380, 110}, engine::msg("START"), 56));
    ui::bind(start, room, "StartRoom");
    room.StartButton = &start.object();
    // LEAVE calls the same Close as the panel's Back button, so both ways out of a room must do
    // the same work.
    ui::bind(ui::clicking(ui::button(part, "LeaveButton", "ui/button/red", {-220, -250}, {380, 110}, engine::msg("LEAVE"), 50)), room, "Close");
    part.set_active(false);
}

// [SECTION] the match screen

// Each end panel's way out: HOME, which leaves the room.
void home_button(GameObject& panel, FriendsDice& dice) {
    // No coins are at stake here, so a balance on the panel is hidden. Not every end panel need
    // have one, hence the check. The panel must be fully built before this call.
    if (GameObject* balance = panel.child("Balance")) balance->set_active(false);
    ui::bind(ui::button(panel, "Home", "ui/button", {0, -330}, {380, 120}, engine::msg("HOME"), 48), dice, "GoHome");
}

// The emoji button above HOME in the left band, its panel of faces, and a bubble for each seat at
// the outer end of its plate, where the seat's die never stands: under the upper plates (its tail
// up to the plate), over the lower ones.
void emoji(GameObject& canvas, FriendsDice& dice) {
    // The button wears the first face as its icon. Opening and closing the faces are two separate
    // methods on the dice, bound here and at the window's close button.
    auto& chat = ui::clicking(ui::icon_button(canvas, "EmojiButton", "emoji/0", kLeftBandHigh, 120));
    ui::bind(chat, dice, "EmojiPanelActive");

    // Read from the dice, so build_board must have set the four plates before emoji() runs. The
    // order is that of kSeatTokens, and the index is the seat under which the bubble is stored.
    const GameObject* plates[] = {dice.Yellowplayer, dice.Redplayer, dice.Greenplayer, dice.Blueplayer};
    const char* names[] = {"EmojiBubbleYellow", "EmojiBubbleRed", "EmojiBubbleGreen", "EmojiBubbleBlue"};
    const engine::Vec2 bubble_size{170, 142};
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const auto& plate = plates[seat]->require<engine::RectTransform>();
        const engine::Vec2 p = plate.anchored_position(), size = plate.size_delta();
        // The plate's position is that of its pivot, so the pivot's share of the width is taken
        // off to find the left edge: at x = -700 with pivot 0.5 and width 300 it is -850.
        const float left_edge = p.x - plate.pivot().x * size.x;
        // The signs tell the side only because positions are measured from the canvas's centre.
        // The plate's position is also used as it stands to place the bubble, so both need the
        // same anchor.
        const bool upper = p.y > 0, on_left = p.x < 0;
        const float inset = bubble_size.x / 2 + 15;
        // The inset is 85 + 15 = 100, which puts the bubble's outer edge 15 inside the plate's
        // end: with a left edge of -850 its centre is at -750 and its edge at -835. Vertically,
        // the 10 taken off makes bubble and plate overlap: for a plate 120 high the offset is 60 +
        // 71 - 10 = 121, so the bubble begins 50 from the plate's centre.
        const engine::Vec2 at{on_left ? left_edge + inset : left_edge + size.x - inset,
                              p.y + (upper ? -1.0f : 1.0f) * (size.y / 2 + bubble_size.y / 2 - 10)};
        GameObject& bubble = ui::element(canvas, names[seat], at, bubble_size);
        // Bubbles lie over the board's screen, so neither they nor their faces take taps;
        // otherwise one would block whatever is under it.
        bubble.add<engine::Image>(engine::Sprite{upper ? "emoji/bubble/up" : "emoji/bubble"}).raycast_target = false;
        // The face sits 12 off the middle, away from the tail: lower in a bubble whose tail points
        // up, higher in the other.
        dice.EmojiInBubbles[seat] = &ui::image(bubble, "Emoji", "emoji/0", {0, upper ? -12.0f : 12.0f}, {96, 96});
        dice.EmojiInBubbles[seat]->raycast_target = false;
        bubble.set_active(false);
        dice.EmojiBubbles[seat] = &bubble;
    }

    const engine::Vec2 size{1100, 460};
    GameObject& f = ui::modal(canvas, "Emojipanel", size, engine::msg("SAY IT WITH A FACE"));
    // The 2.5 is the middle of the indices 0 to 5, so six faces stand centred: x runs from -400 to
    // 400 in steps of 160. Another number of faces needs another middle.
    for (int i = 0; i < game::friends::kEmojiCount; ++i) {
        const std::string sprite = "emoji/" + std::to_string(i);
        // Added in the order of the buttons, so with a list that starts empty, entry i holds the
        // sprite of the button that sends i. The number alone is then enough to name a face.
        dice.emoji.push_back({sprite});
        ui::bind(ui::button(f, "Emoji" + std::to_string(i), sprite, {(i - 2.5f) * 160, -40}, {140, 140}), dice, "send_emoji",
                 engine::Value(i));
    }
    ui::bind(ui::icon_button(f, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red"), dice,
             "EmojiPanelDeActive");
    dice.Emojipanel = f.parent();
}

void build_friends_play(engine::Scene& scene) {
    // The dice and pin types named here decide what build_board creates, and the 0 stands where
    // the computer's match passes its winning coins.
    BoardRefs board = build_board(scene, match_mode<FriendsDice, FriendsPin>(0));
    // An unchecked cast, right only because match_mode above names FriendsDice: change the two
    // together.
    auto& dice = static_cast<FriendsDice&>(*board.controller);
    GameObject& canvas = *board.canvas;
    emoji(canvas, dice);  // under the end panels, which come after it

    // The panel comes from the shared board, so its texts are looked up by name and replaced where
    // they exist.
    if (GameObject* title = board.winning_panel->child("WinnerText")) title->require<engine::Text>().show(engine::msg("YOU WIN"));
    if (GameObject* line = board.winning_panel->child("PrizeText")) line->require<engine::Text>().show(engine::msg("A match among friends: no coins at stake"));
    home_button(*board.winning_panel, dice);
    // build_board made this panel before emoji() added its button, bubbles and window, so it would
    // lie under them; moving it to the end of the canvas puts it on top.
    board.winning_panel->set_as_last_sibling();
    GameObject& lose = add_end_panel(canvas, "LosePanel", "panel/lose", engine::Message{}, engine::msg("Better luck next time"));
    home_button(lose, dice);
    dice.LosePanel = &lose;
    GameObject& left = add_end_panel(canvas, "LeftPanel", "panel/lose", engine::msg("MATCH OVER"), engine::Message{});
    home_button(left, dice);
    dice.LeftPanel = &left;
    // The panel's second line, left empty above, is kept so that the dice can write there why the
    // match ended. The lookup relies on add_end_panel naming that child "PrizeText".
    dice.LeftText = &left.child("PrizeText")->require<engine::Text>();
    dice.LeftText->object().require<engine::RectTransform>().set_size_delta({1100, 64});

    // Added after the end panels, so as built it lies over them. It stays hidden until the dice
    // has something to say.
    auto& notice = ui::text(canvas, "FriendsNotice", "", {0, 470}, {1100, 60}, 36, ui::kGold, true);
    notice.object().set_active(false);
    dice.NoticeText = &notice;
    ui::bind(ui::clicking(ui::button(canvas, "LeaveMatch", "ui/button/red", kLeftBandLow, {280, 100}, engine::msg("HOME"), 40)), dice, "GoHome");
}

}  // namespace

// Builds the whole panel under the canvas and returns its component. The component is added before
// any part, because each part binds its buttons to it and stores its objects in it; those pointers
// stay good only as long as the panel's objects do. It is returned hidden, for the caller to open.
FriendsRoomPanel& add_friends_room(GameObject& canvas) {
    GameObject& p = ui::stretch(canvas, "FriendsRoomPanel");
    p.add<engine::Image>(engine::Sprite{"bg/0"});  // takes taps: nothing behind it is reachable
    auto& room = p.add<FriendsRoomPanel>();
    room.Avatars = ui::avatar_sprites();
    ui::text(p, "Title", engine::msg("WITH FRIENDS"), {0, -80}, {900, 100}, 64, ui::kGold, true).object()
        .require<engine::RectTransform>().set_anchors({0.5f, 1}, {0.5f, 1});
    auto& back = ui::clicking(ui::icon_button(p, "Back", "icon/back", {105, -95}, 110, "ui/button/red"));
    // Anchored to the upper left corner, so the button keeps its distance from it on a wider
    // screen.
    back.object().require<engine::RectTransform>().set_anchors({0, 1}, {0, 1});
    ui::bind(back, room, "Close");
    tabs(p, room);
    // How many seats this device takes, played in turn on it: beside the title, before a room.
    auto& here = ui::clicking(ui::button(p, "SeatsHere", "ui/button", {-305, -95}, {480, 90},
                                         engine::msgn("ON THIS DEVICE: {n} SEAT", "ON THIS DEVICE: {n} SEATS", 1).arg("n", "1"), 30));
    // Anchored to the upper right corner: centred 305 to its left and 480 wide, the button ends 65
    // short of the edge.
    here.object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    ui::bind(here, room, "MoreSeatsHere");
    room.SeatsHereButton = &here.object();
    choose_part(p, room);
    online_part(p, room);
    room_part(p, room);
    friends_card(p, room);
    room.StatusText = &ui::text(p, "StatusText", "", {0, -470}, {1700, 50}, 30, ui::kWhite, true);
    room.StatusText->ellipsis = true;
    // Added last so that an invitation lies over every part, whichever is showing when it comes
    // in.
    invite_panel(p, room);
    p.set_active(false);
    return room;
}

// Registers the controller's class with the world and hands over the builder under the scene's
// name; no object of the scene is made here.
void register_friends_scene(engine::SceneManager& scenes) {
    FriendsDice::register_class(scenes.world().classes());
    scenes.register_scene("FriendsPlay", build_friends_play);
}

}  // namespace scenes
