/*
 * Runs a turn from roll to pass for the modes built on it, which supply fields, seats and timer
 * through virtual calls. Rolling() draws a value and adds it to the roll record in the store; a
 * six asks for another roll, any other value makes PinActivateFunction() offer the waiting values
 * to the seat's tokens, one after another. pass_turn() then either keeps the seat for an extra
 * turn or hands on to the next. Much of this happens after a delay, so delayed steps compare
 * m_turn, m_rolls or m_activations with the numbers they started with and drop out when these have
 * moved on.
 */
#include "game/match/dice_base.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/animator.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/match_handover.hpp"
#include "game/common/settings_keys.hpp"
#include "game/common/dice_tally.hpp"
#include "game/match/match_common.hpp"
#include "game/match/pin_base.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::Vec2;
using engine::WaitReal;

namespace {

constexpr float kDieScale = 0.58f;
// first_highlighted() and highlighted() find lit tokens by this tag and take the marker's parent
// as the token, so a marker has to be a direct child of its token.
constexpr const char* kMarkerTag = "PinBlinker";

void anchor(GameObject* o, Vec2 position) {
    if (auto* r = o->get<engine::RectTransform>()) r->set_anchored_position(position);
}

// Puts `o` where `target` is: by anchored position between screen elements of one parent, else by
// world position.
void move_to(GameObject& o, GameObject& target) {
    auto* a = o.get<engine::RectTransform>();
    auto* b = target.get<engine::RectTransform>();
    if (a && b && o.parent() == target.parent()) a->set_anchored_position(b->anchored_position());
    else o.transform().set_position(target.transform().position());
}

bool seat_flag(const rules::Seats& s, const std::string& colour) {
    if (colour == rules::YELLOW) return s.yellow;
    if (colour == rules::RED) return s.red;
    if (colour == rules::GREEN) return s.green;
    return colour == rules::BLUE && s.blue;
}

}  // namespace

// [SECTION] Scene start and wiring

const std::vector<match::SeatFields>& DiceBase::seats() const {
    // Filled on first use, because seat_fields() is virtual and the derived class has to exist by
    // then. The entries point at the members, so the cached list still sees a member that is
    // assigned later.
    if (m_seats.empty()) m_seats = const_cast<DiceBase*>(this)->seat_fields();
    return m_seats;
}

void DiceBase::check_wiring() {
    const char* me = component_name();
    match::require_wired(me, {{"QuickPanel", QuickPanel},
                              {"RealDice", RealDice},
                              {"particlesfor6", particlesfor6},
                              {"DatabaseImage", DatabaseImage},
                              {"DiceImage1", DiceImage1},
                              {"DiceImage2", DiceImage2},
                              {"DiceImage3", DiceImage3},
                              {"spriteRenderer", spriteRenderer},
                              {"animator", animator},
                              {"TimerImage", TimerImage},
                              {"AudioSource", AudioSource}});
    // Faces are indexed by the die value itself, so a 6 reads entry 6 and the array needs at least
    // seven entries.
    match::require_wired(me, {"Array (faces 1 to 6)", Array.size() >= 7 ? &Array : nullptr});
    for (const match::SeatFields& seat : seats()) {
        const std::string name = match::title_case(seat.place->colour);
        for (std::size_t i = 0; i < seat.pins.size(); ++i) {
            GameObject* token = *seat.pins[i];
            match::require_wired(me, {name + "Pin" + std::to_string(i + 1), token});
            match::require_wired(me, {name + "Pin" + std::to_string(i + 1) + " (a token)", token->get<PinBase>()});
        }
        match::require_wired(me, {{name + "head", *seat.head}, {name + "Dice", *seat.decoration}, {name + "player", *seat.panel}});
    }
}

