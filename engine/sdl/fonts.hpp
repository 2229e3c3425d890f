#pragma once
// The font files of the text renderer, from the system's fontconfig: DejaVu Sans (fonts-dejavu-core)
// where it is installed, else the scalable font fontconfig offers in its place. No font at all is
// reported once in the log; texts are then not drawn, and nothing else changes.

#include <string>

namespace engine {

struct FontFiles {
    std::string regular;
    std::string bold;  // the regular file when no bold face is found
    bool found() const { return !regular.empty(); }
};

// Looked up once per run.
const FontFiles& system_fonts();

}  // namespace engine
