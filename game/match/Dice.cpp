/*
 * Runs one pass-and-play turn from roll to hand-over. A tap or the expired timer reaches
 * OnMouseDown(), Rolling() draws a value and adds it to the roll record in the engine's store, and
 * a value other than six makes PinActivateFunction() highlight the tokens that can use the first
 * recorded value. A tapped token calls back into SetDiceCurrentValueForNext(), which takes that
 * value off the record and activates the next; ChangeColorToNext() then keeps or passes the turn.
 * The routines wait between steps, so they compare m_turn before and after to drop work from an
 * earlier turn. start() must run first, because the class-wide fields outlive the object.
 */
#include "game/match/Dice.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/hub/PlayerSelectionScript.hpp"
#include "game/match/Pins.hpp"
#include "game/match/match_common.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::Vec2;
using engine::Vec3;
using engine::WaitGame;
using engine::WaitReal;

namespace {

// Where the die and its displays go for each seat: the die in the world, the record display and
// the auto-play button by their anchored position on the screen.
struct SeatPlace {
    const char* colour;
    Vec3 die;
    Vec2 record;
    Vec2 auto_button;
};
// Yellow has to stay first: start() uses kPlaces[0] for the opening position.
constexpr SeatPlace kPlaces[] = {
    {rules::YELLOW, {-1.42f, -3.5f, 0}, {-200, -557}, {-420, -560}},
    {rules::GREEN, {-1.42f, 5.5f, 0}, {-200, 557}, {-420, 550}},
    {rules::RED, {1.4f, 5.5f, 0}, {200, 557}, {420, 550}},
    {rules::BLUE, {1.42f, -3.5f, 0}, {200, -557}, {420, -560}},
};
// Gives null for a colour outside the table; callers then leave the displays where they are.
const SeatPlace* place_of(const std::string& colour) {
    for (const auto& p : kPlaces)
        if (colour == p.colour) return &p;
    return nullptr;
}

constexpr float kDieScale = 0.58f;
// Auto-play finds a highlighted token by this tag, and expects the tagged object to be a direct
// child of the token.
constexpr const char* kMarkerTag = "PinBlinker";

void anchor(GameObject* o, Vec2 position) {
    if (!o) return;
    if (auto* r = o->get<engine::RectTransform>()) r->set_anchored_position(position);
}

// Puts `o` where `target` is: by anchored position between screen elements of one parent, else by
// world position.
void move_to(GameObject* o, GameObject* target) {
    if (!o || !target) return;
    auto* a = o->get<engine::RectTransform>();
    auto* b = target->get<engine::RectTransform>();
    // Anchored positions are relative to the parent, so they can be copied only between siblings.
    if (a && b && o->parent() == target->parent()) a->set_anchored_position(b->anchored_position());
    else o->transform().set_position(target->transform().position());
}

}  // namespace

// [SECTION] Scene start

void Dice::start() {
    timeiszero = false;
    OneExtraTurn = false;
    timeLeft = kTurnSeconds;
    if (TimerImage) TimerImage->object().set_active(true);
    AutoClick = true;
    if (particlesfor6) particlesfor6->stop();
    for (int slot = 0; slot < 3; ++slot) match::set_shown(slot_image(slot), false);

    // The record lives in the store and not in this object, so it has to be emptied explicitly for
    // a new match.
    set_record(rules::kEmptyRecord);

    // These are static: without the reset, winners() would still count the finished tokens of the
    // match before.
    Redpincounter = Bluepincounter = Greenpincounter = Yellowpincounter = 0;

    rules::Seats s = seats();
    const std::pair<const char*, bool> in_play[] = {
        {rules::YELLOW, s.yellow}, {rules::RED, s.red}, {rules::BLUE, s.blue}, {rules::GREEN, s.green}};
    // Seats out of play are skipped, not hidden: their tokens and panels stay as the scene has
    // them.
    for (const auto& [colour, plays] : in_play) {
        if (!plays) continue;
        for (GameObject* pin : seat_pins(colour)) match::set_shown(pin, true);
        match::set_shown(panel_of(colour), true);
    }

    countertotalvaluesblink = 0;
    transform().set_position(kPlaces[0].die);
    DiceCurrentValue = 0;
    CurrentPlayer = rules::YELLOW;

    // The effect found in the scene replaces the wired one; if it is missing, the wired one stays
    // in use.
    if (GameObject* six = engine().scenes().find("explode_2"))
        if (auto* effect = six->get<engine::ParticleSystem>()) particlesfor6 = effect;
    anchor(DatabaseImage, kPlaces[0].record);

    DiceClick = true;
    play(TurnChangeClip);

    show_seat(rules::YELLOW);
    m_turn = 0;
    m_die_blocked = false;
}

