#pragma once
// What the turn controllers of the match modes share: the die on its scene object, its roll with
// the tumble, the roll record "DatabaseforDice" with its display, the activation of the tokens that
// may move, the message panel, the turn timer's display and the idle seat's timeout, and the steps
// of handing the turn to a seat. Each mode's controller (`Dice`, `DiceComputer`, `DiceOnline`)
// derives from it and keeps its own steps: its per-frame step, its die tap and its pass of the turn
// (`ChangeColorToNext`), and its own class-wide fields (reached here through `mode_fields()`).
//
// Sections of dice_base.cpp: scene start and wiring, the roll, the tokens' activation, the roll
// record, handing the turn on, the timer and the idle seat, displays, inspection.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/reflect.hpp"
#include "engine/gfx/resources.hpp"
#include "game/match/match_rules.hpp"
#include "game/match/seats.hpp"
#include "game/match/turn_controller.hpp"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class PinBase;

class DiceBase : public engine::Behaviour, public TurnController {
public:
    // Scene references and state every mode's controller has; a mode adds the fields of its
    // other seats and its own.
    bool OneExtraTurn = false;
    engine::GameObject* QuickPanel = nullptr;
    engine::GameObject *YellowPin1 = nullptr, *YellowPin2 = nullptr, *YellowPin3 = nullptr, *YellowPin4 = nullptr;
    engine::GameObject *RedPin1 = nullptr, *RedPin2 = nullptr, *RedPin3 = nullptr, *RedPin4 = nullptr;
    engine::GameObject *Yellowhead = nullptr, *Redhead = nullptr;
    engine::GameObject *RealDice = nullptr, *YellowDice = nullptr, *RedDice = nullptr;
    engine::GameObject *Yellowplayer = nullptr, *Redplayer = nullptr;
    engine::ParticleSystem* particlesfor6 = nullptr;
    engine::GameObject* DatabaseImage = nullptr;
    engine::GameObject *DiceImage1 = nullptr, *DiceImage2 = nullptr, *DiceImage3 = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::Sprite> Array;  // die faces by value; entries 1 to 6 are used
    engine::Image* TimerImage = nullptr;
    engine::AudioSource* AudioSource = nullptr;
    engine::AudioClip DiceRollingclip, TurnChangeClip;
    std::string CurrentPlayer = "YELLOW";
    int countertotalvaluesblink = 0;

    static constexpr float kTurnSeconds = 10;
    static constexpr double kQuickMoveSeconds = 0.4;
    static constexpr const char* kTurnMissed = N_("6-6-6 Turn Missed");

    // [SECTION] Operations the modes that keep a roll record share.
    void SpecificDice(int dicevalue);
    void SetDiceCurrentValueForNext() override;
    void ArrowsController() override;
    // The roll: the tumble, the value, the record; three sixes miss the turn.
    virtual engine::Routine Rolling();
    engine::Routine ActiveQuickPanel(std::string MessageValue);
    void PinActivateFunction();
    void AA();
    void WhenPinMovedSuccessfulyThenClearAllPins() override;
    void DiceDatabaseClearence();
    virtual engine::Routine ChangeColorToNext() = 0;
    // The tap on the die, as the mode takes it.
    virtual void OnMouseDown() = 0;

    // [SECTION] What the tokens ask (TurnController).
    const std::string& current_player() const override { return CurrentPlayer; }
    void start_pass() override { start_routine(ChangeColorToNext()); }
    bool turn_played_out() const override;
    void on_capture() override { m_capture_roll_owed = true; }
    void on_victim_home() override;
    // The roll a capture gave the seat in turn is still to be taken.
    bool capture_roll_owed() const { return m_capture_roll_owed; }