void DiceBase::start_match() {
    check_wiring();
    MatchFields& f = mode_fields();
    OneExtraTurn = false;
    turn_timer() = kTurnSeconds;
    TimerImage->object().set_active(true);
    particlesfor6->stop();
    for (int slot = 0; slot < 3; ++slot) slot_image(slot)->set_active(false);

    // The record lives in the store and not in this object, so it has to be emptied for each
    // match.
    set_record(rules::kEmptyRecord);
    f.reset_for_match();

    const rules::Seats in_play = seats_in_play();
    // This loop only switches things on: tokens and panels of seats out of play stay as the scene
    // has them.
    for (const match::SeatFields& seat : seats()) {
        if (!seat_flag(in_play, seat.place->colour)) continue;
        for (GameObject** token : seat.pins) (*token)->set_active(true);
        (*seat.panel)->set_active(true);
    }

    countertotalvaluesblink = 0;
    // Taken before the first tumble turns the die; end_tumble() puts this rotation back after each
    // roll.
    m_rest_turn = transform().local_rotation();
    const match::SeatPlace& first = seat_table().front();
    transform().set_position(first.die);
    CurrentPlayer = first.colour;

    // If the scene has this object with a particle system, it replaces the wired effect; otherwise
    // the wired one stays in use.
    if (GameObject* six = engine().scenes().find("explode_2"))
        if (auto* effect = six->get<engine::ParticleSystem>()) particlesfor6 = effect;
    anchor(DatabaseImage, first.record);

    play(TurnChangeClip);
    show_seat(CurrentPlayer);
    m_turn = 0;
    m_passing = 0;
    m_rolling = false;
    m_capture_roll_owed = false;
    m_six_rolled = false;
}

// [SECTION] The roll

void DiceBase::start_roll() {
    // Makes no check of its own: a caller asks takes_roll() first, or a second roll could start
    // during the first.
    animator->set_enabled(true);
    play(DiceRollingclip);
    start_routine(Rolling());
}

void DiceBase::begin_tumble() {
    // Makes a pending AA() check and any pass still in its wait stale, since both compare this
    // number.
    ++m_rolls;
    // A roll owed for a capture is used up by this roll, unless the roll is already due to a six
    // or a finish; then the capture's roll stays owed. The test has to come before m_six_rolled is
    // cleared below and before Rolling() clears OneExtraTurn.
    if (!m_six_rolled && !OneExtraTurn) m_capture_roll_owed = false;
    m_six_rolled = false;
    m_rolling = true;
    // Stops the countdown for the length of the roll; Rolling() sets the full time again once the
    // value is drawn.
    turn_timer() = -1;
    mode_fields().DiceClick = false;
    animator->set_enabled(true);
}

void DiceBase::end_tumble() {
    m_rolling = false;
    animator->set_enabled(false);
    transform().set_local_rotation(m_rest_turn);
    transform().set_local_scale({kDieScale, kDieScale, kDieScale});
}

// A non-zero specificvalue decides the roll and is not cleared here, so it also decides the
// following ones. Only random rolls of a person's turn enter the tally.
int DiceBase::draw_value() {
    MatchFields& f = mode_fields();
    if (f.specificvalue != 0) {
        f.DiceCurrentValue = f.specificvalue;
    } else {
        f.DiceCurrentValue = dice::roll(engine().random());
        if (persons_turn()) dice::record(engine().store(), f.DiceCurrentValue);
    }
    spriteRenderer->sprite = Array[static_cast<std::size_t>(f.DiceCurrentValue)];
    return f.DiceCurrentValue;
}