// [SECTION] The per-frame step: the turn timer and auto-play

void Dice::update() {
    // Arms the one-time showing of the auto button. For example, at 5.4 s left the flag is set,
    // and the first frame below zero shows the button and clears it.
    if (timeLeft >= 5 && timeLeft <= 6) timeiszero = true;
    if (particlesfor6) particlesfor6->transform().set_position(transform().position());
    if (!AutoClick) {
        if (TimerImage) TimerImage->object().set_active(false);
        return;
    }
    // The exact comparison works because every restart assigns this same constant and the
    // subtraction below changes it, so the timer moves to the seat on the first frame after a
    // restart.
    if (timeLeft == kTurnSeconds) move_timer_to_seat();
    timeLeft -= static_cast<float>(engine().clock().game_delta());
    if (TimerImage) TimerImage->fill_amount = timeLeft / kTurnSeconds;
    if (timeLeft >= 0) return;

    // The countdown has run out; this repeats every frame until something restarts it.
    if (timeiszero) {
        timeiszero = false;
        start_routine(ShowAutoButton());
    }
    // A highlighted token goes before the die: while a marker is found, auto-play taps its token
    // and does not roll.
    if (GameObject* marker = engine().scenes().find_with_tag(kMarkerTag)) {
        if (GameObject* token = marker->parent())
            if (auto* pin = token->get<Pins>()) pin->PinClick();
        return;
    }
    // Calling OnMouseDown() on every frame is harmless: Rolling() clears DiceClick, so
    // takes_roll() refuses further rolls until the result is known.
    GameObject* head = head_of(CurrentPlayer);
    // A seat whose six took a token out of its base holds the die without its arrow: roll for it too.
    if (match::shown(head) || (DiceClick && RollRecordEmpty())) OnMouseDown();
}

// [SECTION] The roll

void Dice::OnMouseDown() {
    if (!takes_roll()) return;
    start_roll();
}

// Does not check whether a roll is allowed; OnMouseDown() has done that.
void Dice::start_roll() {
    if (animator) animator->set_enabled(true);
    play(DiceRollingclip);
    start_routine(Rolling());
}

Routine Dice::Rolling() {
    // Remembered before the wait, to tell afterwards whether the turn is still the same one.
    const int turn = m_turn;
    // A roll after a finish is the extra turn it gave.
    OneExtraTurn = false;
    // Empties the timer while the die rolls; the full countdown starts again once the value is
    // known.
    timeLeft = -1;
    DiceClick = false;
    if (animator) animator->set_enabled(true);
    co_await WaitReal{0.5};

    // The pose is put back before the turn check, so that even a dropped roll leaves the die
    // upright and at its normal size.
    if (animator) animator->set_enabled(false);
    transform().set_local_rotation(0);
    transform().set_local_scale({kDieScale, kDieScale, kDieScale});
    // The turn moved on while the die was rolling: the roll belonged to the seat before.
    if (turn != m_turn) co_return;

    // Zero means a random roll; a value from 1 to 6 is repeated on every roll until it is set back
    // to 0.
    DiceCurrentValue = specificvalue == 0 ? engine().random().range_int(1, 7) : specificvalue;
    // The value is the index itself, so showing a six needs at least seven entries in Array.
    if (spriteRenderer && DiceCurrentValue < static_cast<int>(Array.size()))
        spriteRenderer->sprite = Array[static_cast<std::size_t>(DiceCurrentValue)];

    timeLeft = kTurnSeconds;
    if (DiceCurrentValue == 6) {
        if (particlesfor6) particlesfor6->play();
        DiceClick = true;
        ArrowsController();
    }

    // A negative slot means the value was not added; the record and its display then stay as they
    // are.
    rules::RecordAdd added = rules::record_add(record(), DiceCurrentValue);
    if (added.slot >= 0) {
        set_record(added.record);
        show_face(slot_image(added.slot), DiceCurrentValue);
    }

    // Three sixes forfeit the turn. DiceClick stays true after a six, so m_die_blocked is what
    // refuses taps during the delay of the pass.
    if (added.record == "666") {
        start_routine(ActiveQuickPanel(kTurnMissed));
        m_die_blocked = true;
        StartChangeColorToNext();
        DiceDatabaseClearence();
    }

    // A six is only recorded for now: the seat rolls again, and the tokens are activated after the
    // first value that is not a six.
    if (DiceCurrentValue == 6) {
        DiceClick = true;
        co_return;
    }
    if (particlesfor6) particlesfor6->stop();
    // Play starts with the oldest value: after a 6 and then a 4, this goes from 4 back to the
    // first recorded value, the 6.
    DiceCurrentValue = rules::record_first_value(record());
    PinActivateFunction();
}

