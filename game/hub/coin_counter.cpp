/*
 * Animates a coin number from an old stored balance to a new one. update compares the store with
 * the balance of the last frame: a rise goes to arrive, which notes the starting number and time,
 * and a fall drops any running count. While a count runs, update calls show with the seconds since
 * its start, and show works out the coins, the number and the "+N" from that time, then ends the
 * count itself. start has to run first, since it saves the resting place and alpha that show
 * returns to.
 */
#include "game/hub/coin_counter.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {

// Both curves map 0..1 onto 0..1. This one starts fast and slows down: 0.5 gives 0.75.
float ease_out(float x) { return 1 - (1 - x) * (1 - x); }
// Slow at both ends; the two halves meet at 0.5, where each gives 0.5.
float ease_in_out(float x) { return x < 0.5f ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x); }
// The share of a time span that has passed, 0 before `from` and 1 after its end. `seconds` must be
// above zero.
float progress(double t, double from, double seconds) { return static_cast<float>(std::clamp((t - from) / seconds, 0.0, 1.0)); }

// The middle of an element on the logical screen (y down).
engine::Vec2 middle_of(const engine::GameObject& o) {
    const auto* rt = o.get<engine::RectTransform>();
    return rt ? rt->screen_rect().center() : engine::Vec2{960, 540};
}

// A point of the logical screen as an anchored position in a full-screen element (y up, from its
// middle, in its own units).
engine::Vec2 in_element(const engine::GameObject& element, engine::Vec2 screen) {
    const auto& rt = element.require<engine::RectTransform>();
    const engine::Vec2 c = rt.screen_rect().center();
    // The floor keeps a canvas scale of zero from dividing by zero below.
    const float k = std::max(rt.canvas_scale(), 1e-6f);
    // With the centre at (960, 540) and a scale of 2, the screen point (1160, 440) becomes (100,
    // 50).
    return {(screen.x - c.x) / k, -(screen.y - c.y) / k};
}

constexpr float kPlusRise = 36;  // canvas units the "+N" rises while it shows

}  // namespace

int CoinCounter::stored() const { return engine().has_store() ? engine().store().get_int(keys::Coins) : 0; }

void CoinCounter::start() {
    // Saved before the first show, which overwrites this alpha.
    if (Covers) m_covers_alpha = Covers->color.a;
    if (Plus) m_plus_rest = Plus->object().require<engine::RectTransform>().anchored_position();
    // Both start at the stored balance, so coins owned before the scene began do not count as a
    // reward.
    m_seen = m_shown = stored();
    if (Shown) Shown->text = std::to_string(m_shown);
    // Nothing is counting yet, so this call just puts everything at rest: coins and "+N" hidden,
    // the covered text visible.
    show(1e9);
}

void CoinCounter::update() {
    const int now = stored();
    if (now > m_seen) {
        // A reward during a count goes on from the number on screen. If 100 to 200 has reached 150
        // when 50 more come, the new count runs from 150 to 250 and the text says "+100".
        arrive(m_counting ? m_shown : m_seen, now);
    } else if (now < m_seen) {
        // Cleared before show, which would otherwise work out the number from the abandoned count.
        m_counting = false;
        m_shown = now;
        show(1e9);
    }
    // Set after the comparison, which needs the old value, and before show, which counts towards
    // the new one.
    m_seen = now;
    if (m_counting) show(engine().clock().real_time() - m_started);
}

void CoinCounter::arrive(int from, int to) {
    m_before = from;
    m_counting = true;
    m_started = engine().clock().real_time();
    if (Plus) {
        Plus->text = "+" + std::to_string(to - from);
        Plus->object().set_active(true);
    }
}

void CoinCounter::show(double t) {
    // The coins, one after another, on an arc from the reward to the badge's coin.
    if (Flight) {
        // Both ends are measured anew on every call, so the arc follows a badge or reward that
        // moves.
        const engine::Vec2 from = in_element(*Flight, From ? middle_of(*From) : engine::Vec2{960, 540});
        const engine::Vec2 to = in_element(*Flight, Target ? middle_of(*Target) : middle_of(object()));
        for (std::size_t i = 0; i < Coins.size(); ++i) {
            // Coin 2 flies from 0.12 s to 0.62 s; outside its own window a coin is hidden.
            const double start = static_cast<double>(i) * kStagger;
            const bool flying = m_counting && t >= start && t < start + kFlySeconds;
            // The entries of Coins must not be null; only the vector itself may be empty.
            engine::GameObject& coin = Coins[i]->object();
            coin.set_active(flying);
            if (!flying) continue;
            const float u = ease_in_out(progress(t, start, kFlySeconds));
            // The lift is 0 at both ends and 80 units halfway, which bends the straight path into
            // an arc.
            const float lift = 80 * std::sin(u * 3.14159265f);
            coin.require<engine::RectTransform>().set_anchored_position(
                {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u + lift});
        }
    }
    // The number counts once the first coin is in.
    const float counted = m_counting ? ease_out(progress(t, kFlySeconds, kCountSeconds)) : 1;
    // From 100 to 200 at t = 1.0 the progress is 0.5, eased to 0.75, so 175 shows. Until 0.5 s the
    // number stays at m_before.
    if (m_counting) m_shown = m_before + static_cast<int>(std::lround((m_seen - m_before) * counted));
    if (Shown) Shown->text = std::to_string(m_shown);
    if (Plus) {
        const bool up = m_counting && t < kPlusSeconds;
        Plus->object().set_active(up);
        if (up) {
            const float rise = ease_out(progress(t, 0, 0.4));
            // Opaque until 1.2 s, then fading to nothing at 1.6 s.
            Plus->color.a = 1 - progress(t, kPlusSeconds - 0.4, 0.4);
            // Starts kPlusRise below the resting place and reaches it after 0.4 s.
            Plus->object().require<engine::RectTransform>().set_anchored_position({m_plus_rest.x, m_plus_rest.y - kPlusRise * (1 - rise)});
        }
    }
    // The longest part decides. Up to 18 coins that is the "+N" with 1.6 s; 19 coins need 0.5 + 19
    // * 0.06 = 1.64 s.
    const double done = std::max({kFlySeconds + kStagger * static_cast<double>(Coins.size()), kFlySeconds + kCountSeconds, kPlusSeconds});
    if (m_counting && t >= done) {
        m_counting = false;
        // Ends on the exact balance. The coins and "+N" are already hidden by this same call, as
        // their times have passed.
        m_shown = m_seen;
        if (Shown) Shown->text = std::to_string(m_shown);
    }
    // While it counts, the number lies over the rules' own text, which keeps the new balance.
    if (Covers && Shown) {
        // Comes after the end check, so the last call of a count already swaps the two texts back.
        // Without Covers, Shown is the badge's only number and stays visible.
        Covers->color.a = m_counting ? 0 : m_covers_alpha;
        Shown->object().set_active(m_counting);
    }
}

const engine::Members<CoinCounter> CoinCounter::members{
    engine::read_only<CoinCounter>("shown_balance", [](const auto& self) { return engine::Value(self.m_shown); }),
    engine::read_only<CoinCounter>("counting", [](const auto& self) { return engine::Value(self.m_counting); }),
};

void CoinCounter::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
