#pragma once
// The turn controller of the pass-and-play match: the die on its scene object in "PlayerScene".
// It owns the roll and the roll record "DatabaseforDice", the ten-second turn timer with its
// auto-play, the highlighting of the tokens that may move, and the pass of the turn from seat to
// seat in the order of the seats in play. The tokens (`Pins`) call back into it after every tap
// and at the end of every walk.
//
// Sections of Dice.cpp: scene start, the per-frame step (timer and auto-play), the roll, the
// tokens' activation, playing the roll record, the pass of the turn, displays and helpers.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"
#include "game/match/match_rules.hpp"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Pins;

class Dice : public engine::Behaviour {
public:
    // Class-wide match fields, shared by the die and the sixteen tokens; reset at scene start
    // except `specificvalue`.
    static inline int specificvalue = 0;
    static inline bool DiceClick = false;
    static inline int Redpincounter = 0;
    static inline int Bluepincounter = 0;
    static inline int Greenpincounter = 0;
    static inline int Yellowpincounter = 0;
    static inline int DiceCurrentValue = 0;

    bool OneExtraTurn = false;
    engine::GameObject *YellowPin1 = nullptr, *YellowPin2 = nullptr, *YellowPin3 = nullptr, *YellowPin4 = nullptr;
    engine::GameObject *RedPin1 = nullptr, *RedPin2 = nullptr, *RedPin3 = nullptr, *RedPin4 = nullptr;
    engine::GameObject *GreenPin1 = nullptr, *GreenPin2 = nullptr, *GreenPin3 = nullptr, *GreenPin4 = nullptr;
    engine::GameObject *BluePin1 = nullptr, *BluePin2 = nullptr, *BluePin3 = nullptr, *BluePin4 = nullptr;
    engine::GameObject *Yellowhead = nullptr, *Redhead = nullptr, *Greenhead = nullptr, *Bluehead = nullptr;
    engine::GameObject *RealDice = nullptr, *YellowDice = nullptr, *RedDice = nullptr, *GreenDice = nullptr,
                       *BlueDice = nullptr;
    engine::GameObject *Yellowplayer = nullptr, *Redplayer = nullptr, *Greenplayer = nullptr, *Blueplayer = nullptr;
    engine::ParticleSystem* particlesfor6 = nullptr;
    engine::GameObject* DatabaseImage = nullptr;
    engine::GameObject *DiceImage1 = nullptr, *DiceImage2 = nullptr, *DiceImage3 = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::Sprite> Array;  // die faces by value; entries 1 to 6 are used
    engine::Image* TimerImage = nullptr;
    engine::GameObject* AutoButtonPosition = nullptr;
    bool AutoClick = true;
    engine::AudioSource* AudioSource = nullptr;
    engine::AudioClip DiceRollingclip, TurnChangeClip;
    std::string CurrentPlayer = "YELLOW";
    int countertotalvaluesblink = 0;
    float timeLeft = 10;
    bool timeiszero = false;
    engine::GameObject* QuickPanel = nullptr;

    // The one message of the pass-and-play match.
    static constexpr const char* kTurnMissed = "6-6-6 Turn Missed";
    static constexpr float kTurnSeconds = 10;

    void SpecificDice(int dicevalue);
    void SetDiceCurrentValueForNext();
    void AutoButtonClick();
    void ArrowsController();
    engine::Routine Rolling();
    engine::Routine ActiveQuickPanel(std::string MessageValue);
    void PinActivateFunction();
    void AA();
    engine::Routine ChangeColorToNext();
    void WhenPinMovedSuccessfulyThenClearAllPins();
    void DiceDatabaseClearence();
    engine::Routine ShowAutoButton();
    // The tap on the die: rolls for the seat in turn while the die takes taps.
    void OnMouseDown();

    // What the tokens ask beyond the operations above.
    void StartChangeColorToNext();
    bool RollRecordEmpty() const;
    bool AnyPinWalking() const;
    static int& counter_of(const std::string& colour);
    // How many colours have four finished tokens.
    static int winners();

    // The four tokens of a seat, numbers 1 to 4 (nulls for an unknown colour).
    std::array<engine::GameObject*, 4> seat_pins(const std::string& colour) const;
    std::vector<Pins*> all_pins() const;
    // Whether the die takes a tap now.
    bool takes_roll() const { return DiceClick && !m_die_blocked; }

    void start() override;
    void update() override;
    void on_tap() override { OnMouseDown(); }
    void inspect(engine::Inspector& in) override;
    // The class-wide fields of Dice, Pins and the seat flags, for scripts.
    static void register_class();

private:
    engine::GameObject* head_of(const std::string& colour) const;
    engine::GameObject* decoration_of(const std::string& colour) const;
    engine::GameObject* panel_of(const std::string& colour) const;
    engine::GameObject* slot_image(int slot) const;
    void show_face(engine::GameObject* holder, int value);
    void show_seat(const std::string& colour);
    void place_for_seat(const std::string& colour);
    void move_timer_to_seat();
    std::string record() const;
    void set_record(const std::string& r);
    void play(const engine::AudioClip& clip);
    void start_roll();
    rules::Seats seats() const;

    // Counts the turns: a pass moves the turn on only while the turn it was started in is still
    // the current one, and a roll or a check started in an earlier turn plays nothing.
    int m_turn = 0;
    // Set by three sixes: the die takes no tap until the pass is over.
    bool m_die_blocked = false;
};

}  // namespace game