// Forces the coming rolls to one value, or restores random ones with 0. A value out of range is
// logged and the earlier setting kept.
void Dice::SpecificDice(int dicevalue) {
    if (dicevalue < 0 || dicevalue > 6) {
        engine::log_warning("match", "SpecificDice: " + std::to_string(dicevalue) + " is no die value (0 to 6); ignored");
        return;
    }
    specificvalue = dicevalue;
}

// [SECTION] The tokens' activation

void Dice::PinActivateFunction() {
    countertotalvaluesblink = 0;
    // CheckPinisMoveable() does not hide the marker of an unfinished token that cannot move, so
    // old markers must go before the new check.
    for (GameObject* o : seat_pins(CurrentPlayer))
        if (o)
            if (auto* pin = o->get<Pins>()) pin->show_marker(false);  // a marker of an older value
    // The check also shows the marker, so the counting and the highlighting happen in one pass.
    for (GameObject* o : seat_pins(CurrentPlayer))
        if (o)
            if (auto* pin = o->get<Pins>(); pin && pin->CheckPinisMoveable()) ++countertotalvaluesblink;
    // The check for a stuck seat runs later and is dropped if the turn has moved on. AA() reads
    // the count as it stands at that moment, not as it was when scheduled.
    const int turn = m_turn;
    invoke_after(1, [this, turn] {
        if (turn == m_turn) AA();
    });
}

void Dice::AA() {
    // Nothing of the pending value can move: the turn ends. With no value pending the turn's last
    // walk ends it instead, and an extra turn is granted by the pass itself.
    if (countertotalvaluesblink == 0 && !RollRecordEmpty()) {
        // A pending extra turn leaves the countdown alone, since the seat goes on playing.
        if (!OneExtraTurn) timeLeft = 0;
        StartChangeColorToNext();
    }
}

// Covers the tokens of all colours, so no marker of another seat can survive a pass.
void Dice::WhenPinMovedSuccessfulyThenClearAllPins() {
    for (Pins* pin : all_pins()) pin->show_marker(false);
}

// [SECTION] Playing the roll record

void Dice::SetDiceCurrentValueForNext() {
    rules::RecordPlay played = rules::record_play(record());
    if (played.slot < 0) return;
    // This also hides the arrow PinClick() has just shown for a token leaving its base. DiceClick
    // stays true, which is why update() rolls on DiceClick with an empty record as well.
    for (GameObject* head : {Yellowhead, Redhead, Greenhead, Bluehead}) match::set_shown(head, false);
    timeLeft = kTurnSeconds;
    // Must be written before PinActivateFunction(), whose delayed check asks whether the record is
    // empty.
    set_record(played.record);
    // Set before the activation below, because the tokens judge their moves by DiceCurrentValue.
    if (played.activate) DiceCurrentValue = played.next_value;
    match::set_shown(slot_image(played.slot), false);
    if (played.activate) PinActivateFunction();
}

