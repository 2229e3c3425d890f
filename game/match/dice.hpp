#pragma once
// The turn controller of the pass-and-play match: the die on its scene object in "PlayerScene".
// Two to four seats play on one device, in the order of the seats in play; the ten-second turn
// timer with its auto-play rolls for an idle seat or moves its first highlighted token. The roll,
// the roll record and the tokens' activation are those the modes share (DiceBase); this class
// holds the pass-and-play match's own steps: its scene start, its per-frame step, the die tap
// for any seat, the auto-play button and the pass of the turn.

#include <array>
#include <vector>

#include "game/match/dice_base.hpp"

namespace game {

class Dice : public DiceBase {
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

    // The seats besides YELLOW and RED, and the pass-and-play match's own fields.
    engine::GameObject *GreenPin1 = nullptr, *GreenPin2 = nullptr, *GreenPin3 = nullptr, *GreenPin4 = nullptr;
    engine::GameObject *BluePin1 = nullptr, *BluePin2 = nullptr, *BluePin3 = nullptr, *BluePin4 = nullptr;
    engine::GameObject *Greenhead = nullptr, *Bluehead = nullptr;
    engine::GameObject *GreenDice = nullptr, *BlueDice = nullptr;
    engine::GameObject *Greenplayer = nullptr, *Blueplayer = nullptr;
    engine::GameObject* AutoButtonPosition = nullptr;
    bool AutoClick = true;
    float timeLeft = 10;
    bool timeiszero = false;

    // The four seats, in the order of the scene's colours.
    static constexpr match::SeatPlace kSeats[] = {
        {"YELLOW", {-1.42f, -3.5f, 0}, {-200, -557}, {-420, -560}},
        {"GREEN", {-1.42f, 5.5f, 0}, {-200, 557}, {-420, 550}},
        {"RED", {1.4f, 5.5f, 0}, {200, 557}, {420, 550}},
        {"BLUE", {1.42f, -3.5f, 0}, {200, -557}, {420, -560}},
    };

    void AutoButtonClick();
    engine::Routine ChangeColorToNext() override;
    engine::Routine ShowAutoButton();
    void OnMouseDown() override;

    static MatchFields& fields();
    MatchFields& mode_fields() const override { return fields(); }
    float& turn_timer() override { return timeLeft; }
    void on_token_finished() override;
    match::SeatTable seat_table() const override { return kSeats; }
    std::vector<match::SeatFields> seat_fields() override;

    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;
    // The class-wide fields of Dice, Pins and the seat flags, for scripts, with their resets.
    static void register_class(engine::ClassRegistry& classes);

protected:
    const char* component_name() const override { return "Dice"; }
    double message_seconds() const override { return 2; }
    void on_timer_restarted() override;
};

}  // namespace game
