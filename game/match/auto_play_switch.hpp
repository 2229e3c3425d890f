#pragma once
// The one auto-play control of the pass-and-play match: a switch that shows whether auto-play is
// on or off. On, it is lit green with its knob to the right and reads "AUTO ON"; off, it is dark
// with its knob to the left and reads "AUTO OFF". It follows `AutoClick` of the turn controller,
// whatever switched it; a tap on it calls `AutoButtonClick` (bound by the scene).

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/math.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Dice;

class AutoPlaySwitch : public engine::Behaviour {
public:
    Dice* Controller = nullptr;
    engine::Image* Face = nullptr;
    engine::Text* Caption = nullptr;
    // The two looks, and where the caption sits in each (clear of the knob).
    engine::Sprite OnFace{"button/auto/on"}, OffFace{"button/auto/off"};
    engine::Vec2 OnCaptionAt{}, OffCaptionAt{};

    static constexpr const char* kOnCaption = N_("AUTO ON");
    static constexpr const char* kOffCaption = N_("AUTO OFF");

    bool on() const;
    void start() override;
    void late_update() override;

private:
    void show(bool on);
    bool m_shown_on = false;
    bool m_shown = false;
};

}  // namespace game