// Clears the stored record and its three images together, so that the display never shows values
// that are gone.
void Dice::DiceDatabaseClearence() {
    set_record(rules::kEmptyRecord);
    for (int slot = 0; slot < 3; ++slot) match::set_shown(slot_image(slot), false);
}

bool Dice::RollRecordEmpty() const { return rules::record_empty(record()); }

// [SECTION] The pass of the turn

void Dice::StartChangeColorToNext() { start_routine(ChangeColorToNext()); }

// Ends in one of three ways: a finished token keeps the turn at once, a capture keeps it after the
// delay, and otherwise the next seat in play takes over. Several passes may be started in one
// turn; if two begin with m_turn at 3, the first to hand over makes it 4 and the other stops after
// its wait.
Routine Dice::ChangeColorToNext() {
    const int turn = m_turn;
    if (OneExtraTurn) {
        // A token of the seat finished: the seat keeps the turn, once.
        OneExtraTurn = false;
        DiceDatabaseClearence();
        m_die_blocked = false;
        DiceClick = true;
        ArrowsController();
        co_return;
    }
    // Emptied before the wait, so that no value of the old turn can be played during it.
    set_record(rules::kEmptyRecord);
    co_await WaitReal{1.5};

    // Another pass has moved this turn on already.
    if (turn != m_turn) co_return;
    if (Pins::pinkilledExtraturn) {
        // The seat that captured keeps the turn. A capture made while values were still pending
        // has long been followed by other taps: with nothing left to play, the seat gets the die.
        Pins::pinkilledExtraturn = false;
        m_die_blocked = false;
        if (RollRecordEmpty()) {
            DiceClick = true;
            ArrowsController();
        }
        co_return;
    }
    // No next seat means the turn stays where it is; the block is still lifted, or the die would
    // refuse taps for good.
    std::optional<std::string> next = rules::next_seat(CurrentPlayer, seats());
    if (!next) {
        m_die_blocked = false;
        co_return;
    }
    for (GameObject* pin : seat_pins(*next))
        if (pin) pin->set_as_last_sibling();
    DiceClick = true;
    // The full value also makes the next update() move the timer, by which time CurrentPlayer
    // already names the new seat.
    timeLeft = kTurnSeconds;
    CurrentPlayer = *next;
    place_for_seat(CurrentPlayer);
    play(TurnChangeClip);
    show_seat(CurrentPlayer);
    DiceDatabaseClearence();
    // The new seat's turn starts clean: nothing of the old one is pending or highlighted.
    ++m_turn;
    // Ends the block set by three sixes.
    m_die_blocked = false;
    OneExtraTurn = false;
    DiceCurrentValue = 0;
    WhenPinMovedSuccessfulyThenClearAllPins();
}

// PinMovement() clears its own walking flag before asking, so the token that asks does not count
// itself.
bool Dice::AnyPinWalking() const {
    for (Pins* pin : all_pins())
        if (pin->walking()) return true;
    return false;
}

// [SECTION] Displays

void Dice::ArrowsController() { match::set_shown(head_of(CurrentPlayer), true); }

// Turning auto-play on grants a full countdown. Turning it off needs no more than the flag:
// update() then hides the timer and returns before the countdown.
void Dice::AutoButtonClick() {
    AutoClick = !AutoClick;
    if (AutoClick) {
        timeLeft = kTurnSeconds;
        if (TimerImage) TimerImage->object().set_active(true);
    }
}

Routine Dice::ShowAutoButton() {
    match::set_shown(AutoButtonPosition, true);
    co_await WaitGame{1};
    match::set_shown(AutoButtonPosition, false);
}

// The text is taken by value because the routine goes on after the caller's argument may be gone.
// The die's sprite is hidden for as long as the message shows.
Routine Dice::ActiveQuickPanel(std::string MessageValue) {
    match::set_shown(QuickPanel, true);
    if (spriteRenderer) spriteRenderer->set_enabled(false);
    if (QuickPanel)
        if (GameObject* line = QuickPanel->child(std::size_t{0}))
            if (auto* text = line->get<engine::Text>()) text->text = MessageValue;
    co_await WaitReal{2};
    match::set_shown(QuickPanel, false);
    if (spriteRenderer) spriteRenderer->set_enabled(true);
}

