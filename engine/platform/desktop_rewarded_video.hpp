#pragma once
// The rewarded-video client of the desktop. Its "video" is a clip drawn by the engine over the
// whole screen: the stage the game fills (its clip builder), a countdown of the seconds left, a
// progress bar and a close control. The clip runs on real time, whatever the time scale, and its
// full-screen layer takes every tap, so nothing behind it can be reached while it plays.
//
// - A load runs on a worker thread (the stand-in for the service's fetch) and its outcome is given
//   `load_seconds` of real time after the request, in the frame where that time has run out, so
//   seeded runs see it in the same frame every time. While the internet is unreachable the load
//   fails with a message.
// - Watching to the end raises rewarded (`reward_amount`, `reward_type`), then closed; the close
//   control raises only closed.
// - Its objects live in the persistent scene: "RewardedVideoClient" (always there, it drives the
//   client each frame) holding "RewardedVideo", the clip, active only while a video plays, with
//   its children "Stage", "Countdown", "Progress", "Close" and, with a click-through link,
//   "LearnMore": it opens the link, raises leaving the application, and the clip runs on.

#include <functional>
#include <future>
#include <string>

#include "engine/platform/rewarded_video.hpp"

namespace engine {

class GameObject;
class Text;
class RectTransform;

struct DesktopVideoConfig {
    double load_seconds = 1.0;
    double clip_seconds = 15.0;
    // What the client reports with the rewarded event.
    double reward_amount = 1;
    std::string reward_type = "reward";
    // The pictures of the controls, the game's own (none where empty).
    std::string close_icon;
    std::string close_face;
    std::string countdown_face;
    std::string progress_sprite;
    // Where the clip's "learn more" control leads (none without it), its face and caption.
    std::string click_through_link;
    std::string click_through_face;
    std::string click_through_caption = "LEARN MORE";
    int sort_order = 1000;
};

class DesktopRewardedVideo : public RewardedVideoClient {
public:
    // Fills the clip's stage (a full-screen element) for one showing of `clip_seconds`. What it
    // adds is destroyed when the clip closes.
    using ClipBuilder = std::function<void(GameObject& stage, double clip_seconds)>;
    enum class State { Idle, Loading, Loaded, Showing };

    explicit DesktopRewardedVideo(World& world, DesktopVideoConfig config = {});
    ~DesktopRewardedVideo() override;

    void set_clip_builder(ClipBuilder builder) { m_builder = std::move(builder); }

    void set_pause_on_background(bool pause) override { m_pause_on_background = pause; }
    void initialize(const std::string& app_id) override;
    void load(const AdRequest& request, const std::string& unit_id) override;
    bool is_loaded() const override { return m_state == State::Loaded; }
    void show() override;

    State state() const { return m_state; }
    const std::string& app_id() const { return m_app_id; }
    // The unit and request of the last load asked for.
    const std::string& last_unit_id() const { return m_last_unit; }
    const AdRequest& last_request() const { return m_last_request; }
    int loads_requested() const { return m_loads; }
    // Seconds of the showing clip still to run.
    double remaining() const;

    // Called by its driver each frame (main thread): finishes a due load, runs the clip.
    void frame(double real_dt);
    // The close control.
    void close();
    // The "learn more" control.
    void click_through();

private:
    struct Outcome {
        bool ok = false;
        std::string message;
    };
    GameObject& driver();
    void build_clip();
    void end_clip(bool rewarded);

    DesktopVideoConfig m_config;
    ClipBuilder m_builder;
    bool m_pause_on_background = false;
    bool m_initialized = false;
    std::string m_app_id;
    State m_state = State::Idle;
    std::string m_last_unit;
    AdRequest m_last_request;
    int m_loads = 0;
    std::future<Outcome> m_fetch;
    double m_due = 0;
    double m_elapsed = 0;
    GameObject* m_driver = nullptr;
    GameObject* m_clip = nullptr;
    Text* m_countdown = nullptr;
    RectTransform* m_progress = nullptr;
};

}  // namespace engine