Routine DiceBase::Rolling() {
    MatchFields& f = mode_fields();
    // Kept from before the wait, to tell afterwards whether the turn has been handed on meanwhile.
    // The die is brought to rest before that test, so a dropped roll does not leave it tumbling.
    const int turn = m_turn;
    begin_tumble();
    co_await WaitReal{0.5};
    end_tumble();
    // The turn moved on while the die was rolling: the roll belonged to the seat before.
    if (turn != m_turn) co_return;
    // This roll is the extra turn a finish gave, if one was pending.
    OneExtraTurn = false;

    const int value = draw_value();
    turn_timer() = kTurnSeconds;
    if (value == 6) {
        particlesfor6->play();
        f.DiceClick = true;
        ArrowsController();
    }

    // A third six forfeits the turn: a message appears, the pass starts and the record with its
    // images is emptied. m_six_rolled stays false, as this six earns no further roll.
    if (record_roll(value).record == "666") {
        start_routine(ActiveQuickPanel(kTurnMissed));
        start_pass();
        DiceDatabaseClearence();
    } else {
        // Read by the next begin_tumble(), so that the roll a six earns does not use up a roll
        // owed for a capture.
        m_six_rolled = value == 6;
    }

    // A six lights no token yet; it waits in the record while the seat rolls again. With 6, 6, 4
    // the tokens are offered a value only after the 4.
    if (value == 6) {
        f.DiceClick = true;
        co_return;
    }
    particlesfor6->stop();
    // Play starts with the record's first value, not the one just drawn: after a 6 and a 3 the
    // tokens are offered the 6.
    f.DiceCurrentValue = rules::record_first_value(record());
    PinActivateFunction();
}

rules::RecordAdd DiceBase::record_roll(int value) {
    rules::RecordAdd added = rules::record_add(record(), value);
    // A negative slot means the value was not added, so the stored record and the images stay as
    // they are.
    if (added.slot >= 0) {
        set_record(added.record);
        show_face(slot_image(added.slot), value);
    }
    return added;
}

// Values 1 to 6 fix the coming rolls and 0 returns to random ones. Anything else, such as 7,
// leaves the earlier setting in force.
void DiceBase::SpecificDice(int dicevalue) {
    if (dicevalue < 0 || dicevalue > 6) {
        engine::log_warning("match", "SpecificDice: " + std::to_string(dicevalue) + " is no die value (0 to 6); ignored");
        return;
    }
    mode_fields().specificvalue = dicevalue;
}

bool DiceBase::takes_roll() const {
    if (!mode_fields().DiceClick || m_rolling || value_waiting()) return false;
    // m_passing counts the passes now in their wait; with none waiting, the checks above are
    // enough.
    if (m_passing == 0) return true;
    // During the pass's wait, only a roll the seat's arrow invites.
    GameObject* head = head_of(CurrentPlayer);
    return pass_keeps_seat() && head && head->active_in_scene();
}

// Both are needed: the first flag tells of a capture no pass has dealt with yet, the second that
// its roll has not been used.
bool DiceBase::pass_keeps_seat() const { return mode_fields().pinkilledExtraturn && m_capture_roll_owed; }

// A filled record alone does not close the die: after a six the record holds a value, but no token
// is lit and the seat has to roll again. Only a lit token of the seat means a value has to be
// played first.
bool DiceBase::value_waiting() const {
    if (record_empty()) return false;
    for (PinBase* pin : seat_tokens(CurrentPlayer))
        if (pin->marker_shown()) return true;
    return false;
}

// [SECTION] The tokens' activation

int DiceBase::light_movable_tokens() {
    // The count stays in this field because offer_quick_move() and the delayed AA() read it later.
    countertotalvaluesblink = 0;
    const std::vector<PinBase*> tokens = seat_tokens(CurrentPlayer);
    for (PinBase* pin : tokens) pin->show_marker(false);  // a marker of an older value
    for (PinBase* pin : tokens)
        if (pin->CheckPinisMoveable()) ++countertotalvaluesblink;
    return countertotalvaluesblink;
}

void DiceBase::PinActivateFunction() {
    if (light_movable_tokens() == 0 && OneExtraTurn && !record_empty()) {
        // A finish left values nobody can play: its extra turn starts now, so that the seat's next
        // roll never lands behind them.
        start_pass();
        return;
    }
    offer_quick_move();
    // AA() runs a second later; these numbers let it run only if no roll has begun and the turn
    // has not changed since.
    const int turn = m_turn, rolls = m_rolls;
    invoke_after(1, [this, turn, rolls] {
        // A later roll, or a pass, has made this check stale.
        if (turn == m_turn && rolls == m_rolls) AA();
    });
}

