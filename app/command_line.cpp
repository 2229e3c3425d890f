/*
 * Reads the argument list in one pass from left to right and stops at the first error, which is
 * returned as text beside the options instead of being printed. Each turn splits an argument into
 * a name and perhaps an inline value, then hands it to one of two helpers, for switches or for
 * options with a value. Numbers go through strict readers that must use up the whole string. The
 * rule between --fresh and --data-dir is checked after the loop, so their order does not matter.
 */
#include "app/command_line.hpp"

#include "engine/core/i18n.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// Succeeds only when the number fits T and ends the string: "12x" stops at the x and fails, though
// 12 may already be in *out, so callers use it only on true. A minus is read only for a signed T:
// --seed -1 fails here, while --frames -1 is read and then refused by the caller's range check.
template <class T>
bool read_whole(const std::string& s, T* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Serves --pace as well as --fps. strtod also accepts "inf" and "nan" and turns a huge number into
// infinity, hence the isfinite test; *out changes only on success, and the range is left to the
// caller.
bool read_fps(const std::string& s, double* out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

// The defaults, language codes and exit statuses are written out by hand, so a change to Options
// or to the --language error text needs one here too.
std::string usage_text() {
    return "Usage: ludo [options]\n"
           "\n"
           "Starts Ludo Zorvane in a window, or runs a script of commands and checks without one.\n"
           "\n"
           "Options:\n"
           "  --help             show this text and exit\n"
           "  --version          show the name and version and exit\n"
           "  --script FILE      run the script headless; exit status 0 when every check held\n"
           "  --window           with --script: show the run in a real window at real speed\n"
           "  --fps N            simulated frames per second of headless runs (default 60)\n"
           "  --pace N           with a room with friends open, headless runs keep N simulated seconds\n"
           "                     to each second of the clock, as the other devices are real (default 1)\n"
           "  --seed N           seed the game's random draws (default: a new seed each run)\n"
           "  --data-dir DIR     keep the settings and the log in DIR instead of the user's data folder\n"
           "  --fresh            with --data-dir: start with a new, empty settings file there\n"
           "  --verbose          show debug lines in the log\n"
           "  --frames N         quit after N frames\n"
           "  --scene NAME       start at the named scene instead of the first one\n"
           "  --language CODE    this run in that language (en, hi, bn, ur, ar, pt_BR, es, fr, id; pseudo\n"
           "                     marks every translated text), whatever the settings and the desktop say\n"
           "\n"
           "Exit status: 0 on success, 1 when a script check failed or the game is already running with\n"
           "the data folder, 2 for a bad command line.\n";
}

std::string version_text() { return std::string(LUDO_NAME) + " " + LUDO_VERSION; }

// Options read before an error stay set in the result, so callers test ok() first: "--help
// --bogus" reports the unknown option and shows no help.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size() && r.ok(); ++i) {
        std::string name = args[i], value;
        bool inline_value = false;
        if (name.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so "--data-dir=a=b" gives the value "a=b".
            if (std::size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inline_value = true;
            }
        }
        auto flag = [&](bool* target) {
            if (inline_value) {
                r.error = name + " takes no value";
                return;
            }
            *target = true;
        };
        // Without an inline value this takes the next argument and moves the loop's own index past
        // it, so a value is not parsed again as an option. On failure the error is already set.
        auto take = [&](std::string* out) {
            if (!inline_value) {
                if (i + 1 >= args.size()) {
                    r.error = name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            // Refuses "--scene=" as well as an empty argument, because an empty string in Options
            // means the option was not given.
            if (value.empty()) {
                r.error = name + " needs a value";
                return false;
            }
            *out = value;
            return true;
        };
        std::string v;
        if (name == "--help" || name == "-h") {
            flag(&o.help);
        } else if (name == "--version") {
            flag(&o.version);
        } else if (name == "--window") {
            flag(&o.window);
        } else if (name == "--fresh") {
            flag(&o.fresh);
        } else if (name == "--verbose") {
            flag(&o.verbose);
        } else if (name == "--script") {
            take(&o.script);
        } else if (name == "--data-dir") {
            take(&o.data_dir);
        } else if (name == "--scene") {
            take(&o.scene);
        } else if (name == "--language") {
            // The lookup runs only after take succeeds, so the "needs a value" error is not
            // overwritten.
            if (take(&o.language) && !engine::i18n::find_language(o.language))
                r.error = "--language needs one of the game's languages (en, hi, bn, ur, ar, pt_BR, es, fr, id, pseudo), found \"" +
                          o.language + "\"";
        } else if (name == "--fps") {
            if (take(&v) && (!read_fps(v, &o.fps) || o.fps <= 0 || o.fps > 10000))
                r.error = "--fps needs a number of frames per second above 0 (up to 10000), found \"" + v + "\"";
        } else if (name == "--pace") {
            // Zero must be refused because the headless loop divides simulated time by the pace:
            // at 2, ten simulated seconds fall due after five real ones.
            if (take(&v) && (!read_fps(v, &o.pace) || o.pace <= 0 || o.pace > 1000))
                r.error = "--pace needs a number above 0 (up to 1000), found \"" + v + "\"";
        } else if (name == "--seed") {
            std::uint64_t s = 0;
            if (take(&v)) {
                if (read_whole(v, &s))
                    o.seed = s;
                else
                    r.error = "--seed needs a whole number of 0 or more, found \"" + v + "\"";
            }
        } else if (name == "--frames") {
            std::int64_t n = 0;
            if (take(&v)) {
                // Zero is valid and ends the run before its first frame.
                if (read_whole(v, &n) && n >= 0)
                    o.frames = n;
                else
                    r.error = "--frames needs a whole number of 0 or more, found \"" + v + "\"";
            }
        } else if (name.rfind("-", 0) == 0) {
            r.error = "unknown option " + name;
        } else {
            r.error = "unexpected argument \"" + name + "\"";
        }
    }
    // A player's own settings are never removed by a slip of the command line: --fresh is for
    // folders given with --data-dir (tests), not for the user's data folder.
    if (r.error.empty() && o.fresh && o.data_dir.empty()) r.error = "--fresh needs --data-dir (it never clears the user's own settings)";
    return r;
}

}  // namespace app
