#pragma once
// What the two matches against the device share (the computer match and the online match): the
// seats YELLOW for the person and RED for the device, the input blocker over the device's turn,
// the device's reaction threshold and its play through the operations a person's touches reach,
// and, for the tokens, the end panels that freeze the match (the person's win pays the mode's
// prize, the device's win shows the lose panel).

#include <utility>
#include <vector>

#include "game/match/dice_base.hpp"
#include "game/match/pin_base.hpp"

namespace game {

// The class-wide match fields of a two-seat mode, as its controller class names them
// (`DiceComputer::DiceClick`, `DiceOnline::timeLeft`): each mode's controller derives from
// TwoSeatFields of itself, so each mode has its own copy. Reset when a match starts, but
// `specificvalue`.
template <class Mode>
struct TwoSeatFields {
    static inline int specificvalue = 0;
    static inline bool DiceClick = false;
    static inline int Redpincounter = 0;
    static inline int Yellowpincounter = 0;
    static inline int DiceCurrentValue = 0;
    static inline float timeLeft = 10;
};

class TwoSeatDice : public DiceBase {
public:
    // The seats of both modes: the die and record display by YELLOW's corner and by RED's.
    static constexpr match::SeatPlace kSeats[] = {
        {"YELLOW", {-1.48f, -3.5f, 0}, {-200, -557}, {0, 0}},
        {"RED", {1.4f, 5.5f, 0}, {200, 557}, {0, 0}},
    };

    // The input blocker: active for the whole of RED's turn.
    engine::GameObject* DontClickPanel = nullptr;
    // The device's reaction threshold, compared with the turn timer; drawn anew each time RED's
    // timer restarts.
    float temp_red_timer_for_run = 0;

    // The device's roll: it tests no seat; only the per-frame step calls it, in RED's turn.
    virtual void OnMouseDownRed();
    // The die tapped: only YELLOW's turn takes it.
    void OnMouseDown() override;

    match::SeatTable seat_table() const override { return kSeats; }
    std::vector<match::SeatFields> seat_fields() override;

    // The per-frame step: the person's timeout in YELLOW's turn, the device's play in RED's once
    // its threshold has passed.
    void update() override;

protected:
    // The scene-start steps of both modes (the blocker off: YELLOW begins).
    void start_two_seats();
    // The range the device's reaction threshold is drawn from, in seconds left on the timer.
    virtual std::pair<float, float> reaction_window() const = 0;
    void on_timer_restarted() override;
    // Only YELLOW is the person's; RED is the device's.
    bool persons_turn() const override { return CurrentPlayer == rules::YELLOW; }
    // The device's move when its threshold has passed: a token chosen by `device_choice` among
    // the highlighted ones, else a roll while its seat may roll.
    void device_plays();
    // The device's token among the highlighted ones (not empty): by default one drawn uniformly.
    virtual PinBase* device_choice(const std::vector<PinBase*>& lit);
    // The pass to the other seat, with the blocker over RED's turn.
    void hand_turn_to_other();
    // Both seats must be in play for the turn to pass at all.
    bool both_seats_play() const;
    void hand_turn_on() override;
    void inspect_two_seats(engine::Inspector& in);
};

class TwoSeatPin : public PinBase {
public:
    engine::GameObject* LosePanel = nullptr;  // shown when the device wins

    void WinningPanelActive();
    void LosePanelActive();
    // The end panels: 3 s of game time pass, the panel shows and game time stops.
    engine::Routine WinningPanelLoaded();
    engine::Routine LosePanelLoaded();

    void start() override;
    void inspect(engine::Inspector& in) override;

protected:
    // What the person's win pays.
    virtual int win_coins() const = 0;
    // YELLOW's fourth finish wins; otherwise RED's fourth loses.
    void on_finish(int counter) override;

private:
    engine::Routine show_end_panel(engine::GameObject* panel);
};

}  // namespace game
