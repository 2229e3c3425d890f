/*
 * Opens links, tells whether the machine has a route to the internet, gives the local time, and
 * passes quit, sleep, toast and share requests to the world or to installed callbacks. A link goes
 * through is_openable_link, find_program and spawn_detached in turn, and a refusal at one step is
 * logged and ends the attempt. Reachability is judged from interface files and route tables
 * without sending anything: a default route must lead through an interface that is up. Values set
 * by hand come first: m_online before the watch, m_clock before the system time.
 */
#include "engine/platform/desktop_platform.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/world.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/ui/toast.hpp"

namespace engine {

// [SECTION] links
// [SECTION] reachability
// [SECTION] the rest of the services

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case. The ASCII arithmetic keeps the
// result independent of the locale.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool is_executable_file(const std::string& path) {
    struct stat st {};
    // The regular-file test is needed because X_OK also succeeds on a folder that may be searched.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's full path: as given when it is absolute, else the first match in `dirs`, which
// are taken only when absolute themselves. "" when there is none.
std::string find_program(const std::string& program, const std::vector<std::string>& dirs) {
    if (program.empty()) return "";
    if (program.front() == '/') return is_executable_file(program) ? program : "";
    // A relative path with a slash would not be a plain name to look up in `dirs`, so it finds
    // nothing.
    if (program.find('/') != std::string::npos) return "";
    for (const std::string& dir : dirs) {
        if (dir.empty() || dir.front() != '/') continue;
        std::string candidate = dir + "/" + program;
        if (is_executable_file(candidate)) return candidate;
    }
    return "";
}

// Starts `program url` detached from this process (its own session, reaped by init), without a
// shell: the URL is one argument whatever it contains.
bool spawn_detached(const std::string& program, const std::string& url) {
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::setsid();
        pid_t grandchild = ::fork();
        // The middle process exits at once, which orphans the grandchild and lets the parent's
        // wait end quickly. _exit skips the exit handlers and stdio buffers inherited from the
        // parent; the status tells whether the second fork worked.
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        int null_fd = ::open("/dev/null", O_RDONLY);
        if (null_fd >= 0) {
            ::dup2(null_fd, STDIN_FILENO);
            // If a standard descriptor was closed, open may have returned its number; closing that
            // would undo the redirection or free a standard slot.
            if (null_fd > STDERR_FILENO) ::close(null_fd);
        }
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Failure here means the middle process reported a failed second fork. Whether execv worked is
    // known only in the grandchild, so true does not prove that the program ran.
    return !(WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "";
    std::ostringstream out;
    // Copies until the end of the stream without asking for a size, since files under /proc report
    // a size of 0.
    out << in.rdbuf();
    return out.str();
}

// Kernel files end their values with a newline; left in place, "up\n" would not compare equal to
// "up".
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

constexpr unsigned long kIffUp = 0x1, kIffLoopback = 0x8, kIffRunning = 0x40;
constexpr unsigned long kRtfUp = 0x1, kRtfReject = 0x200;

// Interfaces other than loopback that are up: operstate "up", or "unknown" (tunnels, ppp) with the
// up and running flags set.
std::set<std::string> up_interfaces(const std::string& sys_class_net) {
    std::set<std::string> up;
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an empty walk instead of
    // an exception, so no interface counts as up.
    for (const auto& entry : std::filesystem::directory_iterator(sys_class_net, ec)) {
        std::string name = entry.path().filename().string();
        if (name == "lo") continue;
        std::string dir = entry.path().string() + "/";
        // The file holds hex text, and base 16 accepts its 0x prefix. 0x10d1 has the up and
        // running bits but not loopback, so that interface counts even when its operstate is
        // "unknown". An unreadable file gives 0.
        unsigned long flags = std::strtoul(trimmed(read_text(dir + "flags")).c_str(), nullptr, 16);
        if (flags & kIffLoopback) continue;
        std::string state = trimmed(read_text(dir + "operstate"));
        bool running = (flags & kIffUp) && (flags & kIffRunning);
        if (state == "up" || (state == "unknown" && running)) up.insert(name);
    }
    return up;
}

// /proc/net/route: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", hex fields.
bool has_default_route_v4(const std::string& table, const std::set<std::string>& up) {
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (std::strtoul(dest.c_str(), nullptr, 16) == 0 && std::strtoul(mask.c_str(), nullptr, 16) == 0 &&
            (f & kRtfUp) && !(f & kRtfReject) && up.count(iface))
            return true;
    }
    return false;
}

// /proc/net/ipv6_route: "dest dest_len src src_len next_hop metric refcnt use flags iface", no header.
bool has_default_route_v6(const std::string& table, const std::set<std::string>& up) {
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string dest, dest_len, src, src_len, next_hop, metric, refcnt, use, flags, iface;
        if (!(fields >> dest >> dest_len >> src >> src_len >> next_hop >> metric >> refcnt >> use >> flags >> iface))
            continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // Thirty-two zero digits with length 00 are ::/0. A line with flags 00200200 on lo is
        // refused: the up bit is clear, the reject bit is set and lo is never in `up`.
        if (dest == std::string(32, '0') && dest_len == "00" && (f & kRtfUp) && !(f & kRtfReject) && up.count(iface))
            return true;
    }
    return false;
}

}  // namespace

