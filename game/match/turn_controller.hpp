#pragma once
// What a token asks of its mode's turn controller, and the class-wide match fields of one mode.
//
// Each match mode has its own turn controller class (`Dice`, `DiceComputer`, `DiceOnline`) and its
// own token class, each with its own copy of the class-wide match fields. A token never names its
// mode's controller: it finds the controller on its `Roll` object through this interface and
// reaches the mode's class-wide fields through `mode_fields()`.

#include <array>
#include <string>

namespace game {

// References to the class-wide match fields of one mode. The counters are by colour in the order
// YELLOW, RED, GREEN, BLUE; a mode of two seats has no GREEN or BLUE counter (null).
struct MatchFields {
    int& specificvalue;
    bool& DiceClick;
    int& DiceCurrentValue;
    bool& pinkilledExtraturn;  // of the mode's token class
    std::array<int*, 4> counters;

    // The finished-token counter of `colour`, or null when the mode keeps none for it.
    int* counter_of(const std::string& colour) const;
    // How many colours have four finished tokens.
    int winners() const;
    // The per-match fields as a match starts (not `specificvalue`, which a run keeps).
    void reset_for_match() const;
    // Every field as a run starts: no forced value, the die not yet given, nothing counted.
    void reset_for_run() const;
};

class TurnController {
public:
    virtual ~TurnController() = default;

    virtual MatchFields& mode_fields() const = 0;
    // `CurrentPlayer`: the colour whose turn it is.
    virtual const std::string& current_player() const = 0;
    // The turn timer (`timeLeft`), an instance field in one mode and class-wide in the others.
    virtual float& turn_timer() = 0;

    virtual void SetDiceCurrentValueForNext() = 0;
    virtual void ArrowsController() = 0;
    virtual void WhenPinMovedSuccessfulyThenClearAllPins() = 0;
    // Starts the timed routine `ChangeColorToNext`, the pass of the turn.
    virtual void start_pass() = 0;
    // A token of the seat in turn has captured: the seat is owed one roll back, which it may
    // take as soon as the die is given (once per capture, however many victims or reports).
    virtual void on_capture() = 0;
    // A captured token is back in its base: the capturing seat gets the die, and its arrow unless
    // a value of its turn still waits for a lit token; nothing once the seat has taken the roll
    // the capture gave, or the turn has moved on.
    virtual void on_victim_home() = 0;

    // A token of the seat in turn has just reached the finish: the controller's part of it (the
    // extra turn, the die's tap, and whatever else the mode shows).
    virtual void on_token_finished() = 0;
    // Whether a walk that has just ended is the turn's last: nothing pending in the roll record,
    // no other walk and no roll under way.
    virtual bool turn_played_out() const = 0;
};

}  // namespace game
