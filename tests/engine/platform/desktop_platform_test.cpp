// The desktop services: the link check and the opener's arguments, reachability from a fake
// network state, the replaceable clock, and the small services routed to the engine.

#include "engine/platform/desktop_platform.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/ui/toast.hpp"

namespace {

namespace fs = std::filesystem;
using engine::DesktopPlatform;
using engine::LocalTime;
using engine::PlatformConfig;

struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("ludo-platform") {}
};

// Makes the parent folders first, so nested paths can be written in one call. Writing to an
// existing path replaces its content, which is how a test changes the fake network state while a
// platform is running.
void write_file(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A file that does not exist reads as "", so wait_for_lines can poll for one that has yet to
// appear.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The log is shared by the whole process, so its history is cleared on both ends of the scope:
// otherwise contains() could be satisfied by a message from an earlier test or loop pass.
struct QuietLog {
    QuietLog() {
        engine::Log::instance().set_echo_stderr(false);
        engine::Log::instance().clear_history();
    }
    ~QuietLog() {
        engine::Log::instance().set_echo_stderr(true);
        engine::Log::instance().clear_history();
    }
};

// [SECTION] links

TEST(DesktopPlatform, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=com.zorvane.ludo", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Privacy", true},
        {"mailto:someone@example.com?subject=Ludo", true},
        {"https://example.com/a;b&c$(d)`e`|f", true},  // one argument whatever it holds
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"-https://example.com", false},
        {"https:/example.com", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"mailto:", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x7f", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::is_openable_link(c.url), c.openable) << c.url;
}

// An opener that appends its arguments, one per line, to a file beside it.
std::string fake_opener(const TempDir& dir) {
    // The quoted "$@" keeps each argument whole, so a link split in two would show up as two
    // lines. The output path is written into the script, which makes it independent of the folder
    // the opener runs in, and the file exists only if the opener has run.
    std::string path = dir.path + "/opener";
    write_file(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + dir.path + "/opened\"; done\n");
    // A file written through ofstream has no execute permission, and without it the script could
    // not be started.
    chmod(path.c_str(), 0755);
    return path;
}

