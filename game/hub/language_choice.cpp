/*
 * Applies the stored language at start and lets the player choose another. An empty stored code
 * means "follow the system". Both start and ChooseLanguage switch the language first and then
 * retranslate the scenes, so that texts already on screen change too. ChooseLanguage makes its
 * checks before it stores anything, and Refresh marks the button that matches the store.
 */
#include "game/hub/language_choice.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/toast.hpp"
#include "engine/ui/translate.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace i18n = engine::i18n;

namespace {

// The code a stored choice stands for: the system's language when none is stored.
std::string wanted(const std::string& stored) { return stored.empty() ? i18n::desktop_language() : stored; }

}  // namespace

void LanguageChoice::start() {
    // While the language is held, the stored choice is not applied; only the panel is painted.
    if (i18n::language_held()) {
        Refresh();
        return;
    }
    const std::string stored = engine().store().get_string(keys::Language);
    if (!stored.empty() && !i18n::find_language(stored))
        engine::log_warning("i18n", "the stored language \"" + stored + "\" is not one of the game's: the system's is used");
    // An unknown code is treated like no choice, but the store keeps it.
    const std::string code = i18n::find_language(stored) ? stored : std::string();
    // Skips the switch and the retranslation when the right language is already in use.
    if (wanted(code) != i18n::current_code()) {
        i18n::use_language(wanted(code));
        engine::retranslate(engine().scenes());
    }
    Refresh();
}

void LanguageChoice::LanguagePanelActive() {
    Refresh();
    if (LanguagePanel) LanguagePanel->set_active(true);
}

void LanguageChoice::LanguagePanelDeActive() {
    if (LanguagePanel) LanguagePanel->set_active(false);
}

void LanguageChoice::ChooseLanguage(const std::string& code) {
    // An empty code is resolved to the system's language here, so that it goes through the same
    // checks as a named one.
    const i18n::Language* language = code.empty() ? i18n::find_language(i18n::desktop_language()) : i18n::find_language(code);
    if (!language) {
        engine::log_warning("i18n", "no language \"" + code + "\" to choose");
        return;
    }
    // A refused language returns before the store is written, so the setting, the texts and the
    // open panel stay as they were.
    if (const std::string why = i18n::unavailable(language->code); !why.empty()) {
        // Said in the language in use, which stays.
        engine::log_warning("i18n", language->code + std::string(" is not chosen: ") + why);
        engine().toasts().show(engine::tr("This language cannot be shown: its font or its texts are missing"));
        return;
    }
    // Stores the code as given, not the resolved one: an empty code stays empty, and later starts
    // go on following the system's language.
    engine().store().set_string(keys::Language, code);
    i18n::use_language(language->code);
    engine::retranslate(engine().scenes());
    // Needs the new code in the store, from which it finds the chosen button.
    Refresh();
    LanguagePanelDeActive();
}

void LanguageChoice::Refresh() {
    if (CurrentLanguage) CurrentLanguage->text = i18n::current().name;
    const std::string stored = engine().store().get_string(keys::Language);
    for (std::size_t i = 0; i < Choices.size(); ++i) {
        if (!Choices[i]) continue;
        // Button 0 stands for the system's language and button i for languages()[i - 1], so button
        // 3 is languages()[2]. The buttons must keep that order and number at most one more than
        // the languages. A stored code that matches none leaves every button plain.
        const bool chosen = i == 0 ? stored.empty() : stored == i18n::languages()[i - 1].code;
        Choices[i]->sprite = engine::Sprite{chosen ? "ui/button/green" : "ui/button"};
    }
}

void LanguageChoice::update() {
    if (LanguagePanel && LanguagePanel->active_self() && engine().input().back_pressed()) LanguagePanelDeActive();
}

const engine::Members<LanguageChoice> LanguageChoice::members{
    engine::field("LanguagePanel", &LanguageChoice::LanguagePanel),
    engine::op("LanguagePanelActive", &LanguageChoice::LanguagePanelActive),
    engine::op("LanguagePanelDeActive", &LanguageChoice::LanguagePanelDeActive),
    engine::op("ChooseLanguage", &LanguageChoice::ChooseLanguage),
    engine::op("Refresh", &LanguageChoice::Refresh),
};

void LanguageChoice::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
