/*
 * Rebuilds message texts in the current language, component by component, first in the active
 * scene if there is one, then in the persistent one.
 */
#include "engine/ui/translate.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void retranslate(Scene& scene) {
    scene.visit_all([](GameObject& o) {
        for (const auto& c : o.components()) {
            // Text itself skips a string changed since its last translation; a placeholder with a
            // message is overwritten without that check.
            if (auto* text = dynamic_cast<Text*>(c.get())) {
                text->retranslate();
            } else if (auto* field = dynamic_cast<InputField*>(c.get()); field && !field->placeholder_message.empty()) {
                field->placeholder = field->placeholder_message.str();
            }
        }
    });
}

void retranslate(SceneManager& scenes) {
    if (Scene* active = scenes.active()) retranslate(*active);
    retranslate(scenes.persistent());
}

}  // namespace engine
