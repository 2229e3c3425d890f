#pragma once
// The rewarded-video client: the seam to an advertising service that plays a video and reports
// when the person has earned its reward. The desktop fills it with a clip drawn by the engine
// (desktop_rewarded_video.hpp); a phone build fills it with the service's own client.
//
// Contract:
// - One client (and so one rewarded-video object) for the whole run.
// - `load` asks for a video and returns at once; the loaded or failed-to-load event reports the
//   outcome later. `is_loaded` is true once a video is ready, until it is shown.
// - `show` plays the loaded video over the game: opening and started when it begins, rewarded
//   (amount, type) when the person has earned the reward, closed when it goes away, leaving the
//   application when the person follows it out of the game.
// - Events may be raised on any thread; subscribers always get them on the engine's main thread,
//   in the input phase of a frame, in the order they were raised.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

enum class Gender { Unknown, Male, Female };

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// What an advert request tells the service about the person and the device.
struct AdRequest {
    std::vector<std::string> test_devices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    CalendarDate birthday;
    bool tag_for_child_directed_treatment = false;  // when `child_directed_tagged` is set
    bool child_directed_tagged = false;
    std::map<std::string, std::string> extras;
};

struct VideoReward {
    double amount = 0;
    std::string type;
};

enum class VideoEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

// The payload of an event: `message` for FailedToLoad, `reward` for Rewarded.
struct VideoEventArgs {
    std::string message;
    VideoReward reward;
};

class RewardedVideoClient {
public:
    using Handler = std::function<void(RewardedVideoClient& sender, const VideoEventArgs& args)>;
    using SubscriptionId = std::uint64_t;

    explicit RewardedVideoClient(World& world) : m_world(world) {}
    virtual ~RewardedVideoClient() = default;
    RewardedVideoClient(const RewardedVideoClient&) = delete;
    RewardedVideoClient& operator=(const RewardedVideoClient&) = delete;

    // Whether the game pauses (its components hear on_pause) while a video plays.
    virtual void set_pause_on_background(bool pause) = 0;
    virtual void initialize(const std::string& app_id) = 0;
    virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
    virtual bool is_loaded() const = 0;
    virtual void show() = 0;

    // Main thread only. Handlers of one event run in the order they subscribed.
    SubscriptionId subscribe(VideoEvent event, Handler handler);
    void unsubscribe(SubscriptionId id);
    std::size_t subscribers() const { return m_handlers.size(); }

    // Safe from any thread: the event reaches the subscribers on the main thread.
    void raise(VideoEvent event, VideoEventArgs args = {});

protected:
    World& world() const { return m_world; }

private:
    struct Subscription {
        SubscriptionId id;
        VideoEvent event;
        Handler handler;
    };
    void deliver(VideoEvent event, const VideoEventArgs& args);

    World& m_world;
    // Posted deliveries hold it weakly: none runs once the client is gone.
    std::shared_ptr<RewardedVideoClient*> m_alive = std::make_shared<RewardedVideoClient*>(this);
    std::vector<Subscription> m_handlers;
    SubscriptionId m_next_id = 1;
};

const char* video_event_name(VideoEvent event);

}  // namespace engine