// Leaves one arrow and one decoration visible. An unknown colour matches none, so all the wired
// ones are hidden.
void Dice::show_seat(const std::string& colour) {
    for (GameObject* head : {Yellowhead, Redhead, Greenhead, Bluehead}) match::set_shown(head, head == head_of(colour));
    match::set_shown(RealDice, true);
    for (GameObject* deco : {YellowDice, RedDice, GreenDice, BlueDice}) match::set_shown(deco, deco == decoration_of(colour));
}

void Dice::place_for_seat(const std::string& colour) {
    const SeatPlace* p = place_of(colour);
    if (!p) return;
    anchor(DatabaseImage, p->record);
    transform().set_position(p->die);
}

// The timer follows the seat's panel, while the button takes its place from the table.
void Dice::move_timer_to_seat() {
    if (TimerImage) move_to(&TimerImage->object(), panel_of(CurrentPlayer));
    if (const SeatPlace* p = place_of(CurrentPlayer)) anchor(AutoButtonPosition, p->auto_button);
}

// The holder is shown even when no face exists for the value; it then keeps its previous sprite.
void Dice::show_face(GameObject* holder, int value) {
    if (!holder) return;
    if (auto* image = holder->get<engine::Image>(); image && value >= 0 && value < static_cast<int>(Array.size()))
        image->sprite = Array[static_cast<std::size_t>(value)];
    holder->set_active(true);
}

// [SECTION] Helpers

std::array<GameObject*, 4> Dice::seat_pins(const std::string& colour) const {
    if (colour == rules::YELLOW) return {YellowPin1, YellowPin2, YellowPin3, YellowPin4};
    if (colour == rules::RED) return {RedPin1, RedPin2, RedPin3, RedPin4};
    if (colour == rules::GREEN) return {GreenPin1, GreenPin2, GreenPin3, GreenPin4};
    if (colour == rules::BLUE) return {BluePin1, BluePin2, BluePin3, BluePin4};
    return {nullptr, nullptr, nullptr, nullptr};
}

// Built anew on each call, including seats out of play; objects that are not wired or carry no
// Pins are left out, so the result has no nulls.
std::vector<Pins*> Dice::all_pins() const {
    std::vector<Pins*> out;
    out.reserve(16);
    for (const char* colour : {rules::YELLOW, rules::RED, rules::GREEN, rules::BLUE})
        for (GameObject* o : seat_pins(colour))
            if (o)
                if (auto* pin = o->get<Pins>()) out.push_back(pin);
    return out;
}

GameObject* Dice::head_of(const std::string& colour) const {
    if (colour == rules::YELLOW) return Yellowhead;
    if (colour == rules::RED) return Redhead;
    if (colour == rules::GREEN) return Greenhead;
    if (colour == rules::BLUE) return Bluehead;
    return nullptr;
}

GameObject* Dice::decoration_of(const std::string& colour) const {
    if (colour == rules::YELLOW) return YellowDice;
    if (colour == rules::RED) return RedDice;
    if (colour == rules::GREEN) return GreenDice;
    if (colour == rules::BLUE) return BlueDice;
    return nullptr;
}

GameObject* Dice::panel_of(const std::string& colour) const {
    if (colour == rules::YELLOW) return Yellowplayer;
    if (colour == rules::RED) return Redplayer;
    if (colour == rules::GREEN) return Greenplayer;
    if (colour == rules::BLUE) return Blueplayer;
    return nullptr;
}

// Slots count from 0 to 2, in step with the slots the record rules return; others give null.
GameObject* Dice::slot_image(int slot) const {
    switch (slot) {
        case 0: return DiceImage1;
        case 1: return DiceImage2;
        case 2: return DiceImage3;
    }
    return nullptr;
}

