// Sections: fields and seats, scene start, showing the match's events, offering the turn, the
// emoji, the frame (timer, notices, endings), the tokens.
#include "game/friends/friends_dice.hpp"

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/animator.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/friends/friends_session.hpp"
#include "game/common/match_handover.hpp"
#include "game/match/match_common.hpp"
#include "game/match/match_rules.hpp"
#include "game/match/seat_plate.hpp"

namespace game::friends {

using engine::GameObject;
using engine::Routine;
using engine::WaitGame;
using engine::WaitReal;
using K = MatchEvent::Kind;

namespace {

// Past this many events waiting the screen stops showing them one by one and stands where the
// match is (a device that came back, a screen left behind).
constexpr std::size_t kMostWaiting = 24;
// Real seconds between the winning event and the end panel, for winners and losers alike.
constexpr double kWinPanelSeconds = 3;

}  // namespace

// [SECTION] fields and seats

MatchFields& FriendsDice::fields() {
    // Built on the first call and shared by every instance. The counters stand in seat order
    // (YELLOW, RED, GREEN, BLUE), which is not the order of kSeats.
    static MatchFields f{specificvalue, DiceClick, DiceCurrentValue, pinkilledExtraturn,
                         {&Yellowpincounter, &Redpincounter, &Greenpincounter, &Bluepincounter}};
    return f;
}

// Gives the addresses of the member pointers, so callers dereference twice and see whatever object
// is wired at that moment. Each place is looked up by colour because kSeats is ordered differently
// from this list.
std::vector<match::SeatFields> FriendsDice::seat_fields() {
    const match::SeatTable t = kSeats;
    return {
        {match::place_of(t, "YELLOW"), {&YellowPin1, &YellowPin2, &YellowPin3, &YellowPin4}, &Yellowhead, &YellowDice, &Yellowplayer},
        {match::place_of(t, "RED"), {&RedPin1, &RedPin2, &RedPin3, &RedPin4}, &Redhead, &RedDice, &Redplayer},
        {match::place_of(t, "GREEN"), {&GreenPin1, &GreenPin2, &GreenPin3, &GreenPin4}, &Greenhead, &GreenDice, &Greenplayer},
        {match::place_of(t, "BLUE"), {&BluePin1, &BluePin2, &BluePin3, &BluePin4}, &Bluehead, &BlueDice, &Blueplayer},
    };
}

FriendsSession& FriendsDice::session() const { return FriendsSession::of(engine()); }

// The match's fields are static and outlive any one screen, so a reset for them is registered with
// the class.
void FriendsDice::register_class(engine::ClassRegistry& classes) {
    classes.add(
        "FriendsDice", [](engine::Inspector& in) { in.field("DiceCurrentValue", DiceCurrentValue); },
        [] { fields().reset_for_match(); });
}

// [SECTION] scene start

void FriendsDice::start() {
    // These five are used further down without a null check. The emoji bubbles are not listed,
    // because show_emoji skips a seat that has none.
    match::require_wired("FriendsDice", {{"LosePanel", LosePanel}, {"LeftPanel", LeftPanel}, {"LeftText", LeftText},
                                         {"NoticeText", NoticeText}, {"Emojipanel", Emojipanel}});
    start_match();
    DiceClick = false;
    Yellowhead->set_active(false);
    engine().clock().set_time_scale(1);  // a match with others never pauses
    start_routine(Show());
}

// Jumps straight to the match's present state instead of playing events. Show calls it at the
// start, after a restart taken from the session, and when too many events are waiting.
void FriendsDice::place_everything() {
    m_queue.clear();
    session().take_events();  // what the match says already stands in it
    const FriendsMatch* m = session().match();
    if (!m) return;
    for (PinBase* pin : all_tokens()) {
        auto* f = static_cast<FriendsPin*>(pin);
        const TokenState& t = m->token(seat_of_colour(f->DefinedColor), f->number());
        f->place(t.at_home, t.square);
    }
    // The turn is handed over before the markers, the die and the heads are switched off below, so
    // whatever the handover lights does not stay lit. offer_turn then decides what this device may
    // use.
    if (m->current_seat() != kNoSeat) hand_turn_to(colour_of_seat(m->current_seat()));
    show_record(m->record());
    for (PinBase* pin : all_tokens()) pin->show_marker(false);
    DiceClick = false;
    for (const match::SeatFields& seat : seat_fields()) (*seat.head)->set_active(false);
    // No step counts as offered any more, so offer_turn offers the current one again. Otherwise a
    // turn already offered would stay dark after the clearing above.
    m_offered_step = ~0u;
}

// Each digit of a three-character record is a die face, and 0 hides its slot: "640" shows 6 and 4
// and hides the third. A record of any other length hides all three. Array is indexed by the face
// itself.
void FriendsDice::show_record(const std::string& record) {
    set_record(record);
    GameObject* slots[] = {DiceImage1, DiceImage2, DiceImage3};
    for (int i = 0; i < 3; ++i) {
        const int v = record.size() == 3 ? record[static_cast<std::size_t>(i)] - '0' : 0;
        slots[i]->set_active(v > 0);
        if (v > 0 && v < static_cast<int>(Array.size()))
            if (auto* image = slots[i]->get<engine::Image>()) image->sprite = Array[static_cast<std::size_t>(v)];
    }
}

// [SECTION] showing the match's events

Routine FriendsDice::Show() {
    // After every token's own start (its base spot is taken there).
    co_await engine::NextFrame{};
    place_everything();
    // The plates name who plays each seat, once their own start has shown the defaults.
    if (const RoomState* room = session().room())
        for (const match::SeatFields& seat : seat_fields()) {
            // A seat nobody plays keeps its plate's defaults, and a picture number beyond the
            // plate's own pictures leaves the default picture in place.
            const RoomSeat& who = room->seats[static_cast<std::size_t>(seat_of_colour(seat.place->colour))];
            if (who.device == kNoDevice) continue;
            if (auto* plate = (*seat.panel)->get<SeatPlate>()) {
                if (plate->Name) plate->Name->text = who.name;
                if (plate->Picture && who.avatar < plate->Avatars.size()) plate->Picture->sprite = plate->Avatars[who.avatar];
            }
        }
    // Each pass plays one event to its end before the next is taken, which keeps the screen in the
    // match's order. With a 25th event waiting, the whole queue is dropped and the board jumps to
    // the present state.
    for (;;) {
        if (session().take_restart()) place_everything();
        for (const MatchEvent& e : session().take_events()) m_queue.push_back(e);
        if (m_queue.size() > kMostWaiting) place_everything();
        // With nothing left to show, the record is taken from the match itself, so any difference
        // left by the step-by-step display is corrected before the turn is offered.
        if (m_queue.empty()) {
            if (const FriendsMatch* m = session().match(); m && !m_showing) show_record(m->record());
            offer_turn();
            co_await engine::NextFrame{};
            continue;
        }
        // The event is copied out because it is used across several waits, long after its place in
        // the queue is gone.
        const MatchEvent e = m_queue.front();
        m_queue.pop_front();
        // Keeps caught_up() false while the last event is still playing and the queue is already
        // empty, so taps on the die and tokens are refused until it ends.
        m_showing = true;
        for (PinBase* pin : all_tokens()) pin->show_marker(false);
        DiceClick = false;
        // Stays null when the event names no token of that seat, hence the checks in the cases
        // below.
        FriendsPin* pin = nullptr;
        for (PinBase* p : seat_tokens(colour_of_seat(e.seat)))
            if (static_cast<FriendsPin*>(p)->number() == e.token) pin = static_cast<FriendsPin*>(p);
        switch (e.kind) {
            case K::Rolled: {
                for (const match::SeatFields& seat : seat_fields()) (*seat.head)->set_active(false);
                begin_tumble();
                play(DiceRollingclip);
                co_await WaitReal{0.5};
                end_tumble();
                // The clamp keeps the index on a face's sprite whatever value the event carries.
                spriteRenderer->sprite = Array[static_cast<std::size_t>(std::clamp(e.value, 1, 6))];
                record_roll(e.value);
                if (e.value == 6) particlesfor6->play();
                else particlesfor6->stop();
                break;
            }
            case K::TurnMissed: start_routine(ActiveQuickPanel(kTurnMissed)); break;
            case K::NoMove: co_await WaitGame{1}; break;
            case K::LeftBase:
            case K::Moved:
                show_record(rules::record_play(record()).record);
                if (pin) {
                    // The loop waits for the walk to end, so a capture or finish that follows is
                    // shown only once the token has arrived.
                    pin->show_move(e.value);
                    while (pin->walking()) co_await engine::NextFrame{};
                }
                break;
            // Nothing waits here, so the next event may begin while the captured token is still on
            // its way home.
            case K::Captured:
                if (pin) pin->show_captured();
                break;
            case K::Finished:
                if (pin) pin->show_finish();
                break;
            case K::Won: {
                // Decided before the wait, so the panel follows who held the seat when the event
                // was taken up.
                const bool mine = session().holds(e.seat);
                co_await WaitReal{kWinPanelSeconds};
                if (mine) {
                    // The winning panel is wired to the tokens rather than to this screen, so it
                    // is reached through the first of them.
                    if (PinBase* any = all_tokens().front(); any && any->WinningPanel) {
                        // Played in turn by several people here, the win is one seat's.
                        int here = 0;
                        // With two seats held here the title names the winning colour; with one it
                        // reads YOU WIN.
                        for (int seat = 0; seat < friends::kSeats; ++seat) here += session().holds(seat);
                        if (GameObject* title = any->WinningPanel->child("WinnerText"))
                            if (auto* t = title->get<engine::Text>())
                                t->show(here > 1 ? match::wins_message(colour_of_seat(e.seat)) : engine::msg("YOU WIN"));
                        any->WinningPanel->set_active(true);
                    }
                } else {
                    LosePanel->set_active(true);
                    if (GameObject* title = LosePanel->child("WinnerText"))
                        if (auto* t = title->get<engine::Text>()) {
                            // The room may be gone or the name empty by now, and then the winner
                            // is named by colour.
                            const RoomState* room = session().room();
                            const std::string name = room ? room->seats[static_cast<std::size_t>(e.seat)].name : "";
                            t->text = name.empty() ? match::wins_message(colour_of_seat(e.seat)).str()
                                                   : engine::format(engine::tr("{name} WINS"), {{"name", name}});
                        }
                }
                break;
            }
            // The same seat plays on: after a pause to read the last roll, the record is emptied
            // for its next throws.
            case K::KeptTurn:
                co_await WaitReal{1.5};
                show_record(rules::kEmptyRecord);
                ArrowsController();
                break;
            // Here e.seat is the seat that receives the turn. Heads and die go dark after the
            // handover, and offer_turn lights them again only on a device that holds that seat.
            case K::Passed:
                co_await WaitReal{1.5};
                hand_turn_to(colour_of_seat(e.seat));
                for (const match::SeatFields& seat : seat_fields()) (*seat.head)->set_active(false);
                DiceClick = false;
                break;
        }
        m_showing = false;
    }
}

// [SECTION] offering the turn

void FriendsDice::offer_turn() {
    // Show calls this on every idle frame, so it must be harmless to repeat.
    const FriendsMatch* m = session().match();
    if (!m || m->over() || m_ended) return;
    const std::string colour = colour_of_seat(m->current_seat());
    if (CurrentPlayer != colour) hand_turn_to(colour);
    // Each step is offered once. Without this test the next frame would reopen a die that a tap
    // has just closed while the host's answer is still on its way.
    if (m_offered_step == m->step()) return;
    m_offered_step = m->step();
    DiceClick = false;
    for (const match::SeatFields& seat : seat_fields()) (*seat.head)->set_active(false);
    // On every other device the seat's die and markers stay dark, and only the turn's colour is
    // shown.
    if (!session().holds(m->current_seat())) return;
    if (m->phase() == Phase::Roll) {
        DiceClick = true;
        ArrowsController();
        return;
    }
    // Past the roll phase, the value in play decides which tokens may move, and only those get a
    // marker. PinClick ignores a token without one.
    DiceCurrentValue = m->value_in_play();
    const std::vector<int> lit = m->movable_tokens();
    for (PinBase* pin : seat_tokens(colour))
        pin->show_marker(std::find(lit.begin(), lit.end(), static_cast<FriendsPin*>(pin)->number()) != lit.end());
}

// The die closes only when the session takes the request, so a refused tap can be repeated.
void FriendsDice::OnMouseDown() {
    if (!caught_up() || !DiceClick) return;
    if (session().RollDie()) {
        DiceClick = false;
        for (const match::SeatFields& seat : seat_fields()) (*seat.head)->set_active(false);
    }
}

// A token of a colour not in turn is ignored, as is a tap while events are still playing. When the
// session refuses the move, nothing changes here and the player may tap again.
void FriendsDice::token_tapped(const std::string& colour, int token) {
    const FriendsMatch* m = session().match();
    if (!caught_up() || !m || colour != colour_of_seat(m->current_seat())) return;
    if (session().MoveToken(token)) WhenPinMovedSuccessfulyThenClearAllPins();
}

Routine FriendsDice::ChangeColorToNext() { co_return; }  // the host passes the turn, as an event

// Leaves the room before the scene changes. The request is the plain word "null", the same one the
// computer match passes for its way home.
void FriendsDice::GoHome() {
    session().LeaveRoom();
    handover::restart_request = "null";
    engine().clock().set_time_scale(1);
    engine().scenes().load("SplashScreen");
}

// [SECTION] the emoji

void FriendsDice::EmojiPanelActive() { Emojipanel->set_active(true); }
void FriendsDice::EmojiPanelDeActive() { Emojipanel->set_active(false); }

void FriendsDice::send_emoji(int index) {
    // The panel closes first, so it goes away even when the index turns out to be outside the row.
    EmojiPanelDeActive();
    if (index < 0 || index >= static_cast<int>(emoji.size())) {
        engine::log_warning("friends", "no emoji " + std::to_string(index));
        return;
    }
    session().SendEmoji(index);
}

Routine FriendsDice::show_emoji(int seat, int index) {
    // Out of the row's range (another version's face): nothing to show.
    if (seat < 0 || seat >= friends::kSeats || index < 0 || index >= static_cast<int>(emoji.size())) co_return;
    const auto s = static_cast<std::size_t>(seat);
    GameObject* bubble = EmojiBubbles[s];
    engine::Image* face = EmojiInBubbles[s];
    if (!bubble || !face) co_return;
    // The number marks this face as the seat's latest. If faces come at 0 s and 1 s, the first
    // routine wakes at 2 s, finds 2 instead of its own 1 and leaves the bubble alone; the second
    // hides it at 3 s.
    const int shown = ++m_emoji_shown[s];
    face->sprite = emoji[static_cast<std::size_t>(index)];
    bubble->set_active(true);
    // Real time, as the chat of the other modes.
    co_await WaitReal{kEmojiSeconds};
    if (shown == m_emoji_shown[s]) bubble->set_active(false);
}

// [SECTION] the frame

Routine FriendsDice::ShowNotice(std::string text) {
    NoticeText->text = text;
    NoticeText->object().set_active(true);
    co_await WaitReal{3};
    // Hides only its own text, so a different notice that has replaced it meanwhile keeps its full
    // time.
    if (NoticeText->text == text) NoticeText->object().set_active(false);
}

void FriendsDice::update() {
    // Repeated every frame so that the burst for a six stays on the die wherever the turn has
    // moved it.
    particlesfor6->transform().set_position(transform().position());
    FriendsSession& s = session();
    // Each notice and face runs as its own routine beside Show, so they appear even while match
    // events are waiting to be shown.
    for (const RoomNotice& n : s.take_notices()) start_routine(ShowNotice(n.text));
    for (const Emoji& e : s.take_emoji()) start_routine(show_emoji(e.seat, e.emoji));
    const FriendsMatch* m = s.match();
    // A session with no stage left counts as ended too. The flag makes this happen once, and from
    // then on offer_turn offers nothing and the timer stays hidden.
    if (!m_ended && (s.stage() == "ended" || s.stage() == "none")) {
        m_ended = true;
        LeftPanel->set_active(true);
        LeftText->text = s.message().empty() ? engine::tr("The match is over") : s.message();
        TimerImage->object().set_active(false);
        return;
    }
    if (!m || m->over() || m_ended) {
        TimerImage->object().set_active(false);
        return;
    }
    // The host's turn timer, over the panel of the seat in turn.
    TimerImage->object().set_active(caught_up());
    // Anchored positions are relative to the parent, so the timer takes the panel's position only
    // when both hang under the same one.
    if (GameObject* panel = panel_of(CurrentPlayer)) {
        auto* a = TimerImage->object().get<engine::RectTransform>();
        auto* b = panel->get<engine::RectTransform>();
        if (a && b && TimerImage->object().parent() == panel->parent()) a->set_anchored_position(b->anchored_position());
    }
    // Without a guest in the session a turn counts as 10 seconds. The divisor is held to at least
    // 1, which rules out a division by zero, and 2.5 seconds left of 10 fill a quarter of the
    // image.
    const double total = s.guest() ? s.guest()->turn_seconds() : 10;
    timeLeft = static_cast<float>(s.turn_left());
    TimerImage->fill_amount = static_cast<float>(std::clamp(s.turn_left() / std::max(total, 1.0), 0.0, 1.0));
}

void FriendsDice::inspect(engine::Inspector& in) {
    inspect_shared(in);
    in.field("timeLeft", timeLeft);
    in.field("LosePanel", LosePanel);
    in.field("LeftPanel", LeftPanel);
    // Worked out at each reading, so whoever drives the screen through the inspector can wait for
    // the events to finish.
    in.read_only("caught_up", [this] { return engine::Value(caught_up()); });
    in.field("Emojipanel", Emojipanel);
    in.op("GoHome", [this] { GoHome(); });
    in.op("EmojiPanelActive", [this] { EmojiPanelActive(); });
    in.op("EmojiPanelDeActive", [this] { EmojiPanelDeActive(); });
    in.op("send_emoji", [this](const engine::Value& v) { send_emoji(engine::as_int(v)); });
}

// [SECTION] the tokens

int FriendsPin::number() const {
    // Only the last character counts. The clamp keeps the result a valid token number for any
    // name, so one ending in "A" gives 3, and an empty name gives 0.
    const std::string& name = object().name();
    return name.empty() ? 0 : std::clamp(name.back() - '1', 0, 3);
}

// A token in its base just steps out, whatever the value; the match has already settled that it
// may. Any other token walks, and Show waits for it through walking().
void FriendsPin::show_move(int value) {
    // The walk of the other modes, by the value the match played.
    if (pinAtHome) {
        leave_base();
        PinisMoving = false;
        return;
    }
    start_move(value);
}

// The two effects run side by side with the sound, and Show does not wait for them.
void FriendsPin::show_finish() {
    start_routine(PinClearParticalplay());
    start_routine(ExtraTurnActive());
    play(PinComplete);
}

void FriendsPin::place(bool at_home, int square) {
    // Routines stop first, or a walk under way would go on moving the token after it is placed.
    // They can no longer clean up after themselves, so the flags, scale and collider are reset by
    // hand.
    stop_all_routines();
    m_walking = false;
    m_walking_home = false;
    PinisMoving = false;
    pinAtHome = at_home;
    PinCurrentNumber = at_home ? 0 : square;
    // Target and current square are made equal, so no part of an earlier walk is left to do.
    PinFinalvalue = PinCurrentNumber;
    set_scale(1);
    set_collider(true);
    // The base position is saved in the token's own start, so this must not run before it; Show
    // lets a frame pass for that reason.
    if (at_home) transform().set_position(homePositionsaver);
    else place_on_square(square);
}

// Only a lit token answers. The tap goes to the FriendsDice found among the components of Roll,
// which passes it to the session; the token itself moves only when the event comes back.
void FriendsPin::PinClick() {
    if (!marker_shown()) return;
    for (const auto& c : Roll->components())
        if (auto* dice = dynamic_cast<FriendsDice*>(c.get())) dice->token_tapped(DefinedColor, number());
}

}  // namespace game::friends
