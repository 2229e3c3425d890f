#include "game/match/pin_base.hpp"

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/graphic.hpp"
#include "game/match/match_common.hpp"
#include "game/match/match_rules.hpp"
#include "game/match/turn_controller.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::WaitGame;

// [SECTION] Scene start

void PinBase::start() {
    if (GameObject* label = object().child(2)) PinText = label->get<engine::Text>();
    const std::string name = type_name();
    const char* me = name.c_str();
    match::require_wired(me, {{"Path", Path},
                              {"Roll", Roll},
                              {"ExtraTurn", ExtraTurn},
                              {"Pinkilled", Pinkilled},
                              {"WinningPanel", WinningPanel},
                              {"source", source},
                              {"explosion", explosion},
                              {"PinClearPartical", PinClearPartical},
                              {"PinText (a text as child 2)", PinText},
                              {"the highlight marker (child 1)", marker()}});
    for (const auto& c : Roll->components())
        if (auto* t = dynamic_cast<TurnController*>(c.get())) m_controller = t;
    match::require_wired(me, {"Roll (an object with the mode's turn controller)", m_controller});

    fields().pinkilledExtraturn = false;
    explosion->stop();
    PinClearPartical->stop();
    pinAtHome = true;
    PinisMoving = false;
    pinCollideCounter = 1;
    PinCurrentNumber = 0;
    homePositionsaver = transform().position();
}

TurnController& PinBase::controller() const {
    ENGINE_ASSERT(m_controller != nullptr, "a token used before its scene started: let a frame run first");
    return *m_controller;
}

MatchFields& PinBase::fields() const { return controller().mode_fields(); }

// [SECTION] The tap

void PinBase::PinClick() {
    // Only a highlighted token reacts; markers are shown only while a die value is pending.
    if (!marker_shown()) return;
    TurnController& turn = controller();
    const int value = fields().DiceCurrentValue;
    PinisMoving = true;

    if (pinAtHome) {
        if (value == 6) {
            leave_base();
            turn.ArrowsController();
        }
        turn.SetDiceCurrentValueForNext();
        return;
    }
    if (value <= 6) start_move(value);
    if (PinFinalvalue == rules::kFinishSquare) finish();
    turn.SetDiceCurrentValueForNext();
}

void PinBase::leave_base() {
    place_on_square(rules::kStartSquare);
    play(PinMove);
    PinCurrentNumber = rules::kStartSquare;
    fields().DiceClick = true;
    pinAtHome = false;
    controller().WhenPinMovedSuccessfulyThenClearAllPins();
    RestArea();
}

void PinBase::start_move(int value) {
    play(PinMove);
    PinFinalvalue += value;
    if (!m_walking) start_routine(PinMovement());
    controller().WhenPinMovedSuccessfulyThenClearAllPins();
    RestArea();
}

void PinBase::finish() {
    controller().on_token_finished();
    int* counter = fields().counter_of(DefinedColor);
    if (counter) on_finish(++*counter);
    start_routine(PinClearParticalplay());
    start_routine(ExtraTurnActive());
    play(PinComplete);
}

bool PinBase::CheckPinisMoveable() {
    if (finished()) {
        show_marker(false);
        return false;
    }
    const bool can = can_move_by(fields().DiceCurrentValue);
    if (can) show_marker(true);
    return can;
}

bool PinBase::can_move_by(int value) const {
    // A token still walking is judged from the square its walk ends on, so that a further move can
    // never end past the finish (at rest the two squares are the same).
    return rules::can_move(finished(), pinAtHome, PinFinalvalue, value);
}

// [SECTION] The walk

Routine PinBase::PinMovement() {
    m_walking = true;
    while (PinFinalvalue <= rules::kFinishSquare && PinFinalvalue > PinCurrentNumber) {
        play(PinMove);
        ++PinCurrentNumber;
        place_on_square(PinCurrentNumber);
        co_await WaitGame{0.08};
        set_scale(kPulseScale);
        co_await WaitGame{0.08};
        set_scale(1);
        set_collider(true);
        RestArea();
    }
    m_walking = false;
    on_walk_end();
    PinisMoving = false;
}

