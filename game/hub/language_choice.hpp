#pragma once
// The settings panel's choice of language. Its button names the language in use in that language;
// it opens a list of the game's languages, each named in itself, after "the system's" (the
// desktop's language, or English where the game has no translation for it). A choice is stored
// under "Language" (absent or "": the system's) and shown at once: every text on the screens
// changes, and the hub and its panels turn round for a right-to-left language. A language whose
// script has no font on this machine is refused with a toast, and the game stays as it was.
// The stored choice is applied when the hub starts.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class LanguageChoice : public engine::Behaviour {
public:
    engine::GameObject* LanguagePanel = nullptr;
    engine::Text* CurrentLanguage = nullptr;  // the settings panel's button
    // The list's buttons, the system's first, then one per language of engine::i18n::languages().
    std::vector<engine::Image*> Choices;

    void LanguagePanelActive();
    void LanguagePanelDeActive();
    // "" for the system's language, else a language's code; the panel closes.
    void ChooseLanguage(const std::string& code);
    // Shows the language in use on the button and the choice in the list.
    void Refresh();

    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<LanguageChoice> members;
};

}  // namespace game
