/*
 * Finds font files through fontconfig and remembers the answers for the rest of the run.
 * system_fonts and script_fonts search on first use only; both go through started, which brings
 * fontconfig up once, and fc_match, which turns a pattern into the path of an existing file or an
 * empty string. A script is looked for by family first, then by language. A missing bold face
 * falls back to the regular file, so a non-empty regular path implies a non-empty bold one.
 */
#include "engine/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <mutex>

#include "engine/core/log.hpp"

namespace engine {

namespace {
bool is_file(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool started() {
    // A function-local static is initialised once even with several threads calling, so FcInit
    // runs a single time and its result is kept.
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

// fontconfig's best scalable font file for a pattern ("DejaVu Sans:bold"), or "" when it has none;
// with `must_hold`, only a font that holds that character counts. Whatever the machine's
// fontconfig setup offers is taken: nothing is looked up beside the program.
std::string fc_match(const char* pattern_text, FcChar32 must_hold = 0) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    if (!pattern) return {};
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* found = nullptr;
    // The string belongs to the match pattern, so it is copied before FcPatternDestroy frees it.
    if (match && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) file = reinterpret_cast<const char*>(found);
    // fontconfig returns its nearest font even when that lacks the script, hence this check of the
    // character set.
    if (match && must_hold) {
        FcCharSet* chars = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, must_hold))
            file.clear();
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return is_file(file) ? file : std::string();
}

FontFiles find_fonts() {
    FontFiles f;
    if (!started()) {
        log_error("text", "fontconfig did not start: no font, texts are not drawn");
        return f;
    }
    f.regular = fc_match("DejaVu Sans");
    if (f.regular.empty()) {
        log_error("text", "no font found through fontconfig (install fonts-dejavu-core): texts are not drawn");
        return f;
    }
    f.bold = fc_match("DejaVu Sans:bold");
    if (f.bold.empty()) f.bold = f.regular;
    log_info("text", "font: " + f.regular + ", bold: " + f.bold);
    return f;
}

struct ScriptFont {
    const char* name;
    const char* family;  // the Noto font first
    const char* lang;    // else any font for this language that holds the script
    FcChar32 sample;     // a letter of the script
};

const ScriptFont& script_font(i18n::Script s) {
    // Indexed by the value of Script, unchecked: the rows must keep the order of that enum, and a
    // new script needs a row here and larger arrays in script_fonts.
    static const ScriptFont fonts[] = {
        {"Latin", "DejaVu Sans", "en", U'a'},
        {"Devanagari", "Noto Sans Devanagari", "hi", U'\u0915'},
        {"Bengali", "Noto Sans Bengali", "bn", U'\u0995'},
        {"Arabic", "Noto Sans Arabic", "ar", U'\u0628'},
    };
    return fonts[static_cast<int>(s)];
}

FontFiles find_script_fonts(i18n::Script s) {
    const ScriptFont& wanted = script_font(s);
    FontFiles f;
    if (!started()) return f;
    const std::string family = wanted.family, by_lang = std::string(":lang=") + wanted.lang;
    f.regular = fc_match(family.c_str(), wanted.sample);
    if (f.regular.empty()) f.regular = fc_match(by_lang.c_str(), wanted.sample);
    if (f.regular.empty()) {
        log_error("text", std::string("no font for the ") + wanted.name +
                              " script found through fontconfig (install fonts-noto-core): its languages are shown in English");
        return f;
    }
    f.bold = fc_match((family + ":bold").c_str(), wanted.sample);
    if (f.bold.empty()) f.bold = f.regular;
    log_info("text", std::string(wanted.name) + " font: " + f.regular + ", bold: " + f.bold);
    return f;
}
}  // namespace

const FontFiles& system_fonts() {
    static const FontFiles fonts = find_fonts();
    return fonts;
}

const FontFiles& script_fonts(i18n::Script script) {
    if (script == i18n::Script::Latin) return system_fonts();
    static std::mutex lock;
    static FontFiles found[4];
    static bool looked[4] = {};
    // Guards both arrays during a search. The reference stays valid after the lock is released,
    // since a slot is written once, before it is first returned.
    std::lock_guard<std::mutex> hold(lock);
    const int i = static_cast<int>(script);
    if (!looked[i]) {
        found[i] = find_script_fonts(script);
        // Set after a failed search too, so a missing font is neither searched for nor logged
        // again.
        looked[i] = true;
    }
    return found[i];
}

bool script_font_found(i18n::Script script) { return script_fonts(script).found(); }

}  // namespace engine
