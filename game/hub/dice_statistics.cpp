/*
 * Shows the stored dice tally in the player's language and handles its reset. Refresh reads the
 * tally once and writes every text and bar from that one reading, so the figures agree with each
 * other. Opening refreshes before the panel appears, and a reset refreshes after the store is
 * cleared. The confirm question is a layer of its own, closed by either answer and along with the
 * panel. update gives the back key to whichever layer is on top.
 */
#include "game/hub/dice_statistics.hpp"

#include <cstdio>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/dice_tally.hpp"

namespace game {

namespace {

// A bar is full at a share of one in three, twice the fair share, so the fair share fills half.
constexpr double kFullBarShare = 1.0 / 3;

std::string percent(double share) { return engine::i18n::percent(share, 1); }

// The verdict in the player's language, its p-value with three significant digits.
std::string verdict(const dice::Verdict& v, std::int64_t total) {
    char p[32];
    // 0.04567 becomes "0.0457", and a very small value takes the exponent form, as 0.00001234
    // gives "1.23e-05".
    std::snprintf(p, sizeof p, "%.3g", v.p_value);
    std::string shown = p;
    // A value printed without a point, such as "1", is left as it is.
    if (std::size_t dot = shown.find('.'); dot != std::string::npos) shown.replace(dot, 1, engine::i18n::current().decimal_mark);
    shown = engine::i18n::digits(shown);
    switch (v.judgement) {
        case dice::Judgement::TooFewRolls: {
            // The count goes to trn as a number, to pick the plural form, and to format as
            // finished text. The two English forms are the same, but other languages may need
            // different ones.
            const std::int64_t more = dice::kFewestRollsToJudge - total;
            return engine::format(engine::trn("Too few rolls to judge yet: {n} more needed",
                                              "Too few rolls to judge yet: {n} more needed", more),
                                  {{"n", engine::i18n::integer(more)}});
        }
        case dice::Judgement::NotFair: return engine::format(engine::tr("Not consistent with a fair die (p = {p})"), {{"p", shown}});
        case dice::Judgement::Fair: return engine::format(engine::tr("Consistent with a fair die (p = {p})"), {{"p", shown}});
    }
    // Reached only if the judgement is none of the cases above. The switch has no default, so a
    // compiler can warn when a new judgement is added without a text.
    return v.words;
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
    // Also withdraws an open question, which would otherwise be up again at the next opening.
    ResetDiceStatisticsCancel();
    if (DiceStatisticsPanel) DiceStatisticsPanel->set_active(false);
}

void DiceStatistics::ResetDiceStatisticsAsk() {
    if (ResetConfirmPanel) ResetConfirmPanel->set_active(true);
}

void DiceStatistics::ResetDiceStatistics() {
    // The store is cleared first, since Refresh reads from it; the question closes last, over
    // figures that are already empty.
    dice::reset(engine().store());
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
        // With no rolls the share is 0 instead of a division by zero. The bars are then empty, and
        // the texts show "-" so that no rolls cannot be taken for a measured 0 %.
        const double share = total > 0 ? static_cast<double>(t.faces[face]) / static_cast<double>(total) : 0;
        set(FaceCounts[face], engine::i18n::integer(t.faces[face]));
        set(FaceShares[face], total > 0 ? percent(share) : "-");
        // 30 of 120 rolls is a share of 0.25 and fills 0.75 of the bar; shares above one third are
        // held at a full bar.
        if (FaceBars[face]) FaceBars[face]->fill_amount = static_cast<float>(std::min(1.0, share / kFullBarShare));
    }
    set(TotalRolls, engine::format(engine::tr("Total rolls: {n}"), {{"n", engine::i18n::integer(total)}}));
    // Used twice below: as a number to choose between "roll" and "rolls", and as formatted text
    // for {n}.
    const std::int64_t wait = t.longest_wait_so_far();
    set(LongestWait, engine::format(engine::trn("Longest wait for a six: {n} roll", "Longest wait for a six: {n} rolls", wait),
                                    {{"n", engine::i18n::integer(wait)}}));
    set(Verdict, verdict(dice::judge(t), total));
}

void DiceStatistics::update() {
    // While the panel is closed the key is left untouched for others to answer.
    if (!DiceStatisticsPanel || !DiceStatisticsPanel->active_self() || !engine().input().back_pressed()) return;
    // With the question up, the first press closes only the question and a second one the panel.
    if (ResetConfirmPanel && ResetConfirmPanel->active_self())
        ResetDiceStatisticsCancel();
    else
        DiceStatisticsPanelDeActive();
    engine().input().take_back();  // the profile under it stays open
}

// The strings are the names under which the inspector offers these fields and operations, so
// renaming a method does not have to change them.
const engine::Members<DiceStatistics> DiceStatistics::members{
    engine::field("DiceStatisticsPanel", &DiceStatistics::DiceStatisticsPanel),
    engine::field("ResetConfirmPanel", &DiceStatistics::ResetConfirmPanel),
    engine::op("DiceStatisticsPanelActive", &DiceStatistics::DiceStatisticsPanelActive),
    engine::op("DiceStatisticsPanelDeActive", &DiceStatistics::DiceStatisticsPanelDeActive),
    engine::op("ResetDiceStatisticsAsk", &DiceStatistics::ResetDiceStatisticsAsk),
    engine::op("ResetDiceStatistics", &DiceStatistics::ResetDiceStatistics),
    engine::op("ResetDiceStatisticsCancel", &DiceStatistics::ResetDiceStatisticsCancel),
    engine::op("Refresh", &DiceStatistics::Refresh),
};

void DiceStatistics::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
