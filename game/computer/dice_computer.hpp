#pragma once
// The turn controller of the match against the computer (scene "ComputerPlay"): YELLOW is the
// person, RED the computer. The roll, the roll record and the tokens' activation are those of the
// pass-and-play match (DiceBase), the seats, the blocker and the device's play those of the two
// matches against the device (TwoSeatDice). This class holds the computer match's own steps: its
// class-wide fields, its per-frame step with the computer's reaction of 1.0 to 1.5 s, and its pass
// between the two seats with its 0.8 s wait.

#include "game/match/two_seat.hpp"

namespace engine {
class SettingsStore;
}

namespace game {

// The computer match's own class-wide match fields come with TwoSeatFields.
class DiceComputer : public TwoSeatDice, public TwoSeatFields<DiceComputer> {
public:
    enum class Level { Easy = 0, Hard = 1 };
    static Level level(const engine::SettingsStore& store);

    engine::Routine ChangeColorToNext() override;

    static MatchFields& fields();
    MatchFields& mode_fields() const override { return fields(); }
    float& turn_timer() override { return timeLeft; }
    void on_token_finished() override;

    void start() override;
    void inspect(engine::Inspector& in) override;
    // The class-wide fields of DiceComputer and PinsComputer, for scripts, with their resets.
    static void register_class(engine::ClassRegistry& classes);

protected:
    const char* component_name() const override { return "DiceComputer"; }
    double message_seconds() const override { return 1.5; }
    std::pair<float, float> reaction_window() const override { return {8.5f, 9.0f}; }
    // Easy (the stored "ComputerLevel" 0 or absent) draws among the highlighted tokens; Hard (1)
    // picks by the rule list of game/computer/hard_choice.
    PinBase* device_choice(const std::vector<PinBase*>& lit) override;
    // The pass keeps the seat for a finish too: it tests the finish's flag after its wait.
    bool pass_keeps_seat() const override { return OneExtraTurn || TwoSeatDice::pass_keeps_seat(); }
};

}  // namespace game