// Waits for the detached opener to have written `lines` lines (it runs in its own process).
std::string wait_for_lines(const std::string& path, int lines) {
    // Polls for at most 500 x 10 ms, about 5 seconds plus reading time, and returns as soon as
    // enough lines are there. On a timeout the caller gets whatever was written, so its own
    // comparison fails and shows the text.
    for (int i = 0; i < 500; ++i) {
        std::string text = read_file(path);
        if (std::count(text.begin(), text.end(), '\n') >= lines) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return read_file(path);
}

TEST(DesktopPlatform, OpenLinkHandsTheUrlToTheOpenerAsOneArgument) {
    QuietLog quiet;
    TempDir dir;
    engine::Engine eng;
    PlatformConfig config;
    config.link_opener = fake_opener(dir);
    DesktopPlatform platform(eng, config);

    platform.open_link("file:///etc/passwd");                        // refused: never reaches the opener
    platform.open_link("https://example.com/x;touch pwned'\"$(id)");  // refused: holds a space
    platform.open_link("https://example.com/p?a=1&b=$(id);`id`|x");
    // One of the three links is accepted, so a single line is the whole expected file, and the
    // comparison checks the exact text as well as the count.
    std::string opened = wait_for_lines(dir.path + "/opened", 1);
    EXPECT_EQ(opened, "https://example.com/p?a=1&b=$(id);`id`|x\n");
    EXPECT_FALSE(fs::exists(dir.path + "/pwned"));
    EXPECT_TRUE(engine::Log::instance().contains("warning platform: not opening a link"));
    EXPECT_TRUE(engine::Log::instance().contains("info platform: opening https://example.com/p?a=1"));
}

// The opener comes from the system's own folders: never from the current folder (an empty PATH
// entry used to mean it), nor from a relative path.
TEST(DesktopPlatform, TheOpenerIsFoundByAnAbsolutePathInTheSystemFoldersOnly) {
    // Each folder gets its own copy of the opener that writes beside itself, so the place of the
    // "opened" file tells which copy ran.
    TempDir system_dir, here;
    fake_opener(system_dir);
    std::string in_here = fake_opener(here);
    struct Case {
        std::string opener;
        std::vector<std::string> dirs;
        std::string opened_in;  // "" when nothing may run
    };
    // The "./opener" case is refused although such a file exists in the current folder, and the
    // last case needs no search folders because its path is already absolute.
    const Case cases[] = {
        {"opener", {system_dir.path}, system_dir.path},
        {"opener", {"", ".", "relative", system_dir.path}, system_dir.path},  // non-absolute folders skipped
        {"opener", {"", "."}, ""},
        {"./opener", {system_dir.path}, ""},
        {in_here, {}, here.path},  // an absolute path as configured
    };
    std::string cwd = fs::current_path();
    fs::current_path(here.path);
    const char* old_path = std::getenv("PATH");
    std::string saved_path = old_path ? old_path : "";
    // The leading ":" is an empty PATH entry, which a usual PATH search takes for the current
    // folder. That folder holds an opener, so a lookup through PATH would find it and fail the
    // cases that expect otherwise.
    setenv("PATH", (":" + saved_path).c_str(), 1);
    for (const Case& c : cases) {
        QuietLog quiet;
        // Both output files are cleared for each case, because the script appends and an old line
        // would count as a new run.
        fs::remove(system_dir.path + "/opened");
        fs::remove(here.path + "/opened");
        engine::Engine eng;
        PlatformConfig config;
        config.link_opener = c.opener;
        config.program_dirs = c.dirs;
        DesktopPlatform platform(eng, config);
        platform.open_link("https://example.com/");
        if (c.opened_in.empty()) {
            // Nothing is started here, so there is no output to wait for; the log message is the
            // sign that the search came up empty.
            EXPECT_TRUE(engine::Log::instance().contains("no " + c.opener + " to open")) << c.opener;
        } else {
            EXPECT_EQ(wait_for_lines(c.opened_in + "/opened", 1), "https://example.com/\n") << c.opener;
        }
        // Looks at the folders that should have stayed untouched; with an empty opened_in that is
        // both of them.
        for (const std::string& folder : {system_dir.path, here.path})
            if (folder != c.opened_in) { EXPECT_FALSE(fs::exists(folder + "/opened")) << c.opener << " in " << folder; }
    }
    setenv("PATH", saved_path.c_str(), 1);
    // Leaves the temporary folder before the TempDir objects are destroyed at the end of the test.
    fs::current_path(cwd);
}

TEST(DesktopPlatform, WithoutAnOpenerALinkIsOnlyLogged) {
    QuietLog quiet;
    engine::Engine eng;
    PlatformConfig config;
    config.link_opener = "ludo-no-such-opener";
    DesktopPlatform platform(eng, config);
    platform.open_link("https://example.com");
    EXPECT_TRUE(engine::Log::instance().contains("no ludo-no-such-opener to open https://example.com"));
}

// [SECTION] reachability

struct Interface {
    // The name becomes a folder under the fake sys/class/net, and the other two become the text of
    // the files of the same names in it.
    std::string name, operstate, flags;
};

struct Network {
    std::vector<Interface> interfaces;
    std::string route;       // /proc/net/route
    std::string ipv6_route;  // /proc/net/ipv6_route
};

const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A zero destination with a zero mask matches any address, which makes this the default route. The
// flags are hexadecimal and their lowest bit means the route is up: "0003" has it, "0002" does
// not.
std::string v4_default(const std::string& iface, const std::string& flags = "0003") {
    return iface + "\t00000000\t0101A8C0\t" + flags + "\t0\t0\t100\t00000000\t0\t0\t0\n";
}
// The mask is not zero, so this route covers only the local network and must not count as a way to
// the internet.
std::string v4_lan(const std::string& iface) {
    return iface + "\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
}
// The IPv6 table has no header line and puts the interface last. The all-zero destination with
// prefix length 00 is its default route.
std::string v6_default(const std::string& iface, const std::string& flags = "00000003") {
    return "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
           "fe800000000000000000000000000001 00000400 00000001 00000000 " + flags + "     " + iface + "\n";
}

// Lays the state out as files under dir and points the three config paths at them, so the
// machine's real network has no say in the result. The interface folder is made explicitly because
// a network without interfaces writes nothing into it.
PlatformConfig fake_network(const TempDir& dir, const Network& net) {
    PlatformConfig config;
    config.sys_class_net = dir.path + "/sys/class/net";
    config.proc_net_route = dir.path + "/proc/net/route";
    config.proc_net_ipv6_route = dir.path + "/proc/net/ipv6_route";
    fs::create_directories(config.sys_class_net);
    for (const auto& i : net.interfaces) {
        write_file(config.sys_class_net + "/" + i.name + "/operstate", i.operstate + "\n");
        write_file(config.sys_class_net + "/" + i.name + "/flags", i.flags + "\n");
    }
    write_file(config.proc_net_route, kRouteHeader + net.route);
    write_file(config.proc_net_ipv6_route, net.ipv6_route);
    return config;
}

TEST(DesktopPlatform, ReachabilityNeedsAnInterfaceUpAndADefaultRouteThroughIt) {
    // The lowest flag bit tells an interface that is up (0x1003) from one that is not (0x1002).
    // Both tunnels report the state "unknown", so only the flags separate them: 0x10d1 has the up
    // bit 0x1 and the running bit 0x40, 0x1090 has neither.
    const Interface lo{"lo", "unknown", "0x9"}, eth_up{"eth0", "up", "0x1003"}, eth_down{"eth0", "down", "0x1002"},
        wlan_up{"wlan0", "up", "0x1003"}, tun{"tun0", "unknown", "0x10d1"}, tun_stopped{"tun0", "unknown", "0x1090"};
    struct Case {
        const char* name;
        Network net;
        bool reachable;
    };
    // Both conditions must hold for the same interface: with eth0 down and wlan0 up, a default
    // route through eth0 is no help, nor is the local route of wlan0.
    const std::vector<Case> cases = {
        {"wired, default route", {{lo, eth_up}, v4_default("eth0") + v4_lan("eth0"), ""}, true},
        {"only loopback", {{lo}, v4_default("lo"), ""}, false},
        {"interface down", {{lo, eth_down}, v4_default("eth0"), ""}, false},
        {"up but only a local route", {{lo, eth_up}, v4_lan("eth0"), ""}, false},
        {"default route through the interface that is down",
         {{lo, eth_down, wlan_up}, v4_default("eth0") + v4_lan("wlan0"), ""}, false},
        {"default route not up", {{lo, eth_up}, v4_default("eth0", "0002"), ""}, false},
        {"IPv6 only", {{lo, wlan_up}, "", v6_default("wlan0")}, true},
        {"IPv6 reject route on loopback", {{lo, eth_up}, v4_lan("eth0"), v6_default("lo", "00200201")}, false},
        {"tunnel in state unknown, running", {{lo, tun}, v4_default("tun0"), ""}, true},
        {"tunnel in state unknown, not running", {{lo, tun_stopped}, v4_default("tun0"), ""}, false},
        {"nothing at all", {{}, "", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        engine::Engine eng;
        DesktopPlatform platform(eng, fake_network(dir, c.net));
        // Asked right after construction, so the first answer must already reflect the files and
        // not wait for a later refresh.
        EXPECT_EQ(platform.internet_reachable(), c.reachable);
    }
}

TEST(DesktopPlatform, TheOnlineOverrideReplacesTheNetworkState) {
    TempDir dir;
    engine::Engine eng;
    DesktopPlatform platform(eng, fake_network(dir, {{{"eth0", "up", "0x1003"}}, v4_default("eth0"), ""}));
    ASSERT_TRUE(platform.internet_reachable());
    platform.set_online_override(false);
    EXPECT_FALSE(platform.internet_reachable());
    platform.set_online_override(true);
    EXPECT_TRUE(platform.internet_reachable());
    // An empty override hands the answer back to the network state, which is still up; it does not
    // mean offline.
    platform.set_online_override(std::nullopt);
    EXPECT_TRUE(platform.internet_reachable());

    TempDir offline_dir;
    // An empty Network has no interfaces and no routes, which on its own gives false, so a true
    // answer can come only from the override.
    DesktopPlatform offline(eng, fake_network(offline_dir, {}));
    offline.set_online_override(true);
    EXPECT_TRUE(offline.internet_reachable());
}

TEST(DesktopPlatform, ReachabilityFollowsTheNetworkStateWithoutBeingAsked) {
    TempDir dir;
    engine::Engine eng;
    PlatformConfig config = fake_network(dir, {{{"eth0", "up", "0x1003"}}, v4_default("eth0"), ""});
    // A short interval lets the change be noticed within the polling below.
    config.reachability_interval = std::chrono::milliseconds(2);
    DesktopPlatform platform(eng, config);
    ASSERT_TRUE(platform.internet_reachable());
    // Only operstate changes; the flags file still says 0x1003 and the default route stays, so the
    // state "down" has to be enough by itself.
    write_file(config.sys_class_net + "/eth0/operstate", "down\n");  // the cable is pulled
    bool dropped = false;
    // Gives the platform up to 500 waits of 10 ms and stops at the first negative answer, so a
    // slow machine does not fail the test.
    for (int i = 0; i < 500 && !dropped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dropped = !platform.internet_reachable();
    }
    EXPECT_TRUE(dropped);
}

// [SECTION] the clock

LocalTime at(int y, int mo, int d, int h, int mi, int s) {
    LocalTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    t.weekday = 0;  // deliberately wrong: the clock derives it from the date
    return t;
}

TEST(DesktopPlatform, ASetClockRunsOnWithTheEnginesRealTime) {
    engine::Engine eng;
    DesktopPlatform platform(eng);
    // Without this head start, a clock that counted from the engine's start would go unnoticed;
    // here it would show 00:00:03 instead of 23:59:58.
    eng.frame(5.0);  // the clock is set at some real time after the start
    platform.set_clock(at(2026, 12, 22, 23, 59, 58));
    EXPECT_EQ(engine::format_round_trip(platform.local_time()), "2026-12-22T23:59:58.0000000+00:00");
    EXPECT_EQ(engine::weekday_name(platform.local_time().weekday), "Tuesday");

    // Real time runs while game time stands still; a second shows only once it is complete.
    eng.clock().set_time_scale(0);
    // Elapsed time since the clock was set adds up to 0.999, then 1.001, then 2.001 seconds, so
    // the display goes 58, 59 and over midnight to 00:00:00.
    eng.frame(0.999);
    EXPECT_EQ(platform.local_time().second, 58);
    eng.frame(0.002);
    EXPECT_EQ(platform.local_time().second, 59);
    eng.frame(1.0);
    LocalTime next_day = platform.local_time();
    EXPECT_EQ(engine::format_round_trip(next_day), "2026-12-23T00:00:00.0000000+00:00");
    EXPECT_EQ(engine::weekday_name(next_day.weekday), "Wednesday");
    // A full day in 86400 frames of one second. The total is then 86402.001 seconds, and the extra
    // thousandth keeps small rounding errors from falling back to 23:59:59.
    for (int i = 0; i < 60 * 60 * 24; ++i) eng.frame(1.0);
    EXPECT_EQ(engine::format_round_trip(platform.local_time()), "2026-12-24T00:00:00.0000000+00:00");

    // Setting it again starts from the new time; clearing it goes back to the machine.
    platform.set_clock(at(2027, 1, 1, 8, 0, 0));
    EXPECT_EQ(engine::format_round_trip(platform.local_time()), "2027-01-01T08:00:00.0000000+00:00");
    platform.clear_clock();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime machine = platform.local_time();
    // Compared as Unix seconds, so the machine's time zone must be accounted for in the
    // conversion; the 5 seconds allow for the time between the two readings.
    EXPECT_NEAR(static_cast<double>(engine::to_unix_seconds(machine)), static_cast<double>(now), 5.0);
    // tm_gmtoff is in seconds: an offset of 19800 becomes 330 minutes.
    EXPECT_EQ(machine.utc_offset_minutes, tm.tm_gmtoff / 60);
    EXPECT_EQ(machine.weekday, engine::weekday_of(machine.year, machine.month, machine.day));
}

// [SECTION] the rest of the services

TEST(DesktopPlatform, ServicesReachTheEngineAndTheShareHandler) {
    QuietLog quiet;
    engine::Engine eng;
    DesktopPlatform platform(eng, PlatformConfig{.app_id = "org.example.game"});
    EXPECT_EQ(platform.app_id(), "org.example.game") << "the application's, not the engine's";

    platform.show_toast("Not enough coins");
    EXPECT_EQ(eng.toasts().current(), "Not enough coins");

    EXPECT_FALSE(platform.never_sleep());
    platform.set_never_sleep(true);
    EXPECT_TRUE(platform.never_sleep());

    // With no handler set, the request is only logged. It is not kept for later either: the size
    // of 1 checked below counts the second call alone.
    platform.share("Share Via", "Ludo", "Ludo Zorvane", "Play with me");
    EXPECT_TRUE(engine::Log::instance().contains("info platform: nothing to share with"));
    std::vector<engine::ShareRequest> shared;
    platform.set_share_handler([&](const engine::ShareRequest& r) { shared.push_back(r); });
    platform.share("Share Via", "Ludo", "Ludo Zorvane", "Play with me");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].chooser_title, "Share Via");
    EXPECT_EQ(shared[0].subject, "Ludo");
    EXPECT_EQ(shared[0].title, "Ludo Zorvane");
    EXPECT_EQ(shared[0].body, "Play with me");

    EXPECT_FALSE(eng.quit_requested());
    // Quitting only raises a request on the engine, so the test goes on and can read it.
    platform.quit();
    EXPECT_TRUE(eng.quit_requested());
}

}  // namespace
