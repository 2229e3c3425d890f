#include "game/match/pin_base.hpp"

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/graphic.hpp"
#include "game/match/match_common.hpp"
#include "game/match/match_rules.hpp"

namespace game {

using engine::GameObject;
using engine::Routine;
using engine::WaitGame;

// [SECTION] Scene start

void PinBase::start() {
    if (GameObject* label = object().child(2)) PinText = label->get<engine::Text>();
    reset_capture_flag();
    if (explosion) explosion->stop();
    if (PinClearPartical) PinClearPartical->stop();
    pinAtHome = true;
    PinisMoving = false;
    pinCollideCounter = 1;
    PinCurrentNumber = 0;
    homePositionsaver = transform().position();
}

// [SECTION] Helpers

engine::GameObject* PinBase::marker() const { return object().child(1); }

bool PinBase::marker_shown() const { return match::shown(marker()); }

void PinBase::show_marker(bool shown) { match::set_shown(marker(), shown); }

void PinBase::place_on_square(int index) {
    // The original eases towards the square by frame time x 5000 (x 2000 walking back), which
    // arrives within a frame; placing at once also holds while game time stands still.
    ENGINE_ASSERT(Path != nullptr, "a token without its colour's path: wire Pins::Path in the scene");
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
    if (PinText) {
        PinText->text = std::to_string(pinCollideCounter);
        PinText->object().set_active(true);
    }
    if (PinisMoving) return;
    // A token that has moved aside for one token stays where it is for the next; so a token moved
    // aside, which also touches the square beside it, never moves again for a token there.
    if (m_made_room_for || !spreads_with(*other)) return;
    set_scale(kSmallScale);
    other->set_scale(kSmallScale);
    engine::Vec3 p = transform().position();
    p.x -= kSpreadShift;
    transform().set_position(p);
    other->transform().set_position({p.x + kSpreadShift, p.y, p.z});
    m_made_room_for = other;
    m_room_spot = {p.x + kSpreadShift, p.y, p.z};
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
        set_scale(kSmallScale);
        other->set_scale(kSmallScale);
    }
    // Only a resting token of the seat in turn captures, never on a safe square of its own path.
    // A victim is captured once: from the first report on it is back in its base and walking home,
    // while the reports go on until its collider is switched off.
    // The safe squares are the same squares for every colour, so a token resting on one of its own
    // is never a victim (the one moved aside on a spread square touches the square beside it).
    if (other->DefinedColor != DefinedColor && !rules::is_safe_square(PinCurrentNumber) &&
        DefinedColor == current_player() && !other->pinAtHome && !rules::is_safe_square(other->PinCurrentNumber)) {
        other->Pindied();
        after_capture();
    }
}

void PinBase::on_overlap_end(engine::Collider& c) {
    auto* other = c.object().get<PinBase>();
    if (!other) return;
    --pinCollideCounter;
    if (PinText) {
        if (pinCollideCounter > 1) {
            PinText->text = std::to_string(pinCollideCounter);
            PinText->object().set_active(true);
        } else {
            PinText->text.clear();
        }
    }
    if (!PinisMoving) set_scale(1);
    // Only the token that moved aside comes back, once the one it made room for has left the square.
    come_back_if_left();
}

// [SECTION] Capture and the walk back

void PinBase::Pindied() {
    on_captured();
    pinAtHome = true;
    if (explosion) {
        engine::Vec3 p = transform().position();
        explosion->transform().set_position({p.x, p.y, p.z - 20});
    }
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
        set_scale(kSmallScale);
        co_await WaitGame{0.03};
        set_scale(1);
        set_collider(false);
        if (PinCurrentNumber <= 0 && PinFinalvalue <= 0) break;
    }
    PinCurrentNumber = 0;
    PinFinalvalue = 0;
    pinAtHome = true;
    PinisMoving = false;
    transform().set_position(homePositionsaver);
    set_collider(true);
    after_return_home();
}

// [SECTION] Notices and effects

Routine PinBase::ExtraTurnActive() {
    match::set_shown(ExtraTurn, true);
    co_await WaitGame{2.5};
    match::set_shown(ExtraTurn, false);
}

Routine PinBase::PinkilledActive() {
    match::set_shown(Pinkilled, true);
    co_await WaitGame{2.5};
    match::set_shown(Pinkilled, false);
}

Routine PinBase::Pinkilledexplosionplay() {
    if (!explosion) co_return;
    explosion->object().set_active(true);
    explosion->play();
    co_await WaitGame{1};
    explosion->object().set_active(false);
}

Routine PinBase::PinClearParticalplay() {
    if (!PinClearPartical) co_return;
    PinClearPartical->object().set_active(true);
    PinClearPartical->play();
    co_await WaitGame{2};
    PinClearPartical->object().set_active(false);
}

void PinBase::inspect_state(engine::Inspector& in) {
    in.field("Path", Path);
    in.field("Roll", Roll);
    in.field("PinFinalvalue", PinFinalvalue);
    in.field("pinCollideCounter", pinCollideCounter);
    in.field("PinCurrentNumber", PinCurrentNumber);
    in.field("pinAtHome", pinAtHome);
    in.field("PinisMoving", PinisMoving);
    in.field("DefinedColor", DefinedColor);
    in.read_only("walking", [this] { return engine::Value(m_walking); });
    in.op("Pindied", [this] { Pindied(); });
    in.op("RestArea", [this] { RestArea(); });
}

}  // namespace game
