/*
 * Paints the switch from the controller's flag, not from the tap. start() checks the wiring and
 * paints once; from then on late_update() compares the flag with the state last painted, so a
 * change made anywhere in the match reaches the picture and the caption.
 */
#include "game/match/auto_play_switch.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/dice.hpp"
#include "game/match/match_common.hpp"

namespace game {

bool AutoPlaySwitch::on() const { return Controller->AutoClick; }

void AutoPlaySwitch::start() {
    match::require_wired("AutoPlaySwitch", {{"Controller", Controller}, {"Face", Face}, {"Caption", Caption}});
    show(on());
}

void AutoPlaySwitch::late_update() {
    // Only a change is written, so a still screen stays still.
    if (!m_shown || on() != m_shown_on) show(on());
}

void AutoPlaySwitch::show(bool lit) {
    Face->sprite = lit ? OnFace : OffFace;
    Caption->show(engine::msg(lit ? kOnCaption : kOffCaption));
    if (auto* place = Caption->object().get<engine::RectTransform>()) place->set_anchored_position(lit ? OnCaptionAt : OffCaptionAt);
    // Remembered last, as the state late_update() compares the flag with on the next frame.
    m_shown_on = lit;
    m_shown = true;
}

}  // namespace game
