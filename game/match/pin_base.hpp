#pragma once
// What a token is and does the same way in every match mode: its state on its colour's path, the
// overlap count and the side-by-side drawing on spread squares, the capture of a token it rests on,
// the walk back to its base when captured, and its notices and effects. Each mode's token class
// (`Pins`, and those of the computer and online matches) adds the tap, the walk and the finish, and
// answers the hooks below from its own turn controller and class-wide fields.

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

    // The scale a token is drawn at during a step's pulse and on a shared spread square.
    static constexpr float kSmallScale = 0.9f;
    // How far a resting token moves aside for another on a spread square (world units).
    static constexpr float kSpreadShift = 0.4f;

    void start() override;
    void on_overlap_begin(engine::Collider& other) override;
    void on_overlap_stay(engine::Collider& other) override;
    void on_overlap_end(engine::Collider& other) override;

    void Pindied();
    engine::Routine PinReverseMovement();
    engine::Routine ExtraTurnActive();
    engine::Routine PinkilledActive();
    engine::Routine Pinkilledexplosionplay();
    engine::Routine PinClearParticalplay();
    void RestArea();

    // The highlight marker (child 1, tag "PinBlinker").
    engine::GameObject* marker() const;
    bool marker_shown() const;
    void show_marker(bool shown);
    bool finished() const { return PinFinalvalue == 56; }
    // A forward walk is under way. A token walks one chain of steps at a time: a tap while it walks
    // only moves its end further.
    bool walking() const { return m_walking; }

protected:
    // The colour whose turn it is, from the mode's turn controller.
    virtual std::string current_player() const = 0;
    // Scene start: the mode's class-wide capture flag is cleared.
    virtual void reset_capture_flag() = 0;
    // This token, at rest, has just captured: the mode's capture flag and the die's tap.
    virtual void after_capture() = 0;
    // First step of `Pindied` (the pass-and-play token restarts the turn timer).
    virtual void on_captured() {}
    // The walk-back is over and the token is in its base again.
    virtual void after_return_home() = 0;

    void place_on_square(int index);
    void play(const engine::AudioClip& clip);
    void set_scale(float s);
    void set_collider(bool on);
    // Lists the shared fields for scripts; each token class adds its own.
    void inspect_state(engine::Inspector& in);

    bool m_walking = false;

private:
    bool spreads_with(const PinBase& other) const;
    void come_back_if_left();
    // The token this one moved aside for, and the spot it moved aside from.
    PinBase* m_made_room_for = nullptr;
    engine::Vec3 m_room_spot{};
};

}  // namespace game
