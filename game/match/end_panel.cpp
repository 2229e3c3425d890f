/*
 * Drives an end panel's entrance from real time passed since it was enabled, so it still runs
 * while game time is frozen. Enabling records where the contents rest, reads the stored balance
 * and draws the first frame. Later frames recompute size, dimming and the counting balance from
 * the elapsed time, until both growth and count are done.
 */
#include "game/match/end_panel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/match_entry.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {
// Overshoots a little and settles: 0 at 0, 1 at 1.
float ease_out_back(float x) {
    // The cubic and square terms cancel at 0 and vanish at 1. In between the curve passes 1: at x
    // = 0.5 it gives about 1.09.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    float u = x - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
float ease_out(float x) { return 1 - (1 - x) * (1 - x); }
float progress(double t, double from, double seconds) { return static_cast<float>(std::clamp((t - from) / seconds, 0.0, 1.0)); }
}  // namespace

void EndPanelLook::on_enable() {
    // Places are taken once, before the first shrink. Read again on a later showing, they could be
    // the scaled positions of an unfinished entrance. Confetti is left out, so it is never scaled.
    if (m_rest.empty()) {
        for (std::size_t i = 0; i < object().child_count(); ++i) {
            engine::GameObject* child = object().child(i);
            auto* rt = child->get<engine::RectTransform>();
            if (rt && !(Confetti && &Confetti->object() == child)) m_rest.push_back({child, rt->anchored_position()});
        }
    }
    // The prize must already be in the store here, because the earlier balance is found by
    // subtraction: 500 stored with a prize of 200 counts from 300.
    m_after = engine().has_store() ? engine().store().get_int(keys::Coins) : 0;
    if (BalanceBefore) BalanceBefore->text = std::to_string(balance_before());
    if (FeeText) {
        const bool paid = EntryFee::paid > 0;
        FeeText->show(paid ? engine::msg("-{fee} ENTRY FEE").arg("fee", std::to_string(EntryFee::paid))
                            : engine::msg("NO ENTRY FEE"));
        FeeText->color = paid ? FeeColour : NoFeeColour;
    }
    m_shown_at = engine().clock().real_time();
    m_settled = false;
    // Draws the small starting state at once, so the contents don't wait at full size for the
    // first update.
    show(0);
    if (Confetti) Confetti->play();
}

void EndPanelLook::update() {
    if (!m_settled) show(engine().clock().real_time() - m_shown_at);
}

void EndPanelLook::show(double t) {
    const float grown = progress(t, 0, kGrowSeconds);
    const float scale = kStartScale + (1 - kStartScale) * ease_out_back(grown);
    for (const Rest& r : m_rest) {
        // Position shrinks with size, so the gaps between elements keep their proportions while
        // they grow.
        r.element->require<engine::RectTransform>().set_anchored_position(r.position * scale);
        r.element->transform().set_local_scale({scale, scale, 1});
    }
    if (Dim) Dim->color.a = kDimAlpha * ease_out(grown);

    // Counting runs from 0.5 s to 1.5 s. With a prize of 100, at 1.0 s the eased progress is 0.75
    // and 75 has been added. Without a prize the count is complete from the start, so the panel
    // settles after 0.35 s.
    const float counted = Prize > 0 ? ease_out(progress(t, kGrowSeconds + kCountDelay, kCountSeconds)) : 1;
    if (BalanceAfter) BalanceAfter->text = std::to_string(balance_before() + static_cast<int>(std::lround(Prize * counted)));
    m_settled = grown >= 1 && counted >= 1;
}

void EndPanelLook::inspect(engine::Inspector& in) {
    in.field("Prize", Prize);
    in.read_only("balance_before", [this] { return engine::Value(balance_before()); });
    in.read_only("balance_after", [this] { return engine::Value(balance_after()); });
    in.read_only("settled", [this] { return engine::Value(m_settled); });
}

}  // namespace game