// Returns a reference so that a finishing token can raise the count in place. An unknown colour
// gets a spare counter, zeroed on each such call, so it cannot build up to a win.
int& Dice::counter_of(const std::string& colour) {
    static int nobody = 0;
    if (colour == rules::YELLOW) return Yellowpincounter;
    if (colour == rules::RED) return Redpincounter;
    if (colour == rules::GREEN) return Greenpincounter;
    if (colour == rules::BLUE) return Bluepincounter;
    nobody = 0;
    return nobody;
}

// Pins::finish() pays out only when this gives 1 as a colour reaches four: with yellow already at
// 4, red's fourth token makes it 2 and pays nothing.
int Dice::winners() {
    int n = 0;
    for (int c : {Yellowpincounter, Redpincounter, Greenpincounter, Bluepincounter})
        if (c >= 4) ++n;
    return n;
}

// Read from the store each time, so there is no second copy to keep in step.
std::string Dice::record() const { return match::read_roll_record(engine().store()); }

void Dice::set_record(const std::string& r) { match::write_roll_record(engine().store(), r); }

void Dice::play(const engine::AudioClip& clip) { match::play_sound(AudioSource, clip); }

// The values are matched by position, so their order must follow the members of rules::Seats.
rules::Seats Dice::seats() const {
    return {PlayerSelectionScript::YellowColorEnable, PlayerSelectionScript::RedColorEnable,
            PlayerSelectionScript::GreenColorEnable, PlayerSelectionScript::BlueColorEnable};
}

// [SECTION] Inspection

void Dice::inspect(engine::Inspector& in) {
    in.field("OneExtraTurn", OneExtraTurn);
    in.field("AutoClick", AutoClick);
    in.field("CurrentPlayer", CurrentPlayer);
    in.field("countertotalvaluesblink", countertotalvaluesblink);
    in.field("timeLeft", timeLeft);
    in.field("timeiszero", timeiszero);
    in.field("DatabaseImage", DatabaseImage);
    in.field("AutoButtonPosition", AutoButtonPosition);
    in.field("QuickPanel", QuickPanel);
    // Computed on each read, as it combines DiceClick with the private block flag.
    in.read_only("takes_roll", [this] { return engine::Value(takes_roll()); });
    in.op("SpecificDice", [this](const engine::Value& v) { SpecificDice(engine::as_int(v)); });
    in.op("SetDiceCurrentValueForNext", [this] { SetDiceCurrentValueForNext(); });
    in.op("AutoButtonClick", [this] { AutoButtonClick(); });
    in.op("ArrowsController", [this] { ArrowsController(); });
    in.op("PinActivateFunction", [this] { PinActivateFunction(); });
    in.op("AA", [this] { AA(); });
    in.op("ChangeColorToNext", [this] { StartChangeColorToNext(); });
    in.op("WhenPinMovedSuccessfulyThenClearAllPins", [this] { WhenPinMovedSuccessfulyThenClearAllPins(); });
    in.op("DiceDatabaseClearence", [this] { DiceDatabaseClearence(); });
    // Routines go through start_routine() here, as they do in the match itself.
    in.op("ShowAutoButton", [this] { start_routine(ShowAutoButton()); });
    in.op("ActiveQuickPanel", [this](const engine::Value& v) { start_routine(ActiveQuickPanel(engine::as_string(v))); });
    in.op("OnMouseDown", [this] { OnMouseDown(); });
}

void Dice::register_class() {
    auto& registry = engine::ClassRegistry::instance();
    // Only static fields belong here, since no die object is at hand.
    registry.add("Dice", [](engine::Inspector& in) {
        in.field("specificvalue", specificvalue);
        in.field("DiceClick", DiceClick);
        in.field("Redpincounter", Redpincounter);
        in.field("Bluepincounter", Bluepincounter);
        in.field("Greenpincounter", Greenpincounter);
        in.field("Yellowpincounter", Yellowpincounter);
        in.field("DiceCurrentValue", DiceCurrentValue);
    });
    Pins::register_class();
    // The seat flags the match reads, so that scripts can choose the seats (registering twice is harmless).
    PlayerSelectionScript::register_class();
}

}  // namespace game
