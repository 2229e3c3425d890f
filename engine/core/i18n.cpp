
/*
 * Looks up English texts in the current language's gettext catalog, fills their placeholders and
 * writes numbers the way that language does. One set of file-level variables holds the choice for
 * the whole process: use_language() checks a code, stores its table entry, points gettext at it
 * through the LANGUAGE variable and raises a generation count. Lookups then go to gettext, while
 * number functions read the entry returned by current(). bind_catalogs() has to come before
 * use_language() for any language but English, since without a catalog folder the others count as
 * unavailable. Without libintl.h the lookups return the English text.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"

#if __has_include(<libintl.h>)
#include <libintl.h>
#define ENGINE_HAS_GETTEXT 1
// The C library's count of loaded catalogs: raising it makes gettext drop what it looked up in the
// language before (GNU gettext's documented way to change the language of a running program).
extern "C" int _nl_msg_cat_cntr;
#else
#define ENGINE_HAS_GETTEXT 0
#endif

namespace engine {

// [SECTION] messages

Message& Message::arg(std::string name, std::string value) & {
    args.emplace_back(std::move(name), std::move(value));
    return *this;
}

// For chains on a temporary, such as msg("...").arg(...).arg(...): the result stays an rvalue, so
// the finished message can be moved into its destination rather than copied.
Message&& Message::arg(std::string name, std::string value) && {
    args.emplace_back(std::move(name), std::move(value));
    return std::move(*this);
}

// `count` only picks the plural form. It does not fill {n}, which needs its own arg(). With no
// args format() is skipped and braces stay as written.
std::string Message::str() const {
    if (id.empty()) return {};
    const char* ctx = context.empty() ? nullptr : context.c_str();
    std::string text = plural.empty() ? (ctx ? trc(ctx, id.c_str()) : tr(id.c_str()))
                                      : trnc(ctx, id.c_str(), plural.c_str(), count);
    return args.empty() ? text : format(text, args);
}

namespace {

// gettext keeps a text with a context under "context\004text"; a miss returns the key itself.
std::string keyed(const char* context, const char* id) { return std::string(context) + '\004' + id; }

// The sign is dropped so that -1 picks the same form as 1; a plain cast would turn it into a huge
// number.
unsigned long plural_argument(long long n) {
    // gettext takes an unsigned long; the rules only look at the size of the number.
    return static_cast<unsigned long>(n < 0 ? -n : n);
}

}  // namespace

std::string tr(const char* id) {
#if ENGINE_HAS_GETTEXT
    // gettext answers an empty id with the catalog's header entry, which must not reach the
    // screen.
    if (!*id) return {};
    return dgettext(i18n::kDomain, id);
#else
    return id;
#endif
}

std::string trc(const char* context, const char* id) {
#if ENGINE_HAS_GETTEXT
    const std::string key = keyed(context, id);
    const char* found = dgettext(i18n::kDomain, key.c_str());
    // On a miss the key comes back, and returning it would show the context and the separator byte
    // to the player. The plain English id is returned instead.
    return found == key.c_str() || key == found ? std::string(id) : std::string(found);
#else
    return id;
#endif
}

std::string trn(const char* singular, const char* plural, long long n) { return trnc(nullptr, singular, plural, n); }

std::string trnc(const char* context, const char* singular, const char* plural, long long n) {
#if ENGINE_HAS_GETTEXT
    if (!context) return dngettext(i18n::kDomain, singular, plural, plural_argument(n));
    const std::string key = keyed(context, singular);
    const char* found = dngettext(i18n::kDomain, key.c_str(), plural, plural_argument(n));
    // A miss gives back the key when the English rule picks the singular, so the context has to be
    // stripped here too. For other counts it gives back `plural`, which carries no context.
    if (found == key.c_str() || key == found) return singular;
    if (found == plural) return plural;
    return found;
#else
    return n == 1 ? singular : plural;
#endif
}

// Makes one pass over the pattern, and inserted values are not scanned again, so braces inside a
// value stay as text. With n = "50", "{n} Coins" copies nothing before the brace, adds "50", moves
// i to 3 and leaves " Coins" for the tail. If a name is given twice, the last value wins.
std::string format(std::string_view pattern, const std::vector<std::pair<std::string, std::string>>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        std::size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) break;
        std::size_t close = pattern.find('}', open + 1);
        // A brace that is never closed ends the search, and the rest is copied unchanged below.
        if (close == std::string_view::npos) break;
        out.append(pattern.substr(i, open - i));
        std::string_view name = pattern.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        for (const auto& [n, v] : args)
            if (n == name) value = &v;
        if (value)
            out += *value;
        else
            out.append(pattern.substr(open, close - open + 1));
        i = close + 1;
    }
    out.append(pattern.substr(std::min(i, pattern.size())));
    return out;
}

namespace i18n {

// [SECTION] languages

namespace {

// English has to stay first, because english() returns the front. The order also decides which
// entry match_locale() takes when several share a language. Entries are never changed after they
// are built, so pointers to them stay valid for the whole run.
const std::vector<Language>& table() {
    using D = Direction;
    using S = Script;
    using G = Grouping;
    static const std::vector<Language> all = {
        {"en", "English", D::LeftToRight, S::Latin, "", ".", ",", G::Thousands, 4, "{n}%"},
        {"hi", "हिन्दी", D::LeftToRight, S::Devanagari, "", ".", ",", G::Indian, 4, "{n}%"},
        {"bn", "বাংলা", D::LeftToRight, S::Bengali, "০১২৩৪৫৬৭৮৯", ".", ",", G::Indian, 4, "{n}%"},
        {"ur", "اردو", D::RightToLeft, S::Arabic, "", ".", ",", G::Thousands, 4, "{n}%"},
        {"ar", "العربية", D::RightToLeft, S::Arabic, "٠١٢٣٤٥٦٧٨٩", "٫", "٬", G::Thousands, 4, "{n}٪"},
        {"pt_BR", "Português (Brasil)", D::LeftToRight, S::Latin, "", ",", ".", G::Thousands, 4, "{n}%"},
        {"es", "Español", D::LeftToRight, S::Latin, "", ",", ".", G::Thousands, 5, "{n}\u00A0%"},
        {"fr", "Français", D::LeftToRight, S::Latin, "", ",", "\u202F", G::Thousands, 4, "{n}\u202F%"},
        {"id", "Bahasa Indonesia", D::LeftToRight, S::Latin, "", ",", ".", G::Thousands, 4, "{n}%"},
    };
    return all;
}

// Kept out of the table so that languages() does not list it, while find_language() still accepts
// its code.
const Language& pseudo() {
    static const Language p{kPseudo, "[Þšéûðö]", Direction::LeftToRight, Script::Latin, "", ".", ",",
                            Grouping::Thousands, 4, "{n}%"};
    return p;
}

std::string s_catalog_dir;
std::string s_desktop = "en";
bool s_held = false;
std::string s_code = "en";
// Null until the first use_language(); current() gives English meanwhile.
const Language* s_current = nullptr;
std::uint64_t s_generation = 0;
std::function<bool(Script)> s_script_check;

const char* script_name(Script s) {
    switch (s) {
        case Script::Latin: return "Latin";
        case Script::Devanagari: return "Devanagari";
        case Script::Bengali: return "Bengali";
        case Script::Arabic: return "Arabic";
    }
    return "?";
}

// This overwrites the process's own LANGUAGE, so the desktop's value must be read, as
// from_environment() does, before the first call here.
void set_gettext_language(const std::string& code) {
#if ENGINE_HAS_GETTEXT
    // Set once before the threads start and only replaced after that, so the variable never moves.
    ::setenv("LANGUAGE", code.c_str(), 1);
    ++_nl_msg_cat_cntr;
#endif
}

}  // namespace

const std::vector<Language>& languages() { return table(); }

const Language& english() { return table().front(); }

// Needs the exact code: "fr_CA" finds nothing here. Locale names go through match_locale().
const Language* find_language(std::string_view code) {
    if (code == kPseudo) return &pseudo();
    for (const Language& l : table())
        if (code == l.code) return &l;
    return nullptr;
}

// "fr_CA.UTF-8" is cut to "fr_CA", has no exact entry, and is then matched by "fr" alone. The
// table's codes are cut the same way, so "pt_PT" finds pt_BR.
const Language* match_locale(std::string_view name) {
    // language[_TERRITORY][.codeset][@modifier]
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    if (base.empty()) return nullptr;
    if (base == "C" || base == "POSIX") return &english();
    if (const Language* exact = find_language(base)) return exact;
    std::string_view language = base.substr(0, base.find('_'));
    for (const Language& l : table()) {
        std::string_view code = l.code;
        if (code.substr(0, code.find('_')) == language) return &l;
    }
    return nullptr;
}

const Language& from_environment(const std::function<const char*(const char*)>& getenv) {
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    // As the C library reads it: LC_ALL, else LC_MESSAGES, else LANG names the locale; LANGUAGE, a
    // list, comes first unless that locale is "C".
    std::string_view locale = value("LC_ALL");
    if (locale.empty()) locale = value("LC_MESSAGES");
    if (locale.empty()) locale = value("LANG");
    std::string_view list = value("LANGUAGE");
    if (!list.empty() && locale != "C" && locale != "POSIX") {
        // Takes the first entry that matches: "de:fr_CA:en" skips "de", which is not in the table,
        // and gives French.
        while (!list.empty()) {
            std::string_view item = list.substr(0, list.find(':'));
            if (const Language* l = match_locale(item)) return *l;
            // The extra one is the colon. The last item has none, so min() keeps the step within
            // the list.
            list.remove_prefix(std::min(list.size(), item.size() + 1));
        }
    }
    if (const Language* l = match_locale(locale)) return *l;
    return english();
}

void bind_catalogs(const std::string& locale_dir) {
    s_catalog_dir = locale_dir;
#if ENGINE_HAS_GETTEXT
    // gettext reads LANGUAGE only outside the "C" locale; C.UTF-8 keeps everything else as it is.
    const char* now = std::setlocale(LC_MESSAGES, nullptr);
    if (!now || std::strcmp(now, "C") == 0 || std::strcmp(now, "POSIX") == 0) {
        if (!std::setlocale(LC_MESSAGES, "C.UTF-8") && !std::setlocale(LC_MESSAGES, "C.utf8"))
            log_warning("i18n", "the C library has no C.UTF-8 locale: texts may stay in English");
    }
    bindtextdomain(kDomain, locale_dir.c_str());
    // Asks for texts in UTF-8 whatever character set the locale names.
    bind_textdomain_codeset(kDomain, "UTF-8");
    set_gettext_language(s_code);
#endif
}

const std::string& catalog_dir() { return s_catalog_dir; }

bool has_catalog(std::string_view code) {
    if (code == "en") return true;
    if (s_catalog_dir.empty()) return false;
    // With an error code, a folder that cannot be read counts as no catalog instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(s_catalog_dir) / std::string(code) / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec);
}

void set_script_check(std::function<bool(Script)> check) { s_script_check = std::move(check); }

// Latin passes without asking; the other scripts pass too while no check is set.
bool script_available(Script script) { return script == Script::Latin || !s_script_check || s_script_check(script); }

// Checks language, catalog and font in that order and reports only the first problem.
// use_language() splits the result at the first ": ", so each reason has to start with a subsystem
// name and that separator.
std::string unavailable(std::string_view code) {
    const Language* lang = code.empty() ? &english() : find_language(code);
    if (!lang) return "i18n: no language \"" + std::string(code) + "\"";
    if (!has_catalog(lang->code)) return std::string("i18n: no catalog for ") + lang->code + " in \"" + s_catalog_dir + "\"";
    if (!script_available(lang->script))
        return std::string("text: no font for the ") + script_name(lang->script) + " script of " + lang->code +
               " found through fontconfig (install fonts-noto-core)";
    return {};
}

bool use_language(std::string_view code) {
    const Language* lang = code.empty() ? &english() : find_language(code);
    const std::string why = unavailable(code);
    const bool ok = why.empty();
    if (!ok) {
        // "subsystem: what", as the log writes its lines.
        const std::size_t colon = why.find(": ");
        log_error(why.substr(0, colon), why.substr(colon + 2) + ": the game speaks English");
        // Also replaces the null left by an unknown code, before lang is read below.
        lang = &english();
    }
    // Each language has a single entry, so comparing pointers is enough. The first call counts as
    // a change even for English, because s_current is still null; choosing the same language again
    // leaves the generation alone.
    if (lang != s_current) {
        s_current = lang;
        s_code = lang->code;
        set_gettext_language(s_code);
        ++s_generation;
        log_info("i18n", "language: " + s_code);
    }
    return ok;
}

const std::string& current_code() { return s_code; }

void set_desktop_language(std::string code) { s_desktop = std::move(code); }

const std::string& desktop_language() { return s_desktop; }

void hold_language(bool held) { s_held = held; }

bool language_held() { return s_held; }

const Language& current() { return s_current ? *s_current : english(); }

bool right_to_left() { return current().direction == Direction::RightToLeft; }

std::uint64_t generation() { return s_generation; }

// [SECTION] numbers in the language's convention

std::string digits(std::string_view ascii) {
    const char* set = current().digits;
    // The set holds ten digits of equal byte length: Bengali's 30 bytes give a width of 3, so '5'
    // copies three bytes from offset 15. A width of 0 means the text keeps its ASCII digits.
    const std::size_t width = std::strlen(set) / 10;
    if (width == 0) return std::string(ascii);
    std::string out;
    out.reserve(ascii.size() * width);
    for (char c : ascii) {
        // Bytes of multi-byte characters are never in this range, so marks already in the text
        // pass through whole.
        if (c >= '0' && c <= '9')
            out.append(set + (c - '0') * width, width);
        else
            out += c;
    }
    return out;
}

namespace {

// The digits of a whole number with the language's group marks (still ASCII digits).
std::string grouped(std::string_view whole) {
    const Language& l = current();
    // Spanish has a minimum of 5, so 1234 stays "1234" while 12345 becomes "12.345".
    if (static_cast<int>(whole.size()) < l.min_grouped) return std::string(whole);
    std::vector<std::string_view> groups;  // from the right
    std::size_t end = whole.size();
    std::size_t size = 3;
    // Strictly greater, so the leading group is never empty and no mark comes first: 123456 gives
    // "123,456".
    while (end > size) {
        groups.push_back(whole.substr(end - size, size));
        end -= size;
        // Only the rightmost group has three digits in Indian grouping: 1234567 splits off "567",
        // then "34", and leaves "12", giving "12,34,567".
        if (l.grouping == Grouping::Indian) size = 2;
    }
    std::string out(whole.substr(0, end));
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        out += l.group_mark;
        out.append(*it);
    }
    return out;
}

}  // namespace

std::string integer(long long n) {
    std::string ascii = std::to_string(n);
    bool negative = !ascii.empty() && ascii[0] == '-';
    // The sign is taken off first, or it would count as a digit in the minimum and the groups.
    std::string body = grouped(std::string_view(ascii).substr(negative ? 1 : 0));
    return digits((negative ? "-" : "") + body);
}

// Formats in ASCII, then swaps in the marks and finally the digits. In pt_BR, 1234.5 with two
// places goes from "1234.50" to "1.234,50". Infinity and NaN show as "-", and negative places
// count as 0.
std::string decimal(double value, int places) {
    if (!std::isfinite(value)) return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, places), value);
    std::string_view s = buffer;
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    // Expects the C library's numeric locale to write a '.'. With no places there is no dot, and
    // the whole text is grouped.
    std::size_t dot = s.find('.');
    std::string out = (negative ? "-" : "") + grouped(s.substr(0, dot));
    if (dot != std::string_view::npos) {
        out += current().decimal_mark;
        out.append(s.substr(dot + 1));
    }
    return digits(out);
}

std::string percent(double share, int places) {
    // The language's pattern places the sign and any space: 0.25 with no places gives "25%" in
    // English and a narrow space before the sign in French.
    return format(current().percent, {{"n", decimal(share * 100, places)}});
}

// 18429 seconds give 5 hours, 7 minutes and 9 seconds. Hours do not wrap at 24 and can grow past
// two digits; negative times show as zero.
std::string clock_time(long long seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return digits(buffer);
}

}  // namespace i18n
}  // namespace engine
