/*
 * Takes one star rating per showing: on_enable clears it, Rate records it, lights the stars and
 * picks the follow-up, and CloseSoon closes the panel.
 */
#include "game/hub/rate_us_stars.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/ui/graphic.hpp"
#include "game/hub/loading_bar_control.hpp"
#include "game/common/match_entry.hpp"

namespace game {

void RateUsStars::on_enable() {
    m_rating = 0;
    light(0);
}

// The index counts from 0, so n = 3 lights entries 0 to 2 and n = 0 lights none.
void RateUsStars::light(int n) {
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->color = static_cast<int>(i) < n ? lit : unlit;
}

void RateUsStars::Rate(int n) {
    if (n < 1 || n > static_cast<int>(Stars.size()) || m_rating != 0) return;  // one rating a showing
    // Set before the routine starts: until the next on_enable, further taps are turned away and no
    // second CloseSoon begins.
    m_rating = n;
    light(n);
    if (n >= 4) {
        if (Hub) Hub->OnClickRateUs();
    } else {
        Toast(engine(), engine::tr(kThanks));
    }
    start_routine(CloseSoon());
}

engine::Routine RateUsStars::CloseSoon() {
    co_await engine::WaitReal{kCloseAfter};
    if (Hub) Hub->RateUsPanelDeActive();
}

const engine::Members<RateUsStars> RateUsStars::members{
    engine::read_only<RateUsStars>("rating", [](const auto& self) { return engine::Value(self.m_rating); }),
    engine::op("Rate", &RateUsStars::Rate),
};

void RateUsStars::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