    // [SECTION] Helpers for the modes, their scenes and tests.
    // Whether a tap on the die would roll now.
    bool takes_roll() const;
    // A die value of the turn waits in the record and a token of the seat in turn is lit for it:
    // it is played first, by a tap on the token or by the seat's timeout, and the die waits.
    bool value_waiting() const;
    // The tokens of `colour` (none for a colour the mode has no seat for), and of every seat.
    std::vector<PinBase*> seat_tokens(const std::string& colour) const;
    std::vector<PinBase*> all_tokens() const;
    bool any_token_walking() const;
    bool any_token_walking_home() const;
    bool record_empty() const;
    // The mode's seats and the controller's fields for each.
    virtual match::SeatTable seat_table() const = 0;
    // The state of the turn on a few lines, for a report of a match that stands still: the seat in
    // turn, the die and its flags, the record, the timer, the passes and the roll under way, the
    // arrows shown, the routines running, and every token's place and flags.
    std::string describe_turn();
    virtual std::vector<match::SeatFields> seat_fields() = 0;

    void on_tap() override { OnMouseDown(); }

protected:
    // [SECTION] Pieces of the modes' own steps.
    // The scene-start steps every mode shares, in their order; checks the wiring first.
    void start_match();
    // The name the wiring check reports the component by.
    virtual const char* component_name() const = 0;
    // How long the message panel stays, in real seconds.
    virtual double message_seconds() const = 0;

    // The die's tumble and roll sound, then `Rolling`.
    void start_roll();
    // Rolling's first and last steps around its half second: the die tumbles, then rests.
    void begin_tumble();
    void end_tumble();
    // A die value: `specificvalue` when set, else a uniform draw from 1 to 6, counted in the dice
    // statistics when the seat in turn is the player's; the die shows it.
    int draw_value();
    // Whether the seat in turn is played by a person on this device (every seat of the
    // pass-and-play match): its draws are counted in the dice statistics, and quick moves play
    // its only movable token.
    virtual bool persons_turn() const { return true; }
    // Writes `value` into the record's leftmost empty slot and shows it there; a full record is
    // left as it is.
    rules::RecordAdd record_roll(int value);

    // The seat flags of the mode's seats (a two-seat mode reads only YELLOW and RED).
    rules::Seats seats_in_play() const;

    // When the pass looks at a finish's extra turn: as it starts, or once it has waited.
    enum class FinishKeeps { AtOnce, AfterWait };
    // The pass of the turn of the modes that play the record by taps: the record cleared, `wait`
    // seconds of real time, then the seat keeps the turn for a finish or a capture, or the turn
    // goes on (`hand_turn_on`). A pass that finds the turn moved on or rolled in meanwhile leaves
    // it to what came since.
    engine::Routine pass_turn(double wait, FinishKeeps finish);
    // A token of the seat finished (`OneExtraTurn`): the seat keeps the turn and rolls again; the
    // flag stays until that roll, so a second pass started meanwhile keeps the seat too.
    bool keep_turn_after_finish();
    // The turn goes to the next seat in play; nothing when the seat in turn is not in play.
    virtual void hand_turn_on();
    // Hands the turn to `next`: its tokens drawn on top, the die rollable, the timer restarted, the
    // die and record display in its place, the turn-change sound, its arrow and decoration, the
    // record cleared. The new seat's turn starts with nothing pending or highlighted.
    void hand_turn_to(const std::string& next);
    void show_seat(const std::string& colour);
    // A pass found the capture flag set: it is cleared, and while the capture's roll is still
    // owed the seat keeps the turn (true). With nothing left to play the seat gets the die, and
    // its arrow unless a captured token is still walking home (the walk back's end shows it). The
    // die is given here, not only by the walk back's end: a capture whose pass was taken by a
    // finish's extra turn leaves the flag for a later pass, long after the captured token came
    // home. A roll the seat has taken already spent the flag (false): the turn goes on as it would.
    bool keep_turn_after_capture();

    // The turn timer's display and countdown: at a restart (exactly 10) it moves to the seat's
    // panel and `on_timer_restarted` runs; then it counts down by the frame's game time.
    void count_down_turn_timer();
    virtual void on_timer_restarted() {}
    // The seat in turn may roll: its arrow shows, or it holds the die with nothing left to play
    // (a six that took a token out was its last value). Never while a captured token walks home
    // in a mode whose return gives the seat the roll.
    bool seat_may_roll() const;
    // A captured token's return home gives the capturing seat its roll (`on_victim_home`); the
    // online match gives it with the capture itself.
    virtual bool victim_home_gives_roll() const { return true; }
    // The pass under way will keep the seat in turn: the roll its arrow invites meanwhile is
    // taken (the pass then leaves the turn to that roll). Pass-and-play keeps it for a capture
    // whose roll is owed; the computer match also for a finish.
    virtual bool pass_keeps_seat() const;
    // The timeout of an idle seat: its first highlighted token is moved, or its die is rolled.
    void act_for_idle_seat();
    PinBase* first_highlighted() const;
    std::vector<PinBase*> highlighted() const;

