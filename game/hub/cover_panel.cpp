/*
 * Fills a ring over a set time and picks a tip each time the panel is enabled. on_enable notes the
 * start time that update measures from; update only moves the ring and does nothing when the time
 * is up.
 */
#include "game/hub/cover_panel.hpp"

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "engine/core/i18n.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

// N_ only marks the texts for translation; on_enable looks them up when it shows one.
std::vector<std::string> CoverPanel::DefaultTips() {
    return {
        N_("A six brings a token out of its base and gives you another roll."),
        N_("Three sixes in a row and the turn is lost."),
        N_("Land on an opponent's token to send it back to its base, and roll again."),
        N_("Tokens on the star squares are safe: nobody can capture them there."),
        N_("The first colour to bring all four tokens home wins the game."),
        N_("Every token runs 57 squares: once round the board, then up its home column."),
    };
}

void CoverPanel::on_enable() {
    m_shown_at = engine().clock().real_time();
    if (Progress) Progress->fill_amount = 0;
    if (Tip && !Tips.empty()) {
        // The counter is shared by all cover panels, whose lists may differ in length, so it is
        // wrapped before use: 5 in a list of four takes tip 1.
        Tip->show(engine::msg(Tips[s_next_tip % Tips.size()].c_str()));
        s_next_tip = (s_next_tip + 1) % Tips.size();
    }
}

void CoverPanel::update() {
    // A duration of zero or less cannot be divided by; the ring then stays empty, as on_enable
    // left it.
    if (!Progress || seconds <= 0) return;
    double t = (engine().clock().real_time() - m_shown_at) / seconds;
    Progress->fill_amount = static_cast<float>(std::clamp(t, 0.0, 1.0));
}

const engine::Members<CoverPanel> CoverPanel::members{
    engine::field("seconds", &CoverPanel::seconds),
    engine::read_only<CoverPanel>("tip", [](const auto& self) { return engine::Value(self.Tip ? self.Tip->text : std::string()); }),
};

void CoverPanel::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
