// The player's language: which shipped language a desktop's locale names, the refusals of a
// language that cannot be shown, the placeholders, the plural forms of the catalogs, and numbers
// and times in each language's convention.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace i18n = engine::i18n;

// Each case in a language, and English again after it.
class Language : public ::testing::Test {
protected:
    Language() { i18n::bind_catalogs(LUDO_LOCALE_DIR); }
    // The language, catalog folder and script check outlive a test, so they are put back here even
    // when an assertion ended it early. The check and the folder come first, since a test may have
    // left an empty folder bound when English is chosen again.
    ~Language() override {
        i18n::set_script_check(nullptr);
        i18n::bind_catalogs(LUDO_LOCALE_DIR);
        i18n::use_language("en");
    }
    // A failed assertion here returns only from this helper; the calling test goes on.
    void in(const char* code) { ASSERT_TRUE(i18n::use_language(code)) << code; }
};

// The variables come from a lookup function, so the real environment is neither read nor changed.
// LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list tried in order: in de:id:fr, de
// is not shipped, so id wins, while a list of de alone falls back to LANG.
TEST(LanguageChoice, TheDesktopsLocaleNamesAShippedLanguage) {
    const struct {
        std::map<std::string, std::string> env;
        const char* wanted;
    } cases[] = {
        {{}, "en"},
        {{{"LANG", "hi_IN.UTF-8"}}, "hi"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},        // the same language, another country
        {{{"LANG", "es_MX.UTF-8"}}, "es"},
        {{{"LANG", "fr_CA.UTF-8@euro"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},           // no translation: English
        {{{"LANG", "ar_EG.UTF-8"}, {"LC_MESSAGES", "bn_BD.UTF-8"}}, "bn"},
        {{{"LC_MESSAGES", "bn_BD.UTF-8"}, {"LC_ALL", "ur_PK.UTF-8"}}, "ur"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de:id:fr"}}, "id"},  // the first shipped one of the list
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de"}}, "fr"},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "ar"}}, "en"},  // the C library reads no list in the "C" locale
        {{{"LANG", "POSIX"}}, "en"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        // An unset variable answers null, as getenv does. The returned text lives in the case's
        // map, which outlasts the call.
        const i18n::Language& got = i18n::from_environment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_STREQ(got.code, c.wanted) << shown;
    }
}

TEST_F(Language, ALanguageThatCannotBeShownLeavesEveryTextInEnglishAndSaysWhy) {
    engine::Log& log = engine::Log::instance();
    // Starts from French, so a refusal has to switch back to English and not merely leave the
    // language as it was.
    in("fr");
    EXPECT_FALSE(i18n::use_language("xx"));
    EXPECT_EQ(i18n::current_code(), "en");
    EXPECT_EQ(engine::tr("PLAY"), "PLAY");

    // Its script has no font on this machine.
    i18n::set_script_check([](i18n::Script s) { return s != i18n::Script::Devanagari; });
    // Watched before the attempt, so the message is found however many lines follow it; each watch
    // is given back afterwards.
    log.watch("no font for the Devanagari script");
    EXPECT_FALSE(i18n::use_language("hi"));
    EXPECT_TRUE(log.contains("no font for the Devanagari script"));
    log.unwatch("no font for the Devanagari script");
    EXPECT_EQ(engine::tr("PLAY"), "PLAY");
    EXPECT_TRUE(i18n::use_language("bn"));  // another script still can
    // Also leaves a language other than English in use, so the next refusal again has something to
    // undo.
    EXPECT_NE(engine::tr("PLAY"), "PLAY");

    // Its catalog is not installed.
    testing_support::TempDir empty;
    // The script check is still set but turns down only Devanagari, so Arabic can fail here only
    // for its missing catalog.
    i18n::bind_catalogs(empty.path);
    log.watch("no catalog for ar");
    EXPECT_FALSE(i18n::use_language("ar"));
    EXPECT_TRUE(log.contains("no catalog for ar"));
    log.unwatch("no catalog for ar");
    EXPECT_EQ(engine::tr("PLAY"), "PLAY");
    // Arabic runs right to left, so a refused switch must not leave that direction behind.
    EXPECT_FALSE(i18n::right_to_left());
}

TEST_F(Language, MessagesAreTranslatedWithTheirContextPlaceholdersAndPluralForms) {
    in("pt_BR");
    EXPECT_EQ(engine::tr("PLAY"), "JOGAR");
    // One English word, two meanings.
    EXPECT_EQ(engine::tr("SHARE"), "COMPARTILHAR");
    EXPECT_EQ(engine::trc("part of all rolls", "SHARE"), "PARCELA");
    // An unknown context gives the source text, neither the context nor the translation that SHARE
    // has without one.
    EXPECT_EQ(engine::trc("no such context", "SHARE"), "SHARE");
    EXPECT_EQ(engine::msg("{coins} Coins Deducted").arg("coins", "200").str(), "200 moedas descontadas");
    // Placeholders are filled even when there is no translation.
    EXPECT_EQ(engine::msg("A text no catalog holds {n}").arg("n", "3").str(), "A text no catalog holds 3");

    // Arabic has six plural forms; the catalog picks by the count.
    in("ar");
    const struct {
        long long n;
        const char* has;
    } forms[] = {{0, "{n} رمية"}, {1, "رمية واحدة"}, {2, "رميتان"}, {3, "{n} رميات"}, {10, "{n} رميات"},
                 {11, "{n} رمية"}, {102, "{n} رمية"}, {100, "{n} رمية"}};
    for (const auto& f : forms) {
        // The count only picks the form; {n} is still in the result, and the forms for 1 and 2
        // have none. 102 does not take the form of 2 but shares its wording with 100.
        std::string got = engine::trn("Longest wait for a six: {n} roll", "Longest wait for a six: {n} rolls", f.n);
        EXPECT_NE(got.find(f.has), std::string::npos) << f.n << ": " << got;
    }
    EXPECT_TRUE(i18n::right_to_left());
    // Back in English: the source texts, singular and plural.
    in("en");
    EXPECT_EQ(engine::trn("Longest wait for a six: {n} roll", "Longest wait for a six: {n} rolls", 1), "Longest wait for a six: {n} roll");
    EXPECT_EQ(engine::trn("Longest wait for a six: {n} roll", "Longest wait for a six: {n} rolls", 2), "Longest wait for a six: {n} rolls");
}

TEST(Format, PlaceholdersAreFilledByNameAndTheRestStaysAsItIs) {
    const struct {
        const char* pattern;
        const char* out;
    } cases[] = {
        {"{a} and {b}", "1 and two"}, {"{b}{a}{b}", "two1two"}, {"{c} stays", "{c} stays"},
        {"{a", "{a"},                 {"no braces", "no braces"}, {"}{a}{", "}1{"},
    };
    // Only a closed brace pair with a known name is replaced. In }{a}{ the outer braces stay,
    // giving }1{, and {c} stays because no value is named c.
    for (const auto& c : cases) EXPECT_EQ(engine::format(c.pattern, {{"a", "1"}, {"b", "two"}}), c.out) << c.pattern;
}

TEST_F(Language, NumbersAndTimesFollowTheLanguage) {
    const struct {
        const char* code;
        const char* thousands;  // 1234
        const char* large;      // 1234567
        const char* share;      // 16.7 %
        const char* time;       // 5 h 7 min 9 s
    } cases[] = {
        {"en", "1,234", "1,234,567", "16.7%", "05:07:09"},
        {"hi", "1,234", "12,34,567", "16.7%", "05:07:09"},
        {"bn", "১,২৩৪", "১২,৩৪,৫৬৭", "১৬.৭%", "০৫:০৭:০৯"},
        {"ur", "1,234", "1,234,567", "16.7%", "05:07:09"},
        {"ar", "١٬٢٣٤", "١٬٢٣٤٬٥٦٧", "١٦٫٧٪", "٠٥:٠٧:٠٩"},
        {"pt_BR", "1.234", "1.234.567", "16,7%", "05:07:09"},
        {"es", "1234", "1.234.567", "16,7\u00A0%", "05:07:09"},
        {"fr", "1\u202F234", "1\u202F234\u202F567", "16,7\u202F%", "05:07:09"},
        {"id", "1.234", "1.234.567", "16,7%", "05:07:09"},
    };
    for (const auto& c : cases) {
        in(c.code);
        // Two sizes are needed because Spanish leaves 1234 ungrouped but groups 1234567.
        EXPECT_EQ(i18n::integer(1234), c.thousands) << c.code;
        // Hindi and Bengali group by two above the last three digits: 12,34,567.
        EXPECT_EQ(i18n::integer(1234567), c.large) << c.code;
        // One sixth is 16.666... percent, rounded to 16.7 with one decimal; the mark, its spacing
        // and the digits vary by language.
        EXPECT_EQ(i18n::percent(1.0 / 6, 1), c.share) << c.code;
        // 18000 + 420 + 9 = 18429 seconds, with each part padded to two digits.
        EXPECT_EQ(i18n::clock_time(5 * 3600 + 7 * 60 + 9), c.time) << c.code;
    }
    in("en");
    EXPECT_EQ(i18n::integer(999), "999");
    // The sign stays outside the grouping.
    EXPECT_EQ(i18n::integer(-1234), "-1,234");
    // A negative time shows as zero.
    EXPECT_EQ(i18n::clock_time(-5), "00:00:00");
    // Hours do not wrap into days and may take more than two digits: 360000 seconds is 100:00:00.
    EXPECT_EQ(i18n::clock_time(100 * 3600), "100:00:00");
}

}  // namespace