void DiceBase::offer_quick_move() {
    // Counted before the early return, so that a quick move scheduled for an older value is
    // dropped even when this value offers none.
    ++m_activations;
    if (countertotalvaluesblink != 1 || !persons_turn() || engine().store().get_int(keys::QuickMoves) != 1) return;
    const int activation = m_activations;
    invoke_after(kQuickMoveSeconds, [this, activation] {
        // A tap, a pass or a later value has moved on since.
        if (activation != m_activations) return;
        // Looks at the markers again after the delay instead of trusting the earlier count: the
        // move is made only if exactly one token is still lit and it belongs to the current seat.
        const std::vector<PinBase*> lit = highlighted();
        if (lit.size() == 1 && lit.front()->DefinedColor == CurrentPlayer) lit.front()->PinClick();
    });
}

void DiceBase::AA() {
    // Nothing of the pending value can move: the turn ends. With no value pending the turn's last
    // walk ends it instead. A finish's extra turn is kept by the pass itself and used by the next
    // roll, so the check never clears it.
    if (countertotalvaluesblink == 0 && !record_empty()) {
        if (!OneExtraTurn) turn_timer() = 0;
        start_pass();
    }
}

void DiceBase::WhenPinMovedSuccessfulyThenClearAllPins() {
    for (PinBase* pin : all_tokens()) pin->show_marker(false);
}

// Returns null when no marker is found or when its parent is not a token.
PinBase* DiceBase::first_highlighted() const {
    GameObject* marker = engine().scenes().find_with_tag(kMarkerTag);
    return marker && marker->parent() ? marker->parent()->get<PinBase>() : nullptr;
}

std::vector<PinBase*> DiceBase::highlighted() const {
    std::vector<PinBase*> out;
    for (GameObject* marker : engine().scenes().find_all_with_tag(kMarkerTag))
        if (marker->parent())
            if (auto* pin = marker->parent()->get<PinBase>()) out.push_back(pin);
    return out;
}

std::vector<PinBase*> DiceBase::seat_tokens(const std::string& colour) const {
    std::vector<PinBase*> out;
    for (const match::SeatFields& seat : seats())
        if (colour == seat.place->colour)
            for (GameObject** token : seat.pins) out.push_back((*token)->get<PinBase>());
    return out;
}

std::vector<PinBase*> DiceBase::all_tokens() const {
    std::vector<PinBase*> out;
    for (const match::SeatFields& seat : seats())
        for (GameObject** token : seat.pins) out.push_back((*token)->get<PinBase>());
    return out;
}

bool DiceBase::any_token_walking() const {
    for (PinBase* pin : all_tokens())
        if (pin->walking()) return true;
    return false;
}

bool DiceBase::any_token_walking_home() const {
    for (PinBase* pin : all_tokens())
        if (pin->walking_home()) return true;
    return false;
}

bool DiceBase::turn_played_out() const { return record_empty() && !any_token_walking() && !m_rolling; }

// Called for a captured token's arrival; without an owed roll it changes nothing. While a value is
// still waiting the arrow stays off, because takes_roll() refuses until that value is played.
void DiceBase::on_victim_home() {
    if (!m_capture_roll_owed) return;
    mode_fields().DiceClick = true;
    if (!value_waiting()) ArrowsController();
}

// [SECTION] The roll record

void DiceBase::SetDiceCurrentValueForNext() {
    rules::RecordPlay played = rules::record_play(record());
    // A negative slot means there was no value to play, and nothing below may run: slot_image()
    // has no image for it.
    if (played.slot < 0) return;
    for (const match::SeatFields& seat : seats()) (*seat.head)->set_active(false);
    turn_timer() = kTurnSeconds;
    // The new record and current value have to be in place before PinActivateFunction(), which
    // reads the record to decide whether the turn can go on.
    set_record(played.record);
    if (played.activate) mode_fields().DiceCurrentValue = played.next_value;
    slot_image(played.slot)->set_active(false);
    if (played.activate) PinActivateFunction();
}

// Empties the stored record and hides its three images together; set_record() alone would leave
// the old faces on screen.
void DiceBase::DiceDatabaseClearence() {
    set_record(rules::kEmptyRecord);
    for (int slot = 0; slot < 3; ++slot) slot_image(slot)->set_active(false);
}