void PinBase::on_walk_end() {
    if (PinFinalvalue != PinCurrentNumber || !PinisMoving) return;
    // The turn's last walk starts the pass: with the record empty and no other token still walking,
    // so that two walks ending one after the other pass the turn once.
    TurnController& turn = controller();
    if (turn.turn_played_out()) {
        turn.WhenPinMovedSuccessfulyThenClearAllPins();
        turn.start_pass();
    }
}

// [SECTION] Helpers

engine::GameObject* PinBase::marker() const { return object().child(1); }

bool PinBase::marker_shown() const { return match::shown(marker()); }

void PinBase::show_marker(bool shown) { match::set_shown(marker(), shown); }

void PinBase::place_on_square(int index) {
    // A token is put on its square at once: easing towards it at this speed would arrive within a
    // frame anyway, and placing at once also holds while game time stands still.
    GameObject* square = Path->child(static_cast<std::size_t>(index < 0 ? 0 : index));
    if (square) transform().set_position(square->transform().position());
    m_made_room_for = nullptr;  // it left the spot it had moved aside on
}

void PinBase::play(const engine::AudioClip& clip) { match::play_sound(source, clip); }

void PinBase::set_scale(float s) { transform().set_local_scale({s, s, s}); }

void PinBase::set_collider(bool on) {
    if (auto* c = object().get<engine::Collider>()) c->set_enabled(on);
}

void PinBase::RestArea() {
    if (rules::is_rest_area(PinCurrentNumber)) pinAtHome = false;
}

bool PinBase::spreads_with(const PinBase& other) const {
    return (other.DefinedColor != DefinedColor && PinCurrentNumber == rules::kStartSquare) ||
           rules::is_spread_square(PinCurrentNumber);
}

// [SECTION] Overlaps: the count label, the side-by-side drawing, the capture

void PinBase::on_overlap_begin(engine::Collider& c) {
    auto* other = c.object().get<PinBase>();
    if (!other) return;
    ++pinCollideCounter;
    PinText->text = std::to_string(pinCollideCounter);
    PinText->object().set_active(true);
    if (PinisMoving) return;
    // A token that has moved aside for one token stays where it is for the next.
    if (m_made_room_for || !spreads_with(*other)) return;
    set_scale(m_spread.scale);
    other->set_scale(m_spread.scale);
    engine::Vec3 p = transform().position();
    p.x -= m_spread.shift;
    transform().set_position(p);
    other->transform().set_position({p.x + m_spread.shift, p.y, p.z});
    m_made_room_for = other;
    m_room_spot = {p.x + m_spread.shift, p.y, p.z};
}

void PinBase::come_back_if_left() {
    // The token it moved aside for has gone from the square (walked on, or was sent home).
    if (!m_made_room_for || PinisMoving) return;
    engine::Vec3 q = m_made_room_for->transform().position();
    if (std::fabs(q.x - m_room_spot.x) < 1e-4f && std::fabs(q.y - m_room_spot.y) < 1e-4f) return;
    transform().set_position(m_room_spot);
    m_made_room_for->set_scale(1);
    m_made_room_for = nullptr;
}

void PinBase::on_overlap_stay(engine::Collider& c) {
    auto* other = c.object().get<PinBase>();
    if (!other) return;
    come_back_if_left();
    if (PinisMoving) return;
    if ((other->DefinedColor == DefinedColor && PinCurrentNumber == rules::kStartSquare) ||
        rules::is_spread_square(PinCurrentNumber)) {
        set_scale(m_spread.scale);
        other->set_scale(m_spread.scale);
    }
    // Only a resting token of the seat in turn captures, never on a safe square of its own path.
    // A victim is captured once: from the first report on it is back in its base and walking home,
    // while the reports go on until its collider is switched off. The safe squares are the same
    // squares for every colour, so a token resting on one of its own is never a victim.
    if (other->DefinedColor != DefinedColor && !rules::is_safe_square(PinCurrentNumber) &&
        DefinedColor == controller().current_player() && !other->pinAtHome &&
        !rules::is_safe_square(other->PinCurrentNumber))
        capture(*other);
}

