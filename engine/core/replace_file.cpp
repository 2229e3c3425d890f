/*
 * Writes a file by letting the caller's callback fill a hidden temporary neighbour and renaming
 * that over the target, so a failed attempt leaves the earlier file as it was.
 */
#include "engine/core/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

std::string refusal_to_replace(const std::string& path) {
    struct stat st {};
    // lstat examines a link itself, where stat would follow it. When it fails, as for a missing
    // name, there is no objection.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    const char* kind = S_ISLNK(st.st_mode)    ? "a symbolic link"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                                              : "no regular file";
    return path + " is " + kind + "; nothing is written through it";
}

bool replace_file(const std::string& path, const std::function<bool(int fd)>& write, std::string* error) {
    if (std::string refusal = refusal_to_replace(path); !refusal.empty()) {
        *error = refusal;
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "a/b.json" gives "a/.b.json.XXXXXX", and mkstemp fills in the X's. The folder must be the
    // same because rename cannot cross file systems.
    std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = "cannot make a file in " + folder + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    const bool written = write(fd);
    // Closed even after a failed write, and checked because some write errors surface only here.
    // The callback must leave the descriptor open.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        *error = "cannot write " + path;
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot put the file in place as " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
