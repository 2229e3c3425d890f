#pragma once
// The player's language. Every text a player reads is looked up by its English text (the source,
// and what shows when a catalog lacks it) in the game's GNU gettext catalogs:
// <locale dir>/<code>/LC_MESSAGES/ludo-zorvane.mo, built from po/<code>.po by msgfmt.
//
// Marking texts, so that xgettext finds them (the keywords are listed in po/CMakeLists.txt):
//   tr("PLAY")                    the text in the player's language, now
//   trc("seat", "RED")            the same, for an English text with more than one meaning
//   trn("{n} roll", "{n} rolls", n)   singular and plural; the language's own plural rules pick
//   msg("PLAY"), msgc(...), msgn(...) the same as a Message: a text that can be shown again in
//                                 another language (engine::Text keeps it, see engine/ui/graphic.hpp)
//   N_("PLAY"), NC_("seat", "RED")    only marks a text in a table; it is translated where shown
// Placeholders are names in braces, "{n} Coins Deducted"; a translation keeps the same ones.
//
// The language is one for the whole process (gettext's own state): chosen at start from the
// settings or the desktop, changed at run time by the settings panel. A run with no choice, and
// every unit test, is in English.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// [SECTION] messages

// A text in English with what fills its placeholders; translated when it is shown.
struct Message {
    std::string context;  // tells apart one English text with two meanings; "" for none
    std::string id;       // the English text; "" for no text
    std::string plural;   // the English plural, when the text has one
    long long count = 0;  // which of singular and plural
    std::vector<std::pair<std::string, std::string>> args;  // {name} -> value

    bool empty() const { return id.empty(); }
    // Fills the placeholder {name} with `value` (a name, a number already formatted).
    Message& arg(std::string name, std::string value) &;
    Message&& arg(std::string name, std::string value) &&;
    // The text in the current language, placeholders filled.
    std::string str() const;
    bool operator==(const Message&) const = default;
};

inline Message msg(const char* id) { return Message{{}, id, {}, 0, {}}; }
inline Message msgc(const char* context, const char* id) { return Message{context, id, {}, 0, {}}; }
inline Message msgn(const char* singular, const char* plural, long long n) { return Message{{}, singular, plural, n, {}}; }

// Marks only: the table's text stays English until it is shown through tr() or msg().
#define N_(text) text
#define NC_(context, text) text

std::string tr(const char* id);
std::string trc(const char* context, const char* id);
std::string trn(const char* singular, const char* plural, long long n);
std::string trnc(const char* context, const char* singular, const char* plural, long long n);

// Fills {name} placeholders; a placeholder with no value stays as it is.
std::string format(std::string_view pattern, const std::vector<std::pair<std::string, std::string>>& args);

namespace i18n {

// [SECTION] languages

inline constexpr const char* kDomain = "ludo-zorvane";
// A language for tests: every text in brackets and a third longer, so a text shown without a
// catalog stands out. Built with the catalogs, not installed.
inline constexpr const char* kPseudo = "pseudo";

enum class Direction { LeftToRight, RightToLeft };
// The writing systems the game draws; each needs a font that holds it (engine/sdl/fonts.hpp).
enum class Script { Latin, Devanagari, Bengali, Arabic };
enum class Grouping { Thousands, Indian };

struct Language {
    const char* code;  // the catalog's folder: "hi", "pt_BR"; "en" is the source
    const char* name;  // named in itself
    Direction direction;
    Script script;
    // Numbers: the ten digits (UTF-8, one after another; "" for 0-9), the marks, the grouping
    // and the smallest number of digits that is grouped at all, and the percent's pattern.
    const char* digits;
    const char* decimal_mark;
    const char* group_mark;
    Grouping grouping;
    int min_grouped;
    const char* percent;  // "{n}%"
};

// English first, then the shipped translations.
const std::vector<Language>& languages();
const Language* find_language(std::string_view code);
const Language& english();

// The shipped language for a locale name or a language code ("pt_BR.UTF-8", "fr_CA", "ar", "C"):
// the exact one, else the one of the same language, else nullptr. English for "en*", "C", "POSIX".
const Language* match_locale(std::string_view name);
// The desktop's language as the C library reads it: LANGUAGE (a list, the first shipped one
// counts), then LC_ALL, LC_MESSAGES, LANG; English when none names a shipped language.
const Language& from_environment(const std::function<const char*(const char*)>& getenv);

// Where the catalogs are; called once at start (before other threads).
void bind_catalogs(const std::string& locale_dir);
const std::string& catalog_dir();
// Whether the catalog of `code` is there (English needs none).
bool has_catalog(std::string_view code);

// Fonts: whether texts of a script can be drawn. The application answers (it knows the fonts);
// until it does, every script can.
void set_script_check(std::function<bool(Script)> check);
bool script_available(Script script);

// Why `code` cannot be the language of the game ("" when it can): no such language, its catalog
// is missing, or its script has no font.
std::string unavailable(std::string_view code);
// Makes `code` the language of every text from now on; "" or "en" is English. False (and
// English) when it is unavailable; the reason is logged.
bool use_language(std::string_view code);
const std::string& current_code();
// The language a player who chose none gets: the desktop's, or English in a script's run. The
// application sets it at start.
void set_desktop_language(std::string code);
const std::string& desktop_language();
// A run given its language (the command line's --language): the stored choice is not applied.
void hold_language(bool held);
bool language_held();
const Language& current();
bool right_to_left();
// Changes each time the language changes.
std::uint64_t generation();

// [SECTION] numbers in the language's convention

std::string digits(std::string_view ascii);  // the language's digits for 0-9 in a text
std::string integer(long long n);            // grouped: "12,345", "12.345", "1,23,456"
std::string decimal(double value, int places);
std::string percent(double share, int places);  // share 0..1
// Hours, minutes and seconds, two digits each: "05:07:09".
std::string clock_time(long long seconds);

}  // namespace i18n
}  // namespace engine