bool DiceBase::record_empty() const { return rules::record_empty(record()); }

std::string DiceBase::record() const { return match::read_roll_record(engine().store()); }

void DiceBase::set_record(const std::string& r) { match::write_roll_record(engine().store(), r); }

// [SECTION] Handing the turn on

rules::Seats DiceBase::seats_in_play() const {
    const handover::SeatFlags& f = handover::seats;
    rules::Seats s{f.yellow, f.red, f.green, f.blue};
    // A colour the mode has no seat for never plays.
    const match::SeatTable table = seat_table();
    // place_of() gives null for a colour missing from the table, which clears its flag. In a mode
    // with only yellow and red seats, a green flag left set is dropped here.
    s.yellow = s.yellow && match::place_of(table, rules::YELLOW);
    s.red = s.red && match::place_of(table, rules::RED);
    s.green = s.green && match::place_of(table, rules::GREEN);
    s.blue = s.blue && match::place_of(table, rules::BLUE);
    return s;
}

// Several passes may wait for the same turn, and only the first to finish hands it on. If two
// start at m_turn 3, the first raises it to 4 and the second finds 3 no longer matches and ends.
Routine DiceBase::pass_turn(double wait, FinishKeeps finish) {
    const int turn = m_turn, rolls = m_rolls;
    if (finish == FinishKeeps::AtOnce && keep_turn_after_finish()) co_return;
    // Only the stored record is emptied here; the images of the rolled values stay visible during
    // the wait, until hand_turn_to() clears them.
    set_record(rules::kEmptyRecord);
    ++m_passing;
    co_await WaitReal{wait};
    // Comes before every exit that follows the wait; an exit without it would leave m_passing
    // above zero and takes_roll() refusing ordinary rolls.
    --m_passing;

    // Another pass has moved this turn on already, or the seat has rolled during the wait (the
    // turn it keeps is under way): what follows that roll passes the turn.
    if (turn != m_turn || rolls != m_rolls) co_return;
    if (finish == FinishKeeps::AfterWait && keep_turn_after_finish()) co_return;
    // The seat that captured keeps the turn.
    if (mode_fields().pinkilledExtraturn && keep_turn_after_capture()) co_return;
    hand_turn_on();
}

// Gives the die back to the same seat with an empty record. OneExtraTurn stays set, because
// begin_tumble() still has to read it; Rolling() clears it after the tumble.
bool DiceBase::keep_turn_after_finish() {
    if (!OneExtraTurn) return false;
    DiceDatabaseClearence();
    mode_fields().DiceClick = true;
    ArrowsController();
    return true;
}

void DiceBase::hand_turn_on() {
    // Without a next seat nothing is handed on and the current seat stays in turn.
    if (std::optional<std::string> next = rules::next_seat(CurrentPlayer, seats_in_play())) hand_turn_to(*next);
}

void DiceBase::hand_turn_to(const std::string& next) {
    MatchFields& f = mode_fields();
    // Later siblings are drawn on top, so the tokens of the seat coming into turn lie above others
    // on a shared square.
    for (PinBase* pin : seat_tokens(next)) pin->object().set_as_last_sibling();
    f.DiceClick = true;
    // Exactly the full value, which count_down_turn_timer() takes as the sign to move the ring to
    // the new seat's panel.
    turn_timer() = kTurnSeconds;
    CurrentPlayer = next;
    if (const match::SeatPlace* place = match::place_of(seat_table(), next)) {
        anchor(DatabaseImage, place->record);
        transform().set_position(place->die);
    }
    play(TurnChangeClip);
    show_seat(next);
    DiceDatabaseClearence();
    // From here on, rolls, passes and delayed checks begun in the old turn no longer match and
    // drop out. The extra-roll flags cleared below belonged to the old seat and must not pass to
    // the new one.
    ++m_turn;
    ++m_activations;
    m_capture_roll_owed = false;
    m_six_rolled = false;
    OneExtraTurn = false;
    f.DiceCurrentValue = 0;
    WhenPinMovedSuccessfulyThenClearAllPins();
}

