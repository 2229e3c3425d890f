#pragma once
// The turn controller of the online match: the die on its scene object in "OnlinePlayer". YELLOW
// is the person, RED the opponent, whose moves the device plays through the operations a person's
// touches reach. Each roll is used at once (the record keeps the turn's first three rolls, and
// three sixes forfeit nothing), a token tap starts the pass of the turn itself, and the pass waits
// 1.5 s of game time. The device acts 1 to 6 s of game time after each restart of its timer.
//
// The die's tumble, the record display and the idle seat's timeout are the pieces every mode shares
// (DiceBase); the seats, the blocker over RED's turn and the device's play those of the two matches
// against the device (TwoSeatDice). This class holds the online match's own steps: its rolls, which
// remember that a roll was asked for (`autodice`), `Rolling` and the pass.

#include "game/match/two_seat.hpp"

namespace game {

// The online match's own class-wide match fields come with TwoSeatFields.
class DiceOnline : public TwoSeatDice, public TwoSeatFields<DiceOnline> {
public:
    bool autodice = false;

    static constexpr double kPassSeconds = 1.5;

    void OnMouseDown() override;
    void OnMouseDownRed() override;
    engine::Routine Rolling() override;
    engine::Routine ChangeColorToNext() override;

    static MatchFields& fields();
    MatchFields& mode_fields() const override { return fields(); }
    float& turn_timer() override { return timeLeft; }
    void on_token_finished() override { DiceClick = true; }

    void start() override;
    void inspect(engine::Inspector& in) override;
    // The class-wide fields of DiceOnline and PinsOnline, for scripts, with their resets.
    static void register_class(engine::ClassRegistry& classes);

protected:
    const char* component_name() const override { return "DiceOnline"; }
    double message_seconds() const override { return 0; }  // the online match shows no message
    std::pair<float, float> reaction_window() const override { return {4.0f, 9.0f}; }
    // Before the turn goes to RED, a token still lit after a roll the person asked for moves.
    void hand_turn_on() override;
    // The capture gives the roll back at once; the device rolls without waiting for the walk home.
    bool victim_home_gives_roll() const override { return false; }
};

}  // namespace game
