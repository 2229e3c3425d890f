// The settings panel's choice of language, as a player makes it: every text on the screens
// changes at once and the choice is kept; Arabic turns the hub round; the system's language comes
// back; a stored choice is the language of the next start; a language whose font is missing is
// refused and says so.
#include <gtest/gtest.h>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/hub/hub_fixture.hpp"

namespace {

namespace i18n = engine::i18n;

class Languages : public testing_support::HubFixture, public ::testing::Test {
protected:
    Languages() { i18n::bind_catalogs(LUDO_LOCALE_DIR); }
    ~Languages() override {
        i18n::set_script_check(nullptr);
        i18n::use_language("en");
    }
    void choose(const std::string& button) {
        tap("HomePanel/Settings");
        tap("SettingPanel/Frame/Language");
        ASSERT_TRUE(shown("LanguagePanel"));
        tap("LanguagePanel/Frame/" + button);
    }
    float left_of(const std::string& path) { return get(path).require<engine::RectTransform>().screen_rect().x; }
};

TEST_F(Languages, AChoiceChangesEveryTextAtOnceAndIsKept) {
    open_home();
    run(3.5);
    const std::string name = text("ProfileBadge/Name");
    const float settings_x = left_of("HomePanel/Settings");
    EXPECT_EQ(text("PlayPage/Title"), "PLAY");
    EXPECT_EQ(text("QuickMoves/Caption"), "OFF");

    choose("Language_pt_BR");
    EXPECT_EQ(store.get_string("Language"), "pt_BR");
    EXPECT_FALSE(shown("LanguagePanel"));
    EXPECT_TRUE(shown("SettingPanel"));
    EXPECT_EQ(text("PlayPage/Title"), "JOGAR");
    EXPECT_EQ(text("SettingPanel/Frame/Title"), "CONFIGURAÇÕES");
    EXPECT_EQ(text("QuickMoves/Caption"), "DESLIGADO");  // set by its component, in the language of then
    EXPECT_EQ(text("SettingPanel/Frame/Language/Caption"), "Português (Brasil)");
    EXPECT_EQ(text("ProfileBadge/Name"), name);  // data stays as it is
    // What the game says from now on says it in the new language.
    tap("SettingPanel/Frame/QuickMoves");
    EXPECT_EQ(text("QuickMoves/Caption"), "LIGADO");
    hub().MyShowToastMethod();
    EXPECT_EQ(platform.toasts.back(), "Em breve...!");

    choose("Language_ar");
    EXPECT_EQ(text("PlayPage/Title"), "العب");
    // The hub turns round: the settings button goes from the right to the left.
    EXPECT_LT(left_of("HomePanel/Settings"), 1920 - settings_x);
    EXPECT_LT(left_of("HomePanel/Settings"), 300);

    choose("SystemLanguage");
    EXPECT_EQ(store.get_string("Language"), "");
    EXPECT_EQ(text("PlayPage/Title"), "PLAY");
    EXPECT_EQ(text("QuickMoves/Caption"), "ON");
    EXPECT_FLOAT_EQ(left_of("HomePanel/Settings"), settings_x);
}

TEST_F(Languages, TheStoredChoiceIsTheLanguageOfTheNextStart) {
    store.set_string("Language", "fr");
    open_home();
    EXPECT_EQ(i18n::current_code(), "fr");
    EXPECT_EQ(text("PlayPage/Title"), "JOUER");

    engine::Log::instance().watch("is not one of the game's");
    store.set_string("Language", "xx");
    open_home();
    EXPECT_EQ(i18n::current_code(), "en");
    EXPECT_EQ(text("PlayPage/Title"), "PLAY");
    EXPECT_TRUE(engine::Log::instance().contains("is not one of the game's"));
    engine::Log::instance().unwatch("is not one of the game's");
}

TEST_F(Languages, ALanguageWhoseFontIsMissingIsRefusedWithAToast) {
    i18n::set_script_check([](i18n::Script s) { return s != i18n::Script::Devanagari; });
    store.set_string("Language", "es");
    open_home();
    run(3.5);
    choose("Language_hi");
    EXPECT_EQ(i18n::current_code(), "es");
    EXPECT_EQ(store.get_string("Language"), "es");
    EXPECT_EQ(text("PlayPage/Title"), "JUGAR");
    EXPECT_EQ(engine.toasts().last(), "No se puede mostrar este idioma: falta su fuente o su traducción");
}

}  // namespace
