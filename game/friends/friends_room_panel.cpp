/*
 * Drives the panel where players host, find or join a room, on the local network or through an
 * online account, and wait for the match. Button methods pass requests to FriendsSession and
 * OnlineAccount, and put refusals and progress in StatusText. The widgets are then redrawn from
 * the state of those two by show_room() and show_online(), which update() also calls each frame,
 * so changes that come from other devices appear without a tap. The panel itself keeps little: the
 * chosen tab, the seats played here, the search countdown and the friends behind the drawn rows.
 * Once the session is playing and has a match, update() loads the play scene.
 */
#include "game/friends/friends_room_panel.hpp"

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/net/discovery.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "game/friends/friends_session.hpp"
#include "game/friends/online_account.hpp"
#include "game/common/match_handover.hpp"
#include "game/match/match_common.hpp"

namespace game::friends {

namespace {

// Counted from the latest search, whether update() or a direct call to Search() made it.
constexpr double kSearchEverySeconds = 2;
constexpr float kRoomBesideFriendsX = -330;
constexpr const char* kChosenTab = "ui/button/green";
constexpr const char* kOtherTab = "ui/button";

// The room the panel shows: none once it ended (the host closed it, the link broke for good), so
// the player is back at the choice, with the message.
const RoomState* room_shown(const FriendsSession& session) { return session.stage() == "ended" ? nullptr : session.room(); }

// A missing parent, child or Text component is passed over in silence, so a row may be laid out
// without some of its texts.
void set_text(engine::GameObject* parent, const char* child, const std::string& text) {
    if (!parent) return;
    if (engine::GameObject* o = parent->child(child))
        if (auto* t = o->get<engine::Text>()) t->text = text;
}

}  // namespace

void FriendsRoomPanel::start() {
    // These are the widgets that other methods use without a null check, so a new one used that
    // way belongs in this list. Those left out, such as SeatsHereButton, SigningRing and the rows,
    // are tested where they are used.
    match::require_wired("FriendsRoomPanel", {{"ChoosePart", ChoosePart},
                                              {"RoomPart", RoomPart},
                                              {"RoomCode", RoomCode},
                                              {"RoomLine", RoomLine},
                                              {"StartButton", StartButton},
                                              {"StatusText", StatusText},
                                              {"RoomField", RoomField},
                                              {"LocalTab", LocalTab},
                                              {"OnlineTab", OnlineTab},
                                              {"OnlinePart", OnlinePart},
                                              {"SignInPart", SignInPart},
                                              {"SignInLine", SignInLine},
                                              {"SigningPart", SigningPart},
                                              {"SigningText", SigningText},
                                              {"SignedInPart", SignedInPart},
                                              {"AccountText", AccountText},
                                              {"OnlineCodeField", OnlineCodeField},
                                              {"FriendsCard", FriendsCard},
                                              {"FriendsLine", FriendsLine},
                                              {"FriendField", FriendField},
                                              {"InvitePanel", InvitePanel},
                                              {"InviteText", InviteText}});
}

void FriendsRoomPanel::Open() {
    object().set_active(true);
    show_seats_here();
    StatusText->text.clear();
    // Reset so that a panel opened again after a match can load the play scene for the next one.
    m_loading = false;
    OnlineAccount::of(engine()).FollowSettings();
    show_room();
    show_online();
    Search();
}

void FriendsRoomPanel::Close() {
    FriendsSession& session = FriendsSession::of(engine());
    // A session that is playing keeps its room, because the match being loaded runs on it. At any
    // other stage closing the panel also leaves the room.
    if (session.stage() != "playing") session.LeaveRoom();
    object().set_active(false);
}

void FriendsRoomPanel::HostRoom(int seats) {
    FriendsSession& session = FriendsSession::of(engine());
    // At least one seat is left for a friend: with 3 chosen here and a room of 2 seats, this
    // device plays 1. SeatsHere itself is not cut, so a larger room hosted later gets the full
    // choice again.
    session.OwnSeats = std::clamp(SeatsHere, 1, seats - 1);
    if (!session.HostRoom(seats)) StatusText->text = session.message();
    else if (SeatsHere > seats - 1)
        StatusText->show(engine::msg("A room of {seats} seats keeps one for a friend: you play {here} here")
                             .arg("seats", engine::i18n::integer(seats))
                             .arg("here", engine::i18n::integer(seats - 1)));
    show_room();
}

void FriendsRoomPanel::MoreSeatsHere() {
    // Steps 1, 2, 3 and back to 1. Three is the most that can be useful, since a room of four
    // keeps one seat for a friend.
    SeatsHere = SeatsHere % 3 + 1;
    show_seats_here();
}

void FriendsRoomPanel::show_seats_here() {
    if (!SeatsHereButton) return;
    if (engine::GameObject* caption = SeatsHereButton->child("Caption"))
        if (auto* t = caption->get<engine::Text>())
            t->show(engine::msgn("ON THIS DEVICE: {n} SEAT", "ON THIS DEVICE: {n} SEATS", SeatsHere).arg("n", engine::i18n::integer(SeatsHere)));
}

void FriendsRoomPanel::JoinTyped() {
    FriendsSession& session = FriendsSession::of(engine());
    if (RoomField->text().empty()) {
        StatusText->text = engine::tr("Write a room code, or an address as host:port");
        return;
    }
    // Set before the join so that the session has the number when it asks for seats. The choice
    // goes over whole, without the clamp used for hosting.
    session.SeatsWanted = SeatsHere;
    // Success here shows only that the attempt is under way. If it ends later with a message,
    // update() puts that message in place of this text.
    if (!session.JoinRoom(RoomField->text())) StatusText->text = session.message();
    else StatusText->text = engine::tr("Joining...");
    show_room();
}

void FriendsRoomPanel::JoinFound(int row) {
    FriendsSession& session = FriendsSession::of(engine());
    const auto& found = session.found();
    // The row is a position in the list as it stands now, which may have grown shorter since the
    // rows were drawn.
    if (row < 0 || row >= static_cast<int>(found.size())) return;
    // Copied, because found refers to the session's own list and the name is still needed after
    // JoinRoom() has worked on that session.
    const FoundRoom room = found[static_cast<std::size_t>(row)];
    // A started room stays listed, marked as playing, but a tap on it stops here.
    if (room.ad.started) {
        StatusText->text = engine::tr("That room's match has already started");
        return;
    }
    session.SeatsWanted = SeatsHere;
    if (!session.JoinRoom(room.at.text())) StatusText->text = session.message();
    else StatusText->text = engine::format(engine::tr("Joining {name}'s room..."), {{"name", room.ad.name}});
    show_room();
}

void FriendsRoomPanel::Search() {
    FriendsSession::of(engine()).FindRooms();
    // Restarting the countdown here keeps an automatic search from following right after one asked
    // for by hand.
    m_search_wait = kSearchEverySeconds;
}

void FriendsRoomPanel::StartRoom() {
    FriendsSession& session = FriendsSession::of(engine());
    // Only a refusal is handled. A started match shows up as the "playing" stage, which update()
    // waits for, so the host and the guests enter the match by the same path.
    if (!session.StartMatch()) StatusText->text = session.message();
}

void FriendsRoomPanel::show_room() {
    FriendsSession& session = FriendsSession::of(engine());
    const RoomState* room = room_shown(session);
    // This is the choice of the local tab; show_online() applies the matching rule to OnlinePart.
    // A change of tab therefore needs both methods, or both choices could be visible together.
    ChoosePart->set_active(room == nullptr && !m_online_tab);
    RoomPart->set_active(room != nullptr);
    LocalTab->set_active(room == nullptr);
    OnlineTab->set_active(room == nullptr);
    if (auto* face = LocalTab->get<engine::Image>()) face->sprite = engine::Sprite{m_online_tab ? kOtherTab : kChosenTab};
    if (auto* face = OnlineTab->get<engine::Image>()) face->sprite = engine::Sprite{m_online_tab ? kChosenTab : kOtherTab};
    if (SeatsHereButton) SeatsHereButton->set_active(room == nullptr);
    // Without a room the texts below keep their old content, which does no harm while RoomPart is
    // hidden.
    if (!room) return;
    // A room hosted online has the friends to invite beside it.
    const bool beside_friends = session.online() && session.host();
    auto& place = RoomPart->require<engine::RectTransform>();
    // The x is set outright and not added to, since this runs every frame. The y stays as the
    // layout has it.
    place.set_anchored_position({beside_friends ? kRoomBesideFriendsX : 0.0f, place.anchored_position().y});
    RoomCode->text = room->code;
    const std::vector<int> seats = seats_in_turn_order(room->seat_count);
    int taken = 0;
    // Goes through seats by number and not in turn order, because the widgets are indexed by seat.
    // A room of three uses 0, 1 and 2.
    for (int s = 0; s < kSeats; ++s) {
        const RoomSeat& seat = room->seats[static_cast<std::size_t>(s)];
        const bool in_play = std::find(seats.begin(), seats.end(), s) != seats.end();
        if (SeatNames[s]) {
            // The name's parent is switched, so the whole entry of a seat that is not in play
            // disappears with it.
            SeatNames[s]->object().parent()->set_active(in_play);
            // Three cases: no device holds the seat, its device is connected, or its device has
            // dropped out and the seat is still kept under its name.
            SeatNames[s]->text = seat.device == kNoDevice ? engine::tr("waiting...")
                                : seat.connected     ? seat.name
                                                     : engine::format(engine::tr("{name} (away)"), {{"name", seat.name}});
        }
        // The avatar number comes with the room's state and may lie beyond the pictures this
        // device has. The picture drawn before then stays.
        if (SeatPictures[s] && seat.device != kNoDevice && seat.avatar < Avatars.size()) SeatPictures[s]->sprite = Avatars[seat.avatar];
        // Adds one for each seat in play that a device holds. A player who is away still counts as
        // taken.
        taken += in_play && seat.device != kNoDevice;
    }
    // The plural follows the size of the room and not the number taken, so one player in a room of
    // four reads "1 of 4 seats taken".
    std::string line = engine::format(engine::trn("{taken} of {seats} seat taken", "{taken} of {seats} seats taken", room->seat_count),
                                      {{"taken", engine::i18n::integer(taken)}, {"seats", engine::i18n::integer(room->seat_count)}});
    if (session.online()) {
        line += engine::format(engine::tr("  -  online, on {server}"), {{"server", OnlineAccount::of(engine()).server_name()}});
    } else if (RoomHost* host = session.host()) {
        std::vector<engine::net::Address> mine = engine::net::local_addresses(host->port());
        if (!mine.empty()) line += engine::format(engine::tr("  -  or join at {address}"), {{"address", mine.front().text()}});
    }
    RoomLine->text = line;
    // Shown to the host from the beginning, even with seats still free. Whether the match may
    // start is for StartMatch() to answer.
    StartButton->set_active(session.host() != nullptr);
}

void FriendsRoomPanel::update() {
    FriendsSession& session = FriendsSession::of(engine());
    const std::string stage = session.stage();
    // A room can end with no tap on this device, so the reason is picked up here and not in a
    // button method.
    if (stage == "ended" && !session.message().empty()) StatusText->text = session.message();
    show_room();
    show_online();
    if (!room_shown(session)) {
        // Counts in real time and only while no room is shown; inside a room the countdown stands
        // still and no searches are made.
        m_search_wait -= engine().clock().real_delta();
        if (m_search_wait <= 0) Search();
        show_found();
    }
    // The stage may be "playing" before the match exists, so both are required. m_loading keeps
    // later frames from loading the scene again.
    if (stage == "playing" && !m_loading && session.match()) {
        // The match's seats, handed over as the other modes hand theirs.
        const int n = session.match()->seat_count();
        // Follows the seating of seats_in_turn_order(): YELLOW and RED are always in, three seats
        // add GREEN and four add BLUE.
        handover::seats = {.yellow = true, .red = true, .green = n >= 3, .blue = n >= 4};
        // The result is kept, so a load that returns false is tried again on the next frame.
        m_loading = engine().scenes().load("FriendsPlay");
    }
}

// Each room found on this network: its host's avatar, name, code and the seats taken.
void FriendsRoomPanel::show_found() {
    const auto& found = FriendsSession::of(engine()).found();
    // Row r shows found[r], the same index JoinFound() takes. Rooms beyond the last row are not
    // shown, and rows without a room are hidden.
    for (int r = 0; r < kFoundRows; ++r) {
        engine::GameObject* row = FoundRows[static_cast<std::size_t>(r)];
        if (!row) continue;
        const bool there = r < static_cast<int>(found.size());
        row->set_active(there);
        if (!there) continue;
        const RoomAd& ad = found[static_cast<std::size_t>(r)].ad;
        // One set of arguments serves both captions below. The caption of a started room has no
        // word for seats, so only the other needs plural forms.
        const std::vector<std::pair<std::string, std::string>> args = {{"name", ad.name},
                                                                      {"code", ad.code},
                                                                      {"taken", engine::i18n::integer(ad.taken)},
                                                                      {"seats", engine::i18n::integer(ad.seat_count)}};
        set_text(row, "Caption",
                 engine::format(ad.started ? engine::tr("{name}  {code}  {taken}/{seats}  playing")
                                           : engine::trn("{name}  {code}  {taken}/{seats} seat", "{name}  {code}  {taken}/{seats} seats", ad.seat_count),
                                args));
        if (engine::GameObject* a = row->child("Avatar"))
            if (auto* picture = a->get<engine::Image>(); picture && ad.avatar < Avatars.size()) picture->sprite = Avatars[ad.avatar];
    }
}

// [SECTION] the online rooms

void FriendsRoomPanel::ShowLocal() {
    m_online_tab = false;
    StatusText->text.clear();
    // Both redraws are needed: show_room() switches the local choice and the tab faces,
    // show_online() the online part and the friends card.
    show_room();
    show_online();
}

void FriendsRoomPanel::ShowOnline() {
    m_online_tab = true;
    StatusText->text.clear();
    show_room();
    show_online();
}

void FriendsRoomPanel::SignIn() {
    // Cleared first because show_online() writes a failed sign-in only into an empty status line;
    // an older message would keep the new failure from being seen.
    StatusText->text.clear();
    OnlineAccount::of(engine()).SignIn();
    show_online();
}

void FriendsRoomPanel::SignOut() {
    OnlineAccount::of(engine()).SignOut();
    StatusText->text.clear();
    show_room();
    show_online();
}

void FriendsRoomPanel::HostOnline(int seats) {
    OnlineAccount& account = OnlineAccount::of(engine());
    FriendsSession& session = FriendsSession::of(engine());
    // The shared pointer keeps the client alive at least until this method returns.
    std::shared_ptr<engine::net::xmpp::Client> client = account.client();
    // Having a client is not enough: the account must also have reached the In state, so a tap
    // during sign-in is turned away.
    if (!client || account.state() != OnlineAccount::State::In) {
        StatusText->text = engine::tr("Sign in first");
        return;
    }
    if (!session.HostOnline(seats, client)) StatusText->text = session.message();
    else StatusText->text.clear();
    show_room();
}

void FriendsRoomPanel::JoinOnlineTyped() {
    OnlineAccount& account = OnlineAccount::of(engine());
    FriendsSession& session = FriendsSession::of(engine());
    std::shared_ptr<engine::net::xmpp::Client> client = account.client();
    if (!client || account.state() != OnlineAccount::State::In) {
        StatusText->text = engine::tr("Sign in first");
        return;
    }
    if (OnlineCodeField->text().empty()) {
        StatusText->text = engine::tr("Write the room's code");
        return;
    }
    if (!session.JoinOnline(OnlineCodeField->text(), client)) StatusText->text = session.message();
    else StatusText->text = engine::tr("Joining...");
    show_room();
}

void FriendsRoomPanel::AddFriend() {
    OnlineAccount& account = OnlineAccount::of(engine());
    if (FriendField->text().empty()) {
        StatusText->text = engine::tr("Write your friend's address, as name@server");
        return;
    }
    // The field is emptied only when the account accepts the address, so a refused one stays there
    // to be corrected. The account's message is shown in both cases.
    if (account.AddFriend(FriendField->text())) FriendField->set_text_without_notify("");
    StatusText->text = account.message();
}

void FriendsRoomPanel::FriendTap(int row) {
    if (row < 0 || row >= static_cast<int>(m_friend_rows.size())) return;
    OnlineAccount& account = OnlineAccount::of(engine());
    // The address comes from the rows as last drawn and not from the current friends list, whose
    // order may have changed since; the tap then reaches the friend the player saw.
    const std::string jid = m_friend_rows[static_cast<std::size_t>(row)];
    // The row's one button has two meanings, matching its caption: a friend who asks is accepted,
    // any other is invited.
    for (const OnlineFriend& f : account.friends())
        if (f.jid == jid && f.asks) {
            account.AcceptFriend(jid);
            StatusText->text = engine::format(engine::tr("{who} is your friend now"), {{"who", jid}});
            // Returns at once, so the loop does not go on over friends that AcceptFriend() may
            // have changed.
            return;
        }
    account.Invite(jid);
    StatusText->text = account.message();
}

void FriendsRoomPanel::AcceptInvite() {
    OnlineAccount& account = OnlineAccount::of(engine());
    FriendsSession& session = FriendsSession::of(engine());
    if (!account.invite()) return;
    // Copied before the next line answers the invitation, because its code and sender are still
    // needed for the join.
    const OnlineInvite invite = *account.invite();
    account.DeclineInvite();  // answered: it is not shown again
    std::shared_ptr<engine::net::xmpp::Client> client = account.client();
    if (!client) {
        StatusText->text = engine::tr("Sign in first");
        return;
    }
    // Puts the player on the online tab, so if the join fails or the room ends, the online choice
    // is what comes back.
    m_online_tab = true;
    if (!session.JoinOnline(invite.code, client)) StatusText->text = session.message();
    else StatusText->text = engine::format(engine::tr("Joining {name}'s room..."), {{"name", invite.from}});
    show_room();
}

void FriendsRoomPanel::DeclineInvite() {
    OnlineAccount::of(engine()).DeclineInvite();
    show_online();
}

void FriendsRoomPanel::show_online() {
    OnlineAccount& account = OnlineAccount::of(engine());
    FriendsSession& session = FriendsSession::of(engine());
    const bool in_room = room_shown(session) != nullptr;
    const OnlineAccount::State state = account.state();
    const bool signed_in = state == OnlineAccount::State::In;
    OnlinePart->set_active(m_online_tab && !in_room);
    // The account's state selects one of three parts: Out and Failed offer signing in, SigningIn
    // shows progress, In shows the account.
    SignInPart->set_active(state == OnlineAccount::State::Out || state == OnlineAccount::State::Failed);
    SigningPart->set_active(state == OnlineAccount::State::SigningIn);
    SignedInPart->set_active(signed_in);
    SignInLine->text = engine::format(engine::tr("Friends anywhere meet on the server {server}"), {{"server", account.server_name()}});
    // Written only into an empty status line, since this runs every frame and would otherwise
    // replace any newer message.
    if (state == OnlineAccount::State::Failed && m_online_tab && !in_room && StatusText->text.empty()) StatusText->text = account.message();
    if (state == OnlineAccount::State::SigningIn) {
        const double t = account.signing_seconds();
        // One to three dots, changing every half second: at 1.2 seconds, 1.2 * 2 is cut to 2, and
        // 1 + 2 % 3 gives three dots. With no message from the account the text stands still.
        SigningText->text = account.message().empty() ? engine::tr("Signing in...") : account.message() + std::string(1 + static_cast<int>(t * 2) % 3, '.');
        // Takes the fraction of t / 1.5, so the ring fills once every 1.5 seconds, in step with
        // the dots. At 2 seconds that is 1.333 less 1, a third full.
        if (SigningRing) SigningRing->fill_amount = static_cast<float>(t / 1.5 - static_cast<int>(t / 1.5));
    }
    AccountText->text = signed_in ? engine::format(engine::tr("Signed in as {account}"), {{"account", account.account()}}) : "";

    // The friends, beside the online rooms and beside the room this device hosts there.
    const bool hosting_online = session.online() && session.host();
    // The card shows in two cases: at the online choice, and in an online room hosted here. A
    // guest, or anyone in a local room, has no invitations to send and does not see it.
    FriendsCard->set_active(signed_in && ((m_online_tab && !in_room) || (in_room && hosting_online)));
    const std::vector<OnlineFriend> friends = account.friends();
    // Rebuilt together with the rows, since FriendTap() uses it to turn a row number into an
    // address.
    m_friend_rows.clear();
    for (int r = 0; r < kFriendRows; ++r) {
        engine::GameObject* row = FriendRows[static_cast<std::size_t>(r)];
        if (!row) continue;
        const bool there = r < static_cast<int>(friends.size());
        row->set_active(there);
        if (!there) continue;
        const OnlineFriend& f = friends[static_cast<std::size_t>(r)];
        m_friend_rows.push_back(f.jid);
        set_text(row, "Name", f.name);
        // A pending request goes before presence, so a friend who asks is never shown as on or
        // off. The "friend" context tells translators which sense of these short words is meant.
        set_text(row, "State", f.asks ? engine::tr("asks to be friends") : f.online ? engine::trc("friend", "on") : engine::trc("friend", "off"));
        if (engine::GameObject* button = row->child("Invite")) {
            // An invitation needs a room to point to, so INVITE appears only while hosting online.
            // ACCEPT needs none.
            button->set_active(f.asks || hosting_online);
            set_text(button, "Caption", f.asks ? engine::tr("ACCEPT") : engine::tr("INVITE"));
        }
    }
    FriendsLine->text = friends.empty() ? engine::tr("No friends yet: add one below") : hosting_online ? engine::tr("Tap INVITE to send an invitation") : "";
    // When friends outnumber the rows, the count of the rest replaces the hint. The test also
    // keeps the unsigned subtraction below from wrapping.
    if (friends.size() > kFriendRows) {
        const long long more = static_cast<long long>(friends.size() - kFriendRows);
        FriendsLine->text = engine::format(engine::trn("{n} more not shown", "{n} more not shown", more), {{"n", engine::i18n::integer(more)}});
    }

    // An invitation is shown in a waiting room as well as at the choice, but not once the session
    // is playing.
    const bool invited = signed_in && account.invite().has_value() && session.stage() != "playing";
    InvitePanel->set_active(invited);
    if (invited)
        InviteText->text = engine::format(engine::tr("{who} invites you to the room {code}"),
                                          {{"who", account.invite()->from}, {"code", account.invite()->code}});
}

// Offers the panel's actions and some fields to the inspector by name. HostRoom and HostOnline
// take a number of seats, JoinFound and FriendTap a row counted from 0. The names are plain
// strings, so renaming a method does not rename its op.
void FriendsRoomPanel::inspect(engine::Inspector& in) {
    in.field("ChoosePart", ChoosePart);
    in.field("RoomPart", RoomPart);
    in.field("StartButton", StartButton);
    in.op("Open", [this] { Open(); });
    in.op("Close", [this] { Close(); });
    in.op("HostRoom", [this](const engine::Value& v) { HostRoom(engine::as_int(v)); });
    in.op("JoinTyped", [this] { JoinTyped(); });
    in.op("JoinFound", [this](const engine::Value& v) { JoinFound(engine::as_int(v)); });
    in.op("Search", [this] { Search(); });
    in.op("StartRoom", [this] { StartRoom(); });
    in.op("ShowLocal", [this] { ShowLocal(); });
    in.op("ShowOnline", [this] { ShowOnline(); });
    in.op("SignIn", [this] { SignIn(); });
    in.op("SignOut", [this] { SignOut(); });
    in.op("HostOnline", [this](const engine::Value& v) { HostOnline(engine::as_int(v)); });
    in.op("JoinOnlineTyped", [this] { JoinOnlineTyped(); });
    in.op("AddFriend", [this] { AddFriend(); });
    in.op("FriendTap", [this](const engine::Value& v) { FriendTap(engine::as_int(v)); });
    in.op("AcceptInvite", [this] { AcceptInvite(); });
    in.op("DeclineInvite", [this] { DeclineInvite(); });
    in.op("MoreSeatsHere", [this] { MoreSeatsHere(); });
    in.field("SeatsHere", SeatsHere);
}

}  // namespace game::friends
