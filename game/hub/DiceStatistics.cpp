/*
 * Shows the stored dice tally on a panel and lets the player clear it. Refresh turns one read of
 * the store into counts, shares, bars, total, wait and verdict; opening the panel and resetting
 * the tally both go through it, so no figures are kept here between calls. The reset is asked in a
 * second panel, which confirming, cancelling or closing the main panel puts away. update maps the
 * back key to these same methods.
 */
#include "game/hub/DiceStatistics.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/graphic.hpp"
#include "game/match/dice_statistics.hpp"

namespace game {

namespace {

// A bar is full at a share of one in three, twice the fair share, so the fair share fills half.
constexpr double kFullBarShare = 1.0 / 3;

std::string percent(double share) {
    // snprintf cuts the text to fit the buffer and always ends it; a share of 3 / 18 gives "16.7
    // %".
    char out[32];
    std::snprintf(out, sizeof out, "%.1f %%", share * 100);
    return out;
}

void set(engine::Text* t, const std::string& value) {
    if (t) t->text = value;
}

}  // namespace

void DiceStatistics::DiceStatisticsPanelActive() {
    Refresh();
    if (DiceStatisticsPanel) DiceStatisticsPanel->set_active(true);
}

void DiceStatistics::DiceStatisticsPanelDeActive() {
    // The question goes first: left active, it would stand open again the next time the panel is
    // shown.
    ResetDiceStatisticsCancel();
    if (DiceStatisticsPanel) DiceStatisticsPanel->set_active(false);
}

void DiceStatistics::ResetDiceStatisticsAsk() {
    if (ResetConfirmPanel) ResetConfirmPanel->set_active(true);
}

void DiceStatistics::ResetDiceStatistics() {
    dice::reset(engine().store());
    // Must follow the reset, because Refresh reads the figures back from the store.
    Refresh();
    ResetDiceStatisticsCancel();
}

void DiceStatistics::ResetDiceStatisticsCancel() {
    if (ResetConfirmPanel) ResetConfirmPanel->set_active(false);
}

void DiceStatistics::Refresh() {
    const dice::Tally t = dice::read(engine().store());
    const std::int64_t total = t.total();
    for (std::size_t face = 0; face < 6; ++face) {
        // An empty tally must not divide by zero: its share is 0, which empties the bars, while
        // the share texts show "-".
        const double share = total > 0 ? static_cast<double>(t.faces[face]) / static_cast<double>(total) : 0;
        set(FaceCounts[face], std::to_string(t.faces[face]));
        set(FaceShares[face], total > 0 ? percent(share) : "-");
        // 5 of 20 rolls is a share of 0.25 and fills 0.75 of the bar; 10 of 20 would give 1.5 and
        // is held at 1.
        if (FaceBars[face]) FaceBars[face]->fill_amount = static_cast<float>(std::min(1.0, share / kFullBarShare));
    }
    set(TotalRolls, "Total rolls: " + std::to_string(total));
    const std::int64_t wait = t.longest_wait_so_far();
    set(LongestWait, "Longest wait for a six: " + std::to_string(wait) + (wait == 1 ? " roll" : " rolls"));
    set(Verdict, dice::judge(t).words);
}

void DiceStatistics::update() {
    if (!DiceStatisticsPanel || !DiceStatisticsPanel->active_self() || !engine().input().back_pressed()) return;
    // One press closes one layer: the question if it is up, otherwise the panel.
    if (ResetConfirmPanel && ResetConfirmPanel->active_self())
        ResetDiceStatisticsCancel();
    else
        DiceStatisticsPanelDeActive();
    engine().input().take_back();  // the profile under it stays open
}

void DiceStatistics::inspect(engine::Inspector& in) {
    in.field("DiceStatisticsPanel", DiceStatisticsPanel);
    in.field("ResetConfirmPanel", ResetConfirmPanel);
    in.op("DiceStatisticsPanelActive", [this] { DiceStatisticsPanelActive(); });
    in.op("DiceStatisticsPanelDeActive", [this] { DiceStatisticsPanelDeActive(); });
    in.op("ResetDiceStatisticsAsk", [this] { ResetDiceStatisticsAsk(); });
    in.op("ResetDiceStatistics", [this] { ResetDiceStatistics(); });
    in.op("ResetDiceStatisticsCancel", [this] { ResetDiceStatisticsCancel(); });
    in.op("Refresh", [this] { Refresh(); });
}

}  // namespace game
