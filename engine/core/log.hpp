#pragma once
// The engine's log: debug, info, warning and error lines, safe from any thread.
// Lines go to standard error and, once a file is attached, to that file too. Debug lines are
// dropped unless verbose is on.
//
// In memory the log keeps only the last kKeptLines lines, so a long session does not grow with
// it. Whether a text was logged at all since the start (a script's `logged`) is kept for watched
// texts: a watch notes every line that contains its text from when it is added, however many lines
// pass after it, and the kept lines at that moment count too. clear_history() is the new start.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static Log& instance();

    void set_verbose(bool verbose);
    bool verbose() const;
    // A file over this size when it is attached is moved to "<path>.1" (replacing an older one), so
    // the log of a long-lived install stays small.
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

    // Attaches a file (appended to). Returns false when it cannot be opened; stderr keeps working.
    bool attach_file(const std::string& path, std::uintmax_t rotate_over_bytes = kRotateBytes);
    void detach_file();
    void set_echo_stderr(bool echo);

    void write(LogLevel level, std::string_view subsystem, std::string_view message);

    static constexpr std::size_t kKeptLines = 2000;
    // Watches are counted: a text is watched until unwatch() was called as often as watch().
    void watch(const std::string& text);
    void unwatch(const std::string& text);
    // True when a watched text was seen since the start, or a kept line contains the text.
    bool contains(std::string_view text) const;
    // The kept lines, oldest first.
    std::vector<std::string> lines() const;
    // Forgets the kept lines and what the watches saw; the watches stay.
    void clear_history();

private:
    struct Watch {
        int users = 0;
        bool seen = false;
    };
    Log() = default;
    mutable std::mutex m_mutex;
    bool m_verbose = false;
    bool m_echo = true;
    std::FILE* m_file = nullptr;
    std::deque<std::string> m_kept;
    std::map<std::string, Watch, std::less<>> m_watches;
};

void log_debug(std::string_view subsystem, std::string_view message);
void log_info(std::string_view subsystem, std::string_view message);
void log_warning(std::string_view subsystem, std::string_view message);
void log_error(std::string_view subsystem, std::string_view message);

// A value from outside (a file, a script) as a log line may show it: on one line, with control
// characters and bytes that are no UTF-8 shown as escapes (\n, \t, \x1b, \u0085), and cut to
// about `limit` bytes with its whole length after it ("... (1048576 bytes)"), so that no stored
// text can forge a line, drive the terminal or make a line of a megabyte.
std::string printable(std::string_view value, std::size_t limit = 200);

}  // namespace engine