bool DiceBase::keep_turn_after_capture() {
    MatchFields& f = mode_fields();
    // Cleared first, so one capture holds back one pass only. If its roll has already been used,
    // the result is false and pass_turn() hands the turn on.
    f.pinkilledExtraturn = false;
    if (!m_capture_roll_owed) return false;
    if (!record_empty()) return true;
    f.DiceClick = true;
    // While a captured token is still on its way home the arrow stays off; on_victim_home() lights
    // it on arrival.
    if (!any_token_walking_home()) ArrowsController();
    return true;
}

void DiceBase::show_seat(const std::string& colour) {
    RealDice->set_active(true);
    for (const match::SeatFields& seat : seats()) {
        const bool its = colour == seat.place->colour;
        (*seat.head)->set_active(its);
        (*seat.decoration)->set_active(its);
    }
}

// [SECTION] The turn timer and the idle seat

void DiceBase::count_down_turn_timer() {
    float& timer = turn_timer();
    // Exact comparison works because a restart assigns this very constant, and the subtraction
    // below moves the timer off it. If no game time passes, the restart steps simply repeat on the
    // next frame.
    if (timer == kTurnSeconds) {
        if (GameObject* panel = panel_of(CurrentPlayer)) move_to(TimerImage->object(), *panel);
        on_timer_restarted();
    }
    timer -= static_cast<float>(engine().clock().game_delta());
    // With a ten-second turn, 7.5 seconds left fills 0.75 of the ring.
    TimerImage->fill_amount = timer / kTurnSeconds;
}

// A lit arrow is invitation enough. Without one, the die has to be open, the record empty and no
// token walking, so that the idle seat does not roll into an unfinished move.
bool DiceBase::seat_may_roll() const {
    if (victim_home_gives_roll() && any_token_walking_home()) return false;
    if (GameObject* head = head_of(CurrentPlayer); head && head->active_in_scene()) return true;
    return mode_fields().DiceClick && record_empty() && !any_token_walking();
}

void DiceBase::act_for_idle_seat() {
    // The roll's own countdown stop (-1) is no timeout: the roll plays on, and what it lights
    // gets a full countdown.
    if (m_rolling) return;
    // A lit token comes before a roll, so a waiting value is played before another is drawn.
    if (PinBase* pin = first_highlighted()) {
        pin->PinClick();
        return;
    }
    // OnMouseDown() is the mode's own tap handler, so an automatic roll passes the same checks as
    // a tap.
    if (seat_may_roll()) OnMouseDown();
}

// [SECTION] Displays

void DiceBase::ArrowsController() {
    // Only lights the arrow; show_seat() and SetDiceCurrentValueForNext() are where arrows go out.
    if (GameObject* head = head_of(CurrentPlayer)) head->set_active(true);
}

// The text is taken by value, because a routine can outlive the argument its caller passed. The
// die's picture is hidden while the message is up.
Routine DiceBase::ActiveQuickPanel(std::string MessageValue) {
    QuickPanel->set_active(true);
    spriteRenderer->set_enabled(false);
    if (GameObject* line = QuickPanel->child(std::size_t{0}))
        if (auto* text = line->get<engine::Text>()) text->show(engine::msg(MessageValue.c_str()));
    co_await WaitReal{message_seconds()};
    QuickPanel->set_active(false);
    spriteRenderer->set_enabled(true);
}

void DiceBase::show_face(GameObject* holder, int value) {
    // A value without a face leaves the old picture in place, but the holder is still shown.
    if (auto* image = holder->get<engine::Image>(); image && value >= 0 && value < static_cast<int>(Array.size()))
        image->sprite = Array[static_cast<std::size_t>(value)];
    holder->set_active(true);
}

// Null for a colour that has no seat in this mode, so callers test the result; panel_of() does the
// same.
GameObject* DiceBase::head_of(const std::string& colour) const {
    for (const match::SeatFields& seat : seats())
        if (colour == seat.place->colour) return *seat.head;
    return nullptr;
}

