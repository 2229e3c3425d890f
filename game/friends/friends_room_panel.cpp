#include "game/friends/friends_room_panel.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/net/discovery.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "game/friends/friends_session.hpp"
#include "game/hub/PlayerSelectionScript.hpp"
#include "game/match/match_common.hpp"

namespace game::friends {

namespace {

constexpr double kSearchEverySeconds = 2;

}  // namespace

void FriendsRoomPanel::start() {
    match::require_wired("FriendsRoomPanel", {{"ChoosePart", ChoosePart},
                                              {"RoomPart", RoomPart},
                                              {"RoomCode", RoomCode},
                                              {"RoomLine", RoomLine},
                                              {"StartButton", StartButton},
                                              {"StatusText", StatusText},
                                              {"RoomField", RoomField}});
}

void FriendsRoomPanel::Open() {
    object().set_active(true);
    show_seats_here();
    StatusText->text.clear();
    m_loading = false;
    show_room();
    Search();
}

void FriendsRoomPanel::Close() {
    FriendsSession& session = FriendsSession::of(engine());
    if (session.stage() != "playing") session.LeaveRoom();
    object().set_active(false);
}

void FriendsRoomPanel::HostRoom(int seats) {
    FriendsSession& session = FriendsSession::of(engine());
    session.OwnSeats = std::clamp(SeatsHere, 1, seats - 1);
    if (!session.HostRoom(seats)) StatusText->text = session.message();
    else if (SeatsHere > seats - 1)
        StatusText->show(engine::msg("A room of {seats} seats keeps one for a friend: you play {here} here")
                             .arg("seats", engine::i18n::integer(seats))
                             .arg("here", engine::i18n::integer(seats - 1)));
    show_room();
}

void FriendsRoomPanel::MoreSeatsHere() {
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
        StatusText->text = "Write a room code, or an address as host:port";
        return;
    }
    session.SeatsWanted = SeatsHere;
    if (!session.JoinRoom(RoomField->text())) StatusText->text = session.message();
    else StatusText->text = "Joining...";
    show_room();
}

void FriendsRoomPanel::JoinFound(int row) {
    FriendsSession& session = FriendsSession::of(engine());
    const auto& found = session.found();
    if (row < 0 || row >= static_cast<int>(found.size())) return;
    const FoundRoom room = found[static_cast<std::size_t>(row)];
    if (room.ad.started) {
        StatusText->text = "That room's match has already started";
        return;
    }
    session.SeatsWanted = SeatsHere;
    if (!session.JoinRoom(room.at.text())) StatusText->text = session.message();
    else StatusText->text = "Joining " + room.ad.name + "'s room...";
    show_room();
}

void FriendsRoomPanel::Search() {
    FriendsSession::of(engine()).FindRooms();
    m_search_wait = kSearchEverySeconds;
}

void FriendsRoomPanel::StartRoom() {
    FriendsSession& session = FriendsSession::of(engine());
    if (!session.StartMatch()) StatusText->text = session.message();
}

void FriendsRoomPanel::show_room() {
    FriendsSession& session = FriendsSession::of(engine());
    const RoomState* room = session.room();
    ChoosePart->set_active(room == nullptr);
    RoomPart->set_active(room != nullptr);
    if (SeatsHereButton) SeatsHereButton->set_active(room == nullptr);
    if (!room) return;
    RoomCode->text = room->code;
    const std::vector<int> seats = seats_in_turn_order(room->seat_count);
    int taken = 0;
    for (int s = 0; s < kSeats; ++s) {
        const RoomSeat& seat = room->seats[static_cast<std::size_t>(s)];
        const bool in_play = std::find(seats.begin(), seats.end(), s) != seats.end();
        if (SeatNames[s]) {
            SeatNames[s]->object().parent()->set_active(in_play);
            SeatNames[s]->text = seat.device == kNoDevice ? "waiting..." : seat.name + (seat.connected ? "" : " (away)");
        }
        if (SeatPictures[s] && seat.device != kNoDevice && seat.avatar < Avatars.size()) SeatPictures[s]->sprite = Avatars[seat.avatar];
        taken += in_play && seat.device != kNoDevice;
    }
    std::string line = std::to_string(taken) + " of " + std::to_string(room->seat_count) + " seats taken";
    if (RoomHost* host = session.host()) {
        std::vector<engine::net::Address> mine = engine::net::local_addresses(host->port());
        if (!mine.empty()) line += "  -  or join at " + mine.front().text();
    }
    RoomLine->text = line;
    StartButton->set_active(session.host() != nullptr);
}

void FriendsRoomPanel::update() {
    FriendsSession& session = FriendsSession::of(engine());
    const std::string stage = session.stage();
    if (stage == "ended" && !session.message().empty()) StatusText->text = session.message();
    show_room();
    if (!session.room()) {
        m_search_wait -= engine().clock().real_delta();
        if (m_search_wait <= 0) Search();
        const auto& found = session.found();
        for (int r = 0; r < kFoundRows; ++r) {
            engine::GameObject* row = FoundRows[static_cast<std::size_t>(r)];
            if (!row) continue;
            const bool there = r < static_cast<int>(found.size());
            row->set_active(there);
            if (!there) continue;
            const RoomAd& ad = found[static_cast<std::size_t>(r)].ad;
            if (engine::GameObject* caption = row->child("Caption"))
                if (auto* t = caption->get<engine::Text>())
                    t->text = ad.name + "  " + ad.code + "  " + std::to_string(ad.taken) + "/" + std::to_string(ad.seat_count) +
                              (ad.started ? "  playing" : "");
        }
    }
    if (stage == "playing" && !m_loading && session.match()) {
        // The match's seats, handed over as the other modes hand theirs.
        const int n = session.match()->seat_count();
        PlayerSelectionScript::YellowColorEnable = true;
        PlayerSelectionScript::RedColorEnable = true;
        PlayerSelectionScript::GreenColorEnable = n >= 3;
        PlayerSelectionScript::BlueColorEnable = n >= 4;
        m_loading = engine().scenes().load("FriendsPlay");
    }
}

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
    in.op("MoreSeatsHere", [this] { MoreSeatsHere(); });
    in.field("SeatsHere", SeatsHere);
}

}  // namespace game::friends
