#pragma once
// The font files of the text renderer, from the system's fontconfig: DejaVu Sans (fonts-dejavu-core)
// where it is installed, else the scalable font fontconfig offers in its place, for Latin texts,
// digits and signs; and for each other script the game's languages write in, a font that holds it
// (Debian's Noto fonts, fonts-noto-core: Noto Sans Devanagari, Noto Sans Bengali, Noto Sans
// Arabic). No font at all is reported once in the log; texts are then not drawn, and nothing else
// changes. A script without a font is logged once too; its languages are then not offered.

#include <string>

#include "engine/core/i18n.hpp"

namespace engine {

struct FontFiles {
    std::string regular;
    std::string bold;  // the regular file when no bold face is found
    bool found() const { return !regular.empty(); }
};

// Looked up once per run.
const FontFiles& system_fonts();
// The font of a script; Latin's is system_fonts(). Empty when fontconfig offers none that holds it.
const FontFiles& script_fonts(i18n::Script script);
bool script_font_found(i18n::Script script);

}  // namespace engine