    engine::GameObject* head_of(const std::string& colour) const;
    engine::GameObject* panel_of(const std::string& colour) const;
    std::string record() const;
    void set_record(const std::string& r);
    void play(const engine::AudioClip& clip);
    void inspect_shared(engine::Inspector& in);

    // Counts the turns: a pass moves the turn on only while the turn it was started in is still the
    // current one, and a roll started in an earlier turn plays nothing.
    int m_turn = 0;
    // Counts the rolls: a check `AA` scheduled before a later roll has nothing left to check, and
    // a pass that finds the seat rolled during its wait leaves the turn to that roll.
    int m_rolls = 0;
    // The roll a capture gave is still to be taken. A roll takes what gave the seat the die: the
    // six before it, else a finish's extra turn, else a capture.
    bool m_capture_roll_owed = false;
    bool m_six_rolled = false;
    // Counts the activations and passes: a quick move offered before a later one has nothing to play.
    int m_activations = 0;
    bool m_rolling = false;
    // The die's turn at rest, as the scene set it (upright on the screen); a tumble ends there.
    float m_rest_turn = 0;
    // Passes waiting out their pause: the die takes no tap meanwhile.
    int m_passing = 0;

    // After the tokens of the pending value were lit (`countertotalvaluesblink` of them): with
    // quick moves switched on, in a person's turn, a lone movable token moves by itself after
    // 0.4 s of game time, through its own tap.
    void offer_quick_move();
    // Lights the tokens of the seat in turn that may move by `DiceCurrentValue` (a marker of an
    // older value goes out first) and counts them into `countertotalvaluesblink`.
    int light_movable_tokens();

private:
    engine::GameObject* slot_image(int slot) const;
    void show_face(engine::GameObject* holder, int value);
    void check_wiring();
    // The mode's seat fields, collected on first use.
    const std::vector<match::SeatFields>& seats() const;
    mutable std::vector<match::SeatFields> m_seats;
};

// Registers the seat flags the match reads, so that scripts can choose the seats.
void register_seat_flags(engine::ClassRegistry& classes);

// Registers in `classes`, for scripts and with their resets, the class-wide match fields of one mode: those of
// its controller class `D` under `dice_name` (GREEN's and BLUE's counters where the mode has them,
// the turn timer where the mode keeps it class-wide), the capture flag of its token class `P`
// under `pin_name`, and the seat flags.
template <class D, class P>
void register_mode_classes(engine::ClassRegistry& classes, const char* dice_name, const char* pin_name) {
    constexpr bool four_seats = requires { D::Bluepincounter; };
    constexpr bool class_wide_timer = std::is_same_v<decltype(&D::timeLeft), float*>;
    classes.add(
        dice_name,
        [](engine::Inspector& in) {
            in.field("specificvalue", D::specificvalue);
            in.field("DiceClick", D::DiceClick);
            in.field("Redpincounter", D::Redpincounter);
            if constexpr (four_seats) {
                in.field("Bluepincounter", D::Bluepincounter);
                in.field("Greenpincounter", D::Greenpincounter);
            }
            in.field("Yellowpincounter", D::Yellowpincounter);
            in.field("DiceCurrentValue", D::DiceCurrentValue);
            if constexpr (class_wide_timer) in.field("timeLeft", D::timeLeft);
        },
        [] {
            D::fields().reset_for_run();
            if constexpr (class_wide_timer) D::timeLeft = DiceBase::kTurnSeconds;
        });
    classes.add(
        pin_name, [](engine::Inspector& in) { in.field("pinkilledExtraturn", P::pinkilledExtraturn); },
        [] { P::pinkilledExtraturn = false; });
    register_seat_flags(classes);
}

}  // namespace game
