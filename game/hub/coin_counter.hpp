#pragma once
// A coin badge that shows a reward arrive: when the stored balance ("Coins") grows, coins fly from
// where the reward came from to the badge, a "+N" rises beside it, and its number counts up from
// the old balance to the new one, as the win panel's balance line does. A balance that falls (a
// fee) shows at once.
//
// The badge's number is `Shown`. Where the badge carries a coin text that the game's rules write
// (`Covers`: the hub's texts, which `setcointext` and a paid video set to the new balance at
// once), that text keeps its value and is drawn as before; only while the count runs is it hidden
// under `Shown`. Everything counts real time, so a reward shows while the game's time stands still.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CoinCounter : public engine::Behaviour {
public:
    engine::Text* Shown = nullptr;
    engine::Text* Covers = nullptr;
    engine::GameObject* Target = nullptr;  // where the coins land: the badge's coin
    engine::GameObject* From = nullptr;    // where they start; the screen's middle without one
    engine::GameObject* Flight = nullptr;  // a full-screen element that holds the flying coins
    std::vector<engine::Image*> Coins;     // the flying coins, children of Flight
    engine::Text* Plus = nullptr;          // "+N", under the badge

    static constexpr double kFlySeconds = 0.5, kStagger = 0.06, kCountSeconds = 1.0, kPlusSeconds = 1.6;

    // The balance the number shows now, and whether a reward is still arriving.
    int shown_balance() const { return m_shown; }
    bool counting() const { return m_counting; }

    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<CoinCounter> members;

private:
    int stored() const;
    void arrive(int from, int to);
    void show(double t);

    int m_seen = 0;    // the stored balance last frame
    int m_before = 0;  // the count runs from here to m_seen
    int m_shown = 0;
    bool m_counting = false;
    double m_started = 0;
    float m_covers_alpha = 1;
    engine::Vec2 m_plus_rest{};
};

}  // namespace game