void PinBase::capture(PinBase& victim) {
    victim.Pindied();
    fields().pinkilledExtraturn = true;
    fields().DiceClick = true;
    controller().on_capture();
}

void PinBase::on_overlap_end(engine::Collider& c) {
    auto* other = c.object().get<PinBase>();
    if (!other) return;
    --pinCollideCounter;
    if (pinCollideCounter > 1) {
        PinText->text = std::to_string(pinCollideCounter);
        PinText->object().set_active(true);
    } else {
        PinText->text.clear();
    }
    if (!PinisMoving) set_scale(1);
    // Only the token that moved aside comes back, once the one it made room for has left the square.
    come_back_if_left();
}

// [SECTION] Capture and the walk back

void PinBase::Pindied() {
    on_captured();
    pinAtHome = true;
    m_walking_home = true;
    engine::Vec3 p = transform().position();
    explosion->transform().set_position({p.x, p.y, p.z - 20});
    start_routine(PinkilledActive());
    play(PinDie);
    start_routine(Pinkilledexplosionplay());
    start_routine(PinReverseMovement());
}

Routine PinBase::PinReverseMovement() {
    // One backward hop every 0.06 s: onto the square it stands on, then down to square 1.
    for (;;) {
        if (PinFinalvalue > 56 || PinFinalvalue < PinCurrentNumber) break;  // nothing sensible to walk
        PinisMoving = true;
        place_on_square(PinCurrentNumber);
        --PinCurrentNumber;
        --PinFinalvalue;
        co_await WaitGame{0.03};
        set_scale(kPulseScale);
        co_await WaitGame{0.03};
        set_scale(1);
        set_collider(false);
        if (PinCurrentNumber <= 0 && PinFinalvalue <= 0) break;
    }
    PinCurrentNumber = 0;
    PinFinalvalue = 0;
    pinAtHome = true;
    PinisMoving = false;
    m_walking_home = false;
    transform().set_position(homePositionsaver);
    set_collider(true);
    after_return_home();
}

void PinBase::after_return_home() { controller().on_victim_home(); }

// [SECTION] Notices and effects

Routine PinBase::ExtraTurnActive() {
    ExtraTurn->set_active(true);
    co_await WaitGame{2.5};
    ExtraTurn->set_active(false);
}

Routine PinBase::PinkilledActive() {
    Pinkilled->set_active(true);
    co_await WaitGame{2.5};
    Pinkilled->set_active(false);
}

Routine PinBase::Pinkilledexplosionplay() {
    explosion->object().set_active(true);
    explosion->play();
    co_await WaitGame{1};
    explosion->object().set_active(false);
}

Routine PinBase::PinClearParticalplay() {
    PinClearPartical->object().set_active(true);
    PinClearPartical->play();
    co_await WaitGame{2};
    PinClearPartical->object().set_active(false);
}

void PinBase::inspect(engine::Inspector& in) {
    in.field("Path", Path);
    in.field("Roll", Roll);
    in.field("PinFinalvalue", PinFinalvalue);
    in.field("pinCollideCounter", pinCollideCounter);
    in.field("PinCurrentNumber", PinCurrentNumber);
    in.field("pinAtHome", pinAtHome);
    in.field("PinisMoving", PinisMoving);
    in.field("DefinedColor", DefinedColor);
    in.read_only("walking", [this] { return engine::Value(m_walking); });
    in.op("PinClick", [this] { PinClick(); });
    in.op("CheckPinisMoveable", [this] { CheckPinisMoveable(); });
    in.op("Pindied", [this] { Pindied(); });
    in.op("RestArea", [this] { RestArea(); });
}

}  // namespace game
