#pragma once
// What a token is and does the same way in every match mode: its state on its colour's path, the
// tap that leaves the base or starts a move and the finish it may make, the walk square by square,
// the overlap count and the side-by-side drawing on spread squares, the capture of a token it
// rests on, the walk back to its base when captured, and its notices and effects.
//
// A token reaches its mode only through the turn controller on its `Roll` object (TurnController)
// and that controller's class-wide fields. Each mode's token class (`Pins`, `PinsComputer`,
// `PinsOnline`) adds what differs: the finish's consequences (the win), and the hooks below where
// its Part says so.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

struct MatchFields;
class TurnController;

// How tokens sharing a spread square are drawn: smaller, and the one that was there first moved
// aside. The scene sets it from its board, so that the moved token stays inside its own square.
struct SpreadLayout {
    float scale = 0.9f;
    float shift = 0.4f;  // world units to the left
};

class PinBase : public engine::Behaviour {
public:
    // Scene references, set by the scene builder.
    engine::GameObject* Path = nullptr;          // children: the path squares 0 to 56
    engine::GameObject* Roll = nullptr;          // the die, with the mode's turn controller
    engine::GameObject* ExtraTurn = nullptr;     // shown when a token finishes
    engine::GameObject* Pinkilled = nullptr;     // shown by a captured token
    engine::GameObject* WinningPanel = nullptr;  // shown when this token's colour wins
    engine::AudioSource* source = nullptr;
    engine::AudioClip PinMove, PinDie, PinComplete;
    engine::ParticleSystem* explosion = nullptr;
    engine::ParticleSystem* PinClearPartical = nullptr;

    // State on the path.
    int PinFinalvalue = 0;
    int pinCollideCounter = 1;
    int PinCurrentNumber = 0;
    bool pinAtHome = true;
    bool PinisMoving = false;
    std::string DefinedColor;
    engine::Vec3 homePositionsaver{};
    engine::Text* PinText = nullptr;

    // The scale a token is drawn at during a step's pulse.
    static constexpr float kPulseScale = 0.9f;

    // [SECTION] The Parts' operations every mode has.
    // The tap: only a highlighted token reacts. Leaves the base on a six or starts a move, finishes
    // when the move ends on square 56, and plays on to the next recorded value.
    virtual void PinClick();
    // Whether the token may move by the value in play; shows its marker when it may.
    virtual bool CheckPinisMoveable();
    // Whether the token may move by `value`: out of its base on a six, else without passing the
    // finish; never once finished.
    bool can_move_by(int value) const;
    // The walk, one square every 0.16 s of game time, as one routine; its end is `on_walk_end`.
    engine::Routine PinMovement();
    void Pindied();
    engine::Routine PinReverseMovement();
    engine::Routine ExtraTurnActive();
    engine::Routine PinkilledActive();
    engine::Routine Pinkilledexplosionplay();
    engine::Routine PinClearParticalplay();
    void RestArea();

    // [SECTION] Helpers.
    // The highlight marker (child 1, tag "PinBlinker").
    engine::GameObject* marker() const;
    bool marker_shown() const;
    void show_marker(bool shown);
    bool finished() const { return PinFinalvalue == 56; }
    // A forward walk is under way. A token walks one chain of steps at a time: a tap while it walks
    // only moves its end further.
    bool walking() const { return m_walking; }
    // Captured and not yet back in its base.
    bool walking_home() const { return m_walking_home; }
    void set_spread(SpreadLayout layout) { m_spread = layout; }
    SpreadLayout spread() const { return m_spread; }
    TurnController& controller() const;

    void start() override;
    void on_tap() override { PinClick(); }
    void on_overlap_begin(engine::Collider& other) override;
    void on_overlap_stay(engine::Collider& other) override;
    void on_overlap_end(engine::Collider& other) override;
    void inspect(engine::Inspector& in) override;

protected:
    // [SECTION] Steps of the tap, for the modes' own taps.
    // Out of the base onto square 0: no walk starts, and the seat may roll again at once.
    void leave_base();
    // The move by `value`: the step sound, the end square, the walk, markers cleared.
    void start_move(int value);
    // The finish, at the tap whose move ends on 56: the controller's part, the colour's counter,
    // the mode's consequences (`on_finish`), the effect, the notice and the sound.
    void finish();

    // [SECTION] Hooks where the modes differ.
    // After the finished-token counter of the token's colour has gone up to `counter`.
    virtual void on_finish(int counter) = 0;
    // The walk has reached its end square. By default the turn's last walk starts the pass.
    virtual void on_walk_end();
    // First step of `Pindied` (the pass-and-play token restarts the turn timer).
    virtual void on_captured() {}
    // The walk-back is over and the token is in its base again: by default the turn controller
    // gives the seat in turn the die back (`on_victim_home`).
    virtual void after_return_home();

    MatchFields& fields() const;
    void place_on_square(int index);
    void play(const engine::AudioClip& clip);
    void set_scale(float s);
    void set_collider(bool on);

    bool m_walking = false;
    bool m_walking_home = false;

private:
    bool spreads_with(const PinBase& other) const;
    void come_back_if_left();
    void capture(PinBase& victim);
    TurnController* m_controller = nullptr;
    SpreadLayout m_spread;
    // The token this one moved aside for, and the spot it moved aside from.
    PinBase* m_made_room_for = nullptr;
    engine::Vec3 m_room_spot{};
};

}  // namespace game
