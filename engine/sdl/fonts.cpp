#include "engine/sdl/fonts.hpp"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.hpp"

namespace engine {

namespace {
bool is_file(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fontconfig's best file for a fixed pattern (no outside text reaches the command).
std::string fc_match(const char* pattern) {
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    return is_file(out) ? out : std::string();
}

FontFiles find_fonts() {
    static const char* kFolders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                     "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"};
    FontFiles f;
    for (const char* dir : kFolders) {
        std::string regular = std::string(dir) + "DejaVuSans.ttf";
        if (!is_file(regular)) continue;
        f.regular = regular;
        std::string bold = std::string(dir) + "DejaVuSans-Bold.ttf";
        f.bold = is_file(bold) ? bold : regular;
        return f;
    }
    f.regular = fc_match("DejaVu Sans");
    if (f.regular.empty()) f.regular = fc_match("sans-serif");
    if (f.regular.empty()) {
        log_error("text", "no font found (install fonts-dejavu-core): texts are not drawn");
        return f;
    }
    f.bold = fc_match("DejaVu Sans:bold");
    if (f.bold.empty()) f.bold = f.regular;
    log_info("text", "font: " + f.regular);
    return f;
}
}  // namespace

const FontFiles& system_fonts() {
    static const FontFiles fonts = find_fonts();
    return fonts;
}

}  // namespace engine
