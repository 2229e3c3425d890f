/*
 * Builds the data folder's path as a string ending in a slash, then passes it without that slash
 * to make_directories. The organisation and application names are added only below the user's base
 * folder; an override is used as it stands.
 */
#include "engine/platform/data_dir.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {

std::string with_slash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

std::string home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with `found` null, so both are tested. The returned string
    // copies pw_dir before `buf`, which holds it, goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool make_directories(const std::string& path) {
    if (path.empty()) return false;
    // Each prefix ending at a '/' (and the whole path), shortest first.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        // For "/a/b/" this makes "/a" at i = 2 and "/a/b" at i = 4; the whole path at i = 5 ends
        // in a slash and is skipped below.
        if (i != path.size() && path[i] != '/') continue;
        std::string prefix = path.substr(0, i);
        if (prefix.empty() || prefix.back() == '/') continue;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir gives when a plain file has the name, so the last word is whether
    // the path is a folder.
    return is_directory(path);
}

std::string resolve_data_dir(const std::string& override_dir, const DataFolderNames& names) {
    std::string dir;
    if (!override_dir.empty()) {
        dir = with_slash(override_dir);
    } else {
        // The base directory rule: a path that is not absolute is invalid and ignored, like an empty one.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        std::string base;
        if (xdg && xdg[0] == '/') {
            base = xdg;
        } else {
            std::string home = home_dir();
            if (home.empty()) {
                log_error("platform", "no home folder; keeping data in the current folder");
                home = ".";
            }
            base = with_slash(home) + ".local/share";
        }
        dir = with_slash(base) + names.organisation + "/" + names.application + "/";
    }
    if (!make_directories(dir.substr(0, dir.size() - 1)))
        log_error("platform", "cannot create the data folder " + dir + ": " + std::strerror(errno));
    return dir;
}

}  // namespace engine
