#pragma once
// The application services the game needs from the machine it runs on: quit, links, the
// application's identifier, internet reachability, the screen sleep timeout, toasts, sharing, the
// local clock, and the rewarded-video and app-services clients. The desktop fills them in; the
// script runner replaces the clock and the reachability.

#include <string>

namespace engine {

class RewardedVideoClient;
class AppServicesClient;

struct LocalTime {
    int year = 2000, month = 1, day = 1;   // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
    int weekday = 6;                        // 0 = Sunday ... 6 = Saturday
    int utc_offset_minutes = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual void quit() = 0;
    // False when nothing could be started to open it (the link is then left to the caller).
    virtual bool open_link(const std::string& url) = 0;
    virtual std::string app_id() const = 0;
    // Looks at the machine's network state only; sends nothing.
    virtual bool internet_reachable() const = 0;
    virtual void set_never_sleep(bool never) = 0;
    virtual void show_toast(const std::string& text) = 0;
    virtual void share(const std::string& chooser_title, const std::string& subject, const std::string& title,
                       const std::string& body) = 0;
    virtual LocalTime local_time() const = 0;
    // The advertising service's rewarded-video client and the app-services client, or nullptr on
    // a machine without them.
    virtual RewardedVideoClient* rewarded_video() { return nullptr; }
    virtual AppServicesClient* app_services() { return nullptr; }
};

}  // namespace engine
