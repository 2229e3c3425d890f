#pragma once
// How an end panel (`WinningPanel`, `LosePanel`) comes on: the board behind it dims, the panel's
// contents grow into place, confetti falls over a win, and the balance line fills in: after a win
// the stored balance before the prize and, counting up beside it, the balance after it; after a
// loss the balance as it stands and the entry fee the match cost, which the loss keeps. It counts real time, since the two-seat matches freeze game time
// the moment their panel shows, and it changes nothing the match times: the panel is shown (and
// takes every tap) by the match's own routines, from its first frame on.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class EndPanelLook : public engine::Behaviour {
public:
    engine::Image* Dim = nullptr;  // over the whole screen behind the contents
    engine::ParticleSystem* Confetti = nullptr;
    engine::Text* BalanceBefore = nullptr;  // a win's balance before the prize; none on a lose panel
    engine::Text* BalanceAfter = nullptr;   // the balance now, counted up from the one before after a win
    int Prize = 0;                          // what the win paid; 0 on a lose panel
    engine::Text* FeeText = nullptr;        // a lose panel's: the entry fee lost, or that there was none
    engine::Color FeeColour{}, NoFeeColour{};

    static constexpr float kDimAlpha = 0.74f;
    static constexpr double kGrowSeconds = 0.35, kCountDelay = 0.15, kCountSeconds = 1.0;
    static constexpr float kStartScale = 0.6f;

    // The balance the line shows once it has counted: what is stored now.
    int balance_after() const { return m_after; }
    int balance_before() const { return m_after - Prize; }
    // Done growing and counting: nothing on the panel moves any more but the last confetti.
    bool settled() const { return m_settled; }

    void on_enable() override;
    void update() override;
    void inspect(engine::Inspector& in) override;

private:
    void show(double t);

    struct Rest {
        engine::GameObject* element;
        engine::Vec2 position;
    };
    std::vector<Rest> m_rest;  // the contents' places when fully grown, taken on the first showing
    double m_shown_at = 0;
    int m_after = 0;
    bool m_settled = false;
};

}  // namespace game
