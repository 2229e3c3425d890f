#pragma once
// The engine's log: debug, info, warning and error lines, safe from any thread.
// Lines go to standard error and, once a file is attached, to that file too. Debug lines are
// dropped unless verbose is on. Every line is also kept in memory so that scripts can ask whether
// something was logged since the start.

#include <cstdint>
#include <cstdio>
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

    // True when a kept line contains the text.
    bool contains(std::string_view text) const;
    std::vector<std::string> lines() const;
    void clear_history();

private:
    Log() = default;
    mutable std::mutex m_mutex;
    bool m_verbose = false;
    bool m_echo = true;
    std::FILE* m_file = nullptr;
    std::vector<std::string> m_history;
};

void log_debug(std::string_view subsystem, std::string_view message);
void log_info(std::string_view subsystem, std::string_view message);
void log_warning(std::string_view subsystem, std::string_view message);
void log_error(std::string_view subsystem, std::string_view message);

}  // namespace engine
