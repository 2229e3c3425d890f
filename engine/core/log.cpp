#include "engine/core/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace engine {

namespace {
const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::set_verbose(bool verbose) {
    std::lock_guard lock(m_mutex);
    m_verbose = verbose;
}

bool Log::verbose() const {
    std::lock_guard lock(m_mutex);
    return m_verbose;
}

bool Log::attach_file(const std::string& path, std::uintmax_t rotate_over_bytes) {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > rotate_over_bytes)
        std::rename(path.c_str(), (path + ".1").c_str());
    // Opened without waiting (a FIFO would wait for a reader), and kept only when it is a regular
    // file; not inherited by programs the game starts (a link opener).
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND) != 0 ||
        !(m_file = ::fdopen(fd, "a"))) {
        ::close(fd);
        return false;
    }
    return true;
}

void Log::detach_file() {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

void Log::set_echo_stderr(bool echo) {
    std::lock_guard lock(m_mutex);
    m_echo = echo;
}

void Log::write(LogLevel level, std::string_view subsystem, std::string_view message) {
    std::string line;
    line.reserve(subsystem.size() + message.size() + 16);
    line.append(level_name(level)).append(" ").append(subsystem).append(": ").append(message);

    std::lock_guard lock(m_mutex);
    if (level == LogLevel::Debug && !m_verbose) return;
    for (auto& [text, w] : m_watches)
        if (!w.seen && line.find(text) != std::string::npos) w.seen = true;
    if (m_kept.size() == kKeptLines) m_kept.pop_front();
    m_kept.push_back(line);
    if (m_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (m_file) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::fprintf(m_file, "%s %s\n", stamp, line.c_str());
        std::fflush(m_file);
    }
}

void Log::watch(const std::string& text) {
    std::lock_guard lock(m_mutex);
    Watch& w = m_watches[text];
    if (w.users++ > 0) return;
    for (const auto& line : m_kept)
        if (line.find(text) != std::string::npos) w.seen = true;
}

void Log::unwatch(const std::string& text) {
    std::lock_guard lock(m_mutex);
    auto it = m_watches.find(text);
    if (it != m_watches.end() && --it->second.users <= 0) m_watches.erase(it);
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_watches.find(text); it != m_watches.end() && it->second.seen) return true;
    for (const auto& line : m_kept)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(m_mutex);
    return {m_kept.begin(), m_kept.end()};
}

void Log::clear_history() {
    std::lock_guard lock(m_mutex);
    m_kept.clear();
    for (auto& [text, w] : m_watches) w.seen = false;
}

void log_debug(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Debug, s, m); }
void log_info(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Info, s, m); }
void log_warning(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Warning, s, m); }
void log_error(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Error, s, m); }

}  // namespace engine
