/*
 * Formats each log line once and passes it to the watches, the bounded in-memory history, standard
 * error and an optional file. One mutex guards all of that state, and it is not recursive, so code
 * holding it must not call another locking method of Log. contains() answers from a watch's sticky
 * flag first and from the kept lines second. printable() stands apart: it touches no log state and
 * makes a value fit to be put into a message.
 */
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

// The old file is closed before anything can fail, so a false return leaves no file attached, even
// if one was before. Rotation comes before the open, which would otherwise go on appending to the
// large file. A file of exactly the limit is not rotated.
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
    // The checks run in order. F_SETFL drops O_NONBLOCK, needed only for the open itself, and
    // fdopen comes last because on success the stream owns the descriptor; close(fd) is therefore
    // reached only while no stream has it.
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
    // The 16 covers the longest level, "warning" (7), plus a space and ": ", 10 characters in all.
    line.reserve(subsystem.size() + message.size() + 16);
    line.append(level_name(level)).append(" ").append(subsystem).append(": ").append(message);

    std::lock_guard lock(m_mutex);
    // Tested before the watches and the history, so a dropped debug line is not seen by contains()
    // either.
    if (level == LogLevel::Debug && !m_verbose) return;
    for (auto& [text, w] : m_watches)
        if (!w.seen && line.find(text) != std::string::npos) w.seen = true;
    // Making room before the push keeps the history at kKeptLines or fewer.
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
        // Flushed per line, so lines already written are not lost in the stream's buffer if the
        // process crashes.
        std::fflush(m_file);
    }
}

void Log::watch(const std::string& text) {
    std::lock_guard lock(m_mutex);
    Watch& w = m_watches[text];
    // Only the first user scans the history; for later ones the entry has been noting lines since
    // then.
    if (w.users++ > 0) return;
    for (const auto& line : m_kept)
        if (line.find(text) != std::string::npos) w.seen = true;
}

void Log::unwatch(const std::string& text) {
    std::lock_guard lock(m_mutex);
    auto it = m_watches.find(text);
    // The last user's leaving erases the seen flag too, so a later watch() starts again from the
    // kept lines alone.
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

// The limit counts input bytes; the result can be longer, since one byte may become a
// four-character escape such as \x1b.
std::string printable(std::string_view value, std::size_t limit) {
    const bool cut = value.size() > limit;
    std::string_view shown = cut ? value.substr(0, limit) : value;
    std::string out;
    out.reserve(shown.size() + 16);
    auto hex = [&](unsigned v, const char* form) {
        char buf[16];
        std::snprintf(buf, sizeof buf, form, v);
        out += buf;
    };
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) hex(c, "\\x%02x");
        if (c < 0x20 || c == 0x7f) {
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence is kept (the C1 controls among them escaped); any other byte is
        // shown as an escape. A sequence the cut splits is dropped.
        const std::size_t n = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // Lead bytes from 0xf5 up get n = 3 above and are rejected here. The length test must come
        // first, as it keeps the loop below from reading past the end.
        bool whole = n > 0 && c < 0xf5 && i + n <= shown.size();
        for (std::size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(shown[i + k]) & 0xc0) == 0x80;
        if (whole) {  // no overlong forms, surrogates or code points past U+10FFFF
            const auto second = static_cast<unsigned char>(shown[i + 1]);
            whole = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0) && !(c == 0xf0 && second < 0x90) &&
                    !(c == 0xf4 && second >= 0x90);
        }
        // With a limit of 200, a two-byte character starting at index 199 is dropped. At the true
        // end of an uncut value the same lone byte is escaped instead.
        if (n > 0 && i + n > shown.size() && cut) break;
        // Only the lead byte is escaped, and decoding resumes at the next one, so valid text after
        // a bad byte survives.
        if (!whole) {
            hex(c, "\\x%02x");
            ++i;
            continue;
        }
        const auto c1 = static_cast<unsigned char>(shown[i + 1]);
        if (n == 2 && c == 0xc2 && c1 < 0xa0) hex(c1, "\\u%04x");
        else out.append(shown.substr(i, n));
        i += n;
    }
    if (cut) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

void log_debug(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Debug, s, m); }
void log_info(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Info, s, m); }
void log_warning(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Warning, s, m); }
void log_error(std::string_view s, std::string_view m) { Log::instance().write(LogLevel::Error, s, m); }

}  // namespace engine