GameObject* DiceBase::panel_of(const std::string& colour) const {
    for (const match::SeatFields& seat : seats())
        if (colour == seat.place->colour) return *seat.panel;
    return nullptr;
}

// Takes 0 to 2 only and does not check; callers that get a slot from the record rules test for a
// negative one first.
GameObject* DiceBase::slot_image(int slot) const {
    GameObject* const slots[] = {DiceImage1, DiceImage2, DiceImage3};
    return slots[slot];
}

void DiceBase::play(const engine::AudioClip& clip) { match::play_sound(AudioSource, clip); }

// [SECTION] Inspection

std::string DiceBase::describe_turn() {
    const MatchFields& f = mode_fields();
    auto flag = [](bool b) { return b ? "1" : "0"; };
    auto& routines = engine().routines();
    std::string arrows;
    for (const match::SeatFields& seat : seats())
        if ((*seat.head)->active_in_scene()) arrows += std::string(arrows.empty() ? "" : ",") + seat.place->colour;
    std::string s = "turn " + CurrentPlayer + " (pass " + std::to_string(m_turn) + "): record \"" + record() +
                    "\", DiceCurrentValue " + std::to_string(f.DiceCurrentValue) + ", DiceClick " + flag(f.DiceClick) +
                    ", OneExtraTurn " + flag(OneExtraTurn) + ", pinkilledExtraturn " + flag(f.pinkilledExtraturn) +
                    ", countertotalvaluesblink " + std::to_string(countertotalvaluesblink) + ", timer " +
                    std::to_string(turn_timer()) + ", rolling " + flag(m_rolling) +
                    ", passes waiting " + std::to_string(m_passing) + ", arrows shown [" + arrows + "], die routines " +
                    std::to_string(routines.count(this)) + ", time scale " + std::to_string(engine().clock().time_scale());
    for (PinBase* pin : all_tokens()) {
        // Tokens of seats out of play are left out when they are inactive in the scene.
        if (!pin->object().active_in_scene()) continue;
        s += "\n  " + pin->object().name() + ": square " + std::to_string(pin->PinCurrentNumber) + " to " +
             std::to_string(pin->PinFinalvalue) + ", pinAtHome " + flag(pin->pinAtHome) + ", PinisMoving " +
             flag(pin->PinisMoving) + ", walking " + flag(pin->walking()) + ", walking home " + flag(pin->walking_home()) +
             ", highlighted " + flag(pin->marker_shown()) + ", routines " + std::to_string(routines.count(pin));
    }
    return s;
}

// The operations call the methods the match itself uses, so a script changes the real turn, and
// their own checks still apply.
void DiceBase::inspect_shared(engine::Inspector& in) {
    in.field("OneExtraTurn", OneExtraTurn);
    in.field("CurrentPlayer", CurrentPlayer);
    in.field("countertotalvaluesblink", countertotalvaluesblink);
    in.field("DatabaseImage", DatabaseImage);
    in.field("QuickPanel", QuickPanel);
    in.read_only("takes_roll", [this] { return engine::Value(takes_roll()); });
    in.op("SpecificDice", [this](const engine::Value& v) { SpecificDice(engine::as_int(v)); });
    in.op("SetDiceCurrentValueForNext", [this] { SetDiceCurrentValueForNext(); });
    in.op("ArrowsController", [this] { ArrowsController(); });
    in.op("PinActivateFunction", [this] { PinActivateFunction(); });
    in.op("AA", [this] { AA(); });
    in.op("ChangeColorToNext", [this] { start_pass(); });
    in.op("WhenPinMovedSuccessfulyThenClearAllPins", [this] { WhenPinMovedSuccessfulyThenClearAllPins(); });
    in.op("DiceDatabaseClearence", [this] { DiceDatabaseClearence(); });
    in.op("ActiveQuickPanel", [this](const engine::Value& v) { start_routine(ActiveQuickPanel(engine::as_string(v))); });
    in.op("OnMouseDown", [this] { OnMouseDown(); });
}

void register_seat_flags(engine::ClassRegistry& classes) {
    // Registering twice is harmless: every mode registers them.
    handover::register_classes(classes);
}

}  // namespace game
