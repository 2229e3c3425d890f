#pragma once
// The look of the cover panel (`backgroundforinterstital`) while it stands over a transition: a
// ring that fills over the cover's 3 seconds, so the screen never looks frozen, and one short tip
// about the rules, a different one each time the cover shows. It counts real time, so it moves on
// in a paused match too; when the panel goes is up to the routines that show it.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CoverPanel : public engine::Behaviour {
public:
    engine::Image* Progress = nullptr;  // radial fill, 0 to 1 over `seconds`
    engine::Text* Tip = nullptr;
    std::vector<std::string> Tips = DefaultTips();
    float seconds = 3;

    static std::vector<std::string> DefaultTips();

    void on_enable() override;
    void update() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<CoverPanel> members;

private:
    // Which tip the next showing takes: the tips go round across showings and scenes.
    static inline std::size_t s_next_tip = 0;
    double m_shown_at = 0;
};

}  // namespace game
