#pragma once
// Writing a file that replaces whatever regular file had its name, never writing through what the
// name points to: the bytes go to a new temporary file in the same folder, which is then renamed
// over the name. A name that is anything but a regular file or nothing (a symlink, a FIFO, a
// folder, a device) is refused, so a write can neither block on a FIFO nor land in the file a
// link names (the settings file, say).

#include <functional>
#include <string>

namespace engine {

// Why a file may not be written under `path` ("... is a symbolic link; nothing is written through
// it"), or "" when it may (a regular file or nothing there).
std::string refusal_to_replace(const std::string& path);

// `write` gets the temporary file's descriptor and says whether all went in. False, with the
// reason in *error, when nothing was written under the name.
bool replace_file(const std::string& path, const std::function<bool(int fd)>& write, std::string* error);

}  // namespace engine
