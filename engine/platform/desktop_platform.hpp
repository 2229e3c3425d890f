#pragma once
// The application services on a desktop (Linux): quit through the engine, links through xdg-open,
// toasts through the engine's toast queue, sharing through a handler the game sets, reachability
// from the machine's network state (read again on a thread of its own when the kernel tells of a
// change, so that asking in every frame costs nothing), and the local clock, which tests and scripts can replace.
// The screen's sleep goes to the window's control (the application sets it), the clients to what
// the application gives.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/platform/reachability.hpp"

namespace engine {

class World;

struct PlatformConfig {
    std::string app_id;  // the application's identifier, given by the application
    // The program that opens links: an absolute path, or a name looked up in the system's own
    // folders below. PATH is not used: an empty or relative entry in it would run a program of
    // that name from the current folder.
    std::string link_opener = "xdg-open";
    std::vector<std::string> program_dirs = {"/usr/local/bin", "/usr/bin", "/bin"};
    // Where the network state is read from (replaced by tests).
    std::string proc_net_route = "/proc/net/route";
    std::string proc_net_ipv6_route = "/proc/net/ipv6_route";
    std::string sys_class_net = "/sys/class/net";
    // How often the network state is read again when the kernel cannot tell of its changes (or
    // the files above are not the system's).
    std::chrono::milliseconds reachability_interval{500};
};

struct ShareRequest {
    std::string chooser_title;
    std::string subject;
    std::string title;
    std::string body;
};

// True for the links the game may hand to the desktop: http://, https:// (with a host) and
// mailto: (with an address), scheme in any case, no spaces or control characters.
bool is_openable_link(std::string_view url);

class DesktopPlatform : public Platform {
public:
    DesktopPlatform(World& world, PlatformConfig config = {});
    ~DesktopPlatform() override;

    void quit() override;
    bool open_link(const std::string& url) override;
    std::string app_id() const override { return m_config.app_id; }
    bool internet_reachable() const override;
    void set_never_sleep(bool never) override;
    void show_toast(const std::string& text) override;
    void share(const std::string& chooser_title, const std::string& subject, const std::string& title,
               const std::string& body) override;
    LocalTime local_time() const override;
    RewardedVideoClient* rewarded_video() override { return m_video; }
    AppServicesClient* app_services() override { return m_services; }

    bool never_sleep() const { return m_never_sleep; }
    // Where the sleep timeout goes (the window keeps the screen awake); called at once with the
    // current wish.
    void set_sleep_control(std::function<void(bool never_sleep)> control);
    void set_rewarded_video(RewardedVideoClient* client) { m_video = client; }
    void set_app_services(AppServicesClient* client) { m_services = client; }
    void set_share_handler(std::function<void(const ShareRequest&)> handler) { m_share = std::move(handler); }
    // From now on the clock reads `at`, then runs on with the engine's real time.
    void set_clock(LocalTime at);
    void clear_clock() { m_clock.reset(); }
    // Replaces the machine's network state from the next question on; nullopt goes back to it.
    void set_online_override(std::optional<bool> online) { m_online = online; }

private:
    struct ClockOverride {
        LocalTime at;
        double real_time_at_set = 0;
    };

    World& m_world;
    PlatformConfig m_config;
    bool m_never_sleep = false;
    std::function<void(bool)> m_sleep_control;
    RewardedVideoClient* m_video = nullptr;
    AppServicesClient* m_services = nullptr;
    std::function<void(const ShareRequest&)> m_share;
    std::optional<ClockOverride> m_clock;
    std::optional<bool> m_online;
    std::unique_ptr<ReachabilityWatch> m_reachability;
};

}  // namespace engine