bool is_openable_link(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (starts_with_nocase(url, scheme)) {
            std::string_view rest = url.substr(scheme.size());
            return !rest.empty() && rest.front() != '/';
        }
    // 7 is the length of "mailto:", so the bare scheme is refused.
    if (starts_with_nocase(url, "mailto:")) return url.size() > 7;
    return false;
}

DesktopPlatform::DesktopPlatform(World& world, PlatformConfig config)
    : m_world(world), m_config(std::move(config)) {
    // The function captures copies of the three paths rather than `this`, so it touches no member
    // of the platform when the watch calls it.
    m_reachability = std::make_unique<ReachabilityWatch>(
        [routes = m_config.proc_net_route, routes6 = m_config.proc_net_ipv6_route, net = m_config.sys_class_net] {
            std::set<std::string> up = up_interfaces(net);
            // Without an interface up no route can count, so the tables are not read.
            if (up.empty()) return false;
            return has_default_route_v4(read_text(routes), up) || has_default_route_v6(read_text(routes6), up);
        },
        m_config.reachability_interval,
        // The kernel tells of changes to the machine's own network state; files of a test's are read
        // every interval.
        m_config.proc_net_route == PlatformConfig{}.proc_net_route && m_config.sys_class_net == PlatformConfig{}.sys_class_net
            ? kernel_network_changes()
            : -1);
}

DesktopPlatform::~DesktopPlatform() = default;

// [SECTION] links

bool DesktopPlatform::open_link(const std::string& url) {
    if (!is_openable_link(url)) {
        log_warning("platform", "not opening a link that is not http, https or mailto: " + url);
        return false;
    }
    std::string program = find_program(m_config.link_opener, m_config.program_dirs);
    if (program.empty()) {
        log_warning("platform", "no " + m_config.link_opener + " to open " + url);
        return false;
    }
    if (!spawn_detached(program, url)) {
        log_error("platform", "could not start " + program + " for " + url + ": " + std::strerror(errno));
        return false;
    }
    log_info("platform", "opening " + url);
    return true;
}

// [SECTION] reachability

bool DesktopPlatform::internet_reachable() const {
    // An override works both ways: false reports no connection even when a route exists.
    if (m_online) return *m_online;
    return m_reachability->reachable();
}

// [SECTION] the rest of the services

void DesktopPlatform::quit() { m_world.request_quit(); }

void DesktopPlatform::set_never_sleep(bool never) {
    m_never_sleep = never;
    if (m_sleep_control) m_sleep_control(never);
}

void DesktopPlatform::set_sleep_control(std::function<void(bool)> control) {
    m_sleep_control = std::move(control);
    // Hands over the state remembered so far, so a set_never_sleep call made before the control
    // was installed still takes effect.
    if (m_sleep_control) m_sleep_control(m_never_sleep);
}

void DesktopPlatform::show_toast(const std::string& text) { m_world.service<ToastQueue>().show(text); }

void DesktopPlatform::share(const std::string& chooser_title, const std::string& subject, const std::string& title,
                            const std::string& body) {
    if (!m_share) {
        log_info("platform", "nothing to share with (\"" + chooser_title + "\"): " + subject + " | " + body);
        return;
    }
    m_share(ShareRequest{chooser_title, subject, title, body});
}

void DesktopPlatform::set_clock(LocalTime at) {
    // The world clock's reading is kept beside the set time, and local_time counts on from that
    // pair.
    m_clock = ClockOverride{with_weekday(at), m_world.clock().real_time()};
}

LocalTime DesktopPlatform::local_time() const {
    if (m_clock) {
        // Whole seconds that have run since the clock was set, never ahead of them.
        double elapsed = m_world.clock().real_time() - m_clock->real_time_at_set;
        // The small addition absorbs rounding error in the subtraction: 2.9999999999 counts as 3
        // seconds, while 2.5 still counts as 2.
        return add_seconds(m_clock->at, static_cast<std::int64_t>(std::floor(elapsed + 1e-9)));
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime t;
    // The C library counts years from 1900 and months from 0.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    // tm_sec can be 60 in a leap second; it is held at 59.
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    t.weekday = tm.tm_wday;
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
    t.utc_offset_minutes = static_cast<int>(tm.tm_gmtoff / 60);
    return t;
}

}  // namespace engine
