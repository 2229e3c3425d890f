#pragma once
// The "DICE STATISTICS" panel, opened from the profile panel: how often each face came up in the
// player's own rolls, its share against the fair 16.7 %, the chi-square verdict in plain words
// with its p-value, the number of rolls, the longest wait for a six, and a reset, which asks first.
// The counts are those game/match/dice_statistics keeps in the settings store.

#include <array>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class DiceStatistics : public engine::Behaviour {
public:
    engine::GameObject* DiceStatisticsPanel = nullptr;  // the panel's layer, shown while open
    std::array<engine::Text*, 6> FaceCounts{};          // "1234" for each face
    std::array<engine::Text*, 6> FaceShares{};          // "16.9 %"
    std::array<engine::Image*, 6> FaceBars{};           // filled by the share, full at a third
    engine::Text* TotalRolls = nullptr;
    engine::Text* LongestWait = nullptr;
    engine::Text* Verdict = nullptr;
    engine::GameObject* ResetConfirmPanel = nullptr;  // "RESET STATISTICS?", over the panel

    // Shows the panel with the stored counts.
    void DiceStatisticsPanelActive();
    void DiceStatisticsPanelDeActive();
    // The reset's question; its answers: clear the stored counts (and show the empty tally) or
    // keep them.
    void ResetDiceStatisticsAsk();
    void ResetDiceStatistics();
    void ResetDiceStatisticsCancel();
    // Fills the panel's texts and bars from the store.
    void Refresh();

    // The back key closes the question, else the panel, and only that: the profile panel under it
    // stays open. (It runs before the hub's own back key, its object being made first.)
    void update() override;
    // Its step only answers the back key, which comes as an event (and so with a frame).
    bool at_rest() const override { return true; }
    void inspect(engine::Inspector& in) override;
    static const engine::Members<DiceStatistics> members;
};

}  // namespace game
