#include "engine/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/core/log.hpp"

namespace engine {

namespace {
bool is_file(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fontconfig's best scalable font file for a pattern ("DejaVu Sans:bold"), or "" when it has none.
// Whatever the machine's fontconfig setup offers is taken: nothing is looked up beside the program.
std::string fc_match(const char* pattern_text) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    if (!pattern) return {};
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* found = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) file = reinterpret_cast<const char*>(found);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return is_file(file) ? file : std::string();
}

FontFiles find_fonts() {
    FontFiles f;
    if (!FcInit()) {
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
}  // namespace

const FontFiles& system_fonts() {
    static const FontFiles fonts = find_fonts();
    return fonts;
}

}  // namespace engine
