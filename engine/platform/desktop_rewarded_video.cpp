/*
 * Runs a rewarded clip as a cycle of states: Idle, Loading, Loaded, Showing and back to Idle.
 * load() starts a worker and notes a due time, frame() collects the result once that time has
 * come, show() builds the clip, and frame() then counts it down until end_clip() takes it apart.
 * The driver behaviour in the persistent scene supplies the frames, so load() makes sure that it
 * exists. The worker sees only copied values; the state, the events and the scene objects are
 * handled outside it.
 */
#include "engine/platform/desktop_rewarded_video.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// [SECTION] the driver
// [SECTION] loading
// [SECTION] the clip

namespace {

// Rides on the client's persistent object and runs the client once a frame, on the main thread.
// Whichever of the two goes first unlinks itself from the other.
class VideoDriver : public Behaviour {
public:
    explicit VideoDriver(DesktopRewardedVideo* client) : client(client) {}
    // Reached with on_gone still set only when the object dies before the client; the client's
    // destructor clears on_gone before it destroys the object.
    ~VideoDriver() override {
        if (on_gone) on_gone();
    }
    void update() override {
        if (client) client->frame(world().clock().real_delta());
    }
    // Only a clip loading (its time to come) or on screen (its countdown) changes by the frame.
    bool at_rest() const override {
        return !client || (client->state() != DesktopRewardedVideo::State::Loading &&
                           client->state() != DesktopRewardedVideo::State::Showing);
    }
    std::string type_name() const override { return "RewardedVideoClient"; }
    void inspect(Inspector& in) override {
        in.read_only("state", [this] {
            if (!client) return Value(std::string("gone"));
            switch (client->state()) {
                case DesktopRewardedVideo::State::Idle: return Value(std::string("idle"));
                case DesktopRewardedVideo::State::Loading: return Value(std::string("loading"));
                case DesktopRewardedVideo::State::Loaded: return Value(std::string("loaded"));
                case DesktopRewardedVideo::State::Showing: return Value(std::string("showing"));
            }
            return Value(std::string("?"));
        });
        in.read_only("remaining", [this] { return Value(client ? client->remaining() : 0.0); });
    }

    DesktopRewardedVideo* client;
    std::function<void()> on_gone;
};

// A child of fixed size hung from one anchor point of its parent, while stretched() below fills
// the parent and follows its size.
GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = parent.add_child(name);
    o.add<RectTransform>(anchor, pos, size);
    return o;
}

GameObject& stretched(GameObject& parent, const std::string& name) {
    GameObject& o = parent.add_child(name);
    o.add<RectTransform>(RectTransform::Stretch{});
    return o;
}

constexpr Color kShade{0.02f, 0.02f, 0.06f, 1};
constexpr Color kBadge{0, 0, 0, 0.55f};
constexpr Color kBarBack{1, 1, 1, 0.25f};
constexpr Color kBarFill{1, 0.8f, 0.25f, 1};

}  // namespace

DesktopRewardedVideo::DesktopRewardedVideo(World& world, DesktopVideoConfig config)
    : RewardedVideoClient(world), m_config(std::move(config)) {}

DesktopRewardedVideo::~DesktopRewardedVideo() {
    // The future is valid only between load() and the get() in frame(), so this waits just when
    // the client goes away in the middle of a load.
    if (m_fetch.valid()) m_fetch.wait();
    if (m_driver) {
        if (auto* d = m_driver->get<VideoDriver>()) {
            // Both links are cut before destroy(), because on_gone captures this client: called
            // after the client has gone, it would write into freed memory.
            d->client = nullptr;
            d->on_gone = nullptr;
        }
        m_driver->destroy();
    }
}

// [SECTION] the driver

GameObject& DesktopRewardedVideo::driver() {
    // Once the object has gone, on_gone has cleared m_driver, and the next call builds a new one.
    if (m_driver) return *m_driver;
    GameObject& o = world().scenes().persistent().create("RewardedVideoClient");
    o.add<Canvas>(m_config.sort_order);
    o.add<RectTransform>(RectTransform::Stretch{});
    auto& d = o.add<VideoDriver>(this);
    // The clip, its countdown text and its progress bar live below this object and go with it, so
    // their pointers are cleared together with m_driver.
    d.on_gone = [this] {
        m_driver = nullptr;
        m_clip = nullptr;
        m_countdown = nullptr;
        m_progress = nullptr;
    };
    m_driver = &o;
    return o;
}

void DesktopRewardedVideo::initialize(const std::string& app_id) {
    m_app_id = app_id;
    m_initialized = true;
    driver();
    log_info("adverts", "rewarded-video client ready for app " + app_id);
}

void DesktopRewardedVideo::frame(double real_dt) {
    // The small tolerance lets a clock whose summed steps end a hair short still count: with a due
    // time of 1.0, a reading of 0.9999999999 finishes the load in this frame and not the next.
    if (m_state == State::Loading && world().clock().real_time() >= m_due - 1e-9) {
        // The fetch is over long before its time has come; waiting here keeps the outcome in the
        // same frame on every run.
        Outcome outcome = m_fetch.get();
        // The connection is asked for a second time here, so a load that began online still fails
        // if the network was lost while it waited.
        if (outcome.ok && !world().service<Platform>().internet_reachable()) outcome = {false, "no internet connection"};
        // The state changes before the event goes out, so a handler that runs inside raise() can
        // call show() after Loaded, or load() again after a failure.
        m_state = outcome.ok ? State::Loaded : State::Idle;
        if (outcome.ok) raise(VideoEvent::Loaded);
        else raise(VideoEvent::FailedToLoad, {outcome.message, {}});
        return;
    }
    if (m_state != State::Showing) return;
    m_elapsed += real_dt;
    double left = remaining();
    // Rounded up, so 14.5 seconds left reads 15 and the count reaches 0 only at the end. Taking
    // off 1e-9 first keeps 14.0000000001 from showing as 15.
    if (m_countdown) m_countdown->text = std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
    // The right anchor is the share seen: 3 seconds of a 15-second clip give 0.2. The cap holds it
    // at 1 when the last frame runs past the end.
    if (m_progress) m_progress->set_anchors({0, 0}, {static_cast<float>(std::min(1.0, m_elapsed / m_config.clip_seconds)), 1});
    if (left <= 1e-9) end_clip(true);
}

double DesktopRewardedVideo::remaining() const {
    if (m_state != State::Showing) return 0;
    return std::max(0.0, m_config.clip_seconds - m_elapsed);
}

// [SECTION] loading

void DesktopRewardedVideo::load(const AdRequest& request, const std::string& unit_id) {
    // The count, the unit and the request are recorded even when the call is turned away below.
    ++m_loads;
    m_last_unit = unit_id;
    m_last_request = request;
    // Only Idle may start a load. By then frame() has emptied m_fetch, so the assignment below
    // does not replace a worker's result that is still wanted.
    if (m_state != State::Idle) {
        log_debug("adverts", "a rewarded video is already loading, loaded or showing; nothing more is fetched");
        return;
    }
    // Needed even without initialize(): with no driver there would be no frame to report that the
    // client was not initialised.
    driver();
    // Read here and captured by value, so the worker thread touches neither this object nor the
    // engine's services.
    bool initialized = m_initialized;
    bool online = world().service<Platform>().internet_reachable();
    m_state = State::Loading;
    m_due = world().clock().real_time() + m_config.load_seconds;
    m_fetch = std::async(std::launch::async, [initialized, online, unit_id] {
        if (!initialized) return Outcome{false, "the client was not initialised"};
        if (unit_id.empty()) return Outcome{false, "no ad unit was given"};
        if (!online) return Outcome{false, "no internet connection"};
        return Outcome{true, {}};
    });
}

// [SECTION] the clip

void DesktopRewardedVideo::show() {
    if (m_state != State::Loaded) {
        log_warning("adverts", "asked to show a rewarded video while none is loaded");
        return;
    }
    m_state = State::Showing;
    m_elapsed = 0;
    build_clip();
    if (m_pause_on_background) world().set_paused(true);
    raise(VideoEvent::Opening);
    raise(VideoEvent::Started);
}

void DesktopRewardedVideo::close() {
    // A second close, or one after the clip has run out, does nothing, so Closed is raised once
    // for a showing.
    if (m_state != State::Showing) return;
    end_clip(false);
}

void DesktopRewardedVideo::click_through() {
    if (m_state != State::Showing || m_config.click_through_link.empty()) return;
    world().service<Platform>().open_link(m_config.click_through_link);
    raise(VideoEvent::LeftApplication);
}

// The one ending for both a full view and an early close. The state is Idle before the events are
// raised, so a handler may ask for the next load at once; Rewarded comes before Closed.
void DesktopRewardedVideo::end_clip(bool rewarded) {
    m_state = State::Idle;
    if (m_clip) {
        m_clip->destroy();
        // Switched off as well as destroyed, so it does not stay active until it is freed. The
        // order relies on the object still being there after destroy().
        m_clip->set_active(false);
    }
    // frame() tests these pointers before it writes through them, so they must not outlive the
    // clip.
    m_clip = nullptr;
    m_countdown = nullptr;
    m_progress = nullptr;
    if (m_pause_on_background) world().set_paused(false);
    if (rewarded) raise(VideoEvent::Rewarded, {{}, {m_config.reward_amount, m_config.reward_type}});
    raise(VideoEvent::Closed);
}

void DesktopRewardedVideo::build_clip() {
    GameObject& root = driver();
    GameObject& clip = stretched(root, "RewardedVideo");
    clip.add<Image>(Sprite{}, kShade);  // takes every tap: the scene behind stays out of reach
    GameObject& stage = stretched(clip, "Stage");
    // The builder is optional; without one the stage stays empty, and the countdown and rewards
    // work as usual.
    if (m_builder) m_builder(stage, m_config.clip_seconds);

    GameObject& bar = element(clip, "Progress", {0.5f, 0}, {0, 14}, {1920, 28});
    bar.add<Image>(Sprite{m_config.progress_sprite}, kBarBack);
    // The filled part grows from the left edge: its right anchor is the share of the clip seen.
    GameObject& fill = stretched(bar, "Fill");
    fill.add<Image>(Sprite{m_config.progress_sprite}, kBarFill);
    m_progress = fill.get<RectTransform>();
    // Starts with no width and the bar's full height; frame() then moves the right anchor.
    m_progress->set_anchors({0, 0}, {0, 1});

    GameObject& badge = element(clip, "Countdown", {0, 1}, {90, -90}, {120, 120});
    badge.add<Image>(Sprite{m_config.countdown_face}, kBadge);
    // Two digits with room inside the round badge.
    auto& seconds = badge.add<Text>(std::to_string(static_cast<int>(std::ceil(m_config.clip_seconds))), 44.0f);
    seconds.bold = true;
    m_countdown = &seconds;

    GameObject& close = element(clip, "Close", {1, 1}, {-90, -90}, {120, 120});
    // Without a face picture the control falls back to the translucent black of the badge, so it
    // can still be seen.
    close.add<Image>(Sprite{m_config.close_face}, m_config.close_face.empty() ? kBadge : Color{});
    auto& button = close.add<Button>();
    // The local variable `close` hides the method of that name, hence the explicit this->.
    button.on_click.add([this] { this->close(); });
    GameObject& icon = element(close, "Icon", {0.5f, 0.5f}, {0, 0}, {84, 84});
    // The icon lies over the button, so it must not catch the taps meant for it.
    icon.add<Image>(Sprite{m_config.close_icon}).raycast_target = false;

    if (!m_config.click_through_link.empty()) {
        GameObject& more = element(clip, "LearnMore", {1, 0}, {-210, 110}, {340, 100});
        more.add<Image>(Sprite{m_config.click_through_face}, m_config.click_through_face.empty() ? kBadge : Color{});
        more.add<Button>().on_click.add([this] { click_through(); });
        // On one line clear of the face's trim, drawn smaller when a translation is longer.
        GameObject& caption = element(more, "Caption", {0.5f, 0.5f}, {0, 2}, {296, 92});
        auto& words = caption.add<Text>("", 40.0f);
        words.bold = true;
        words.ellipsis = true;
        words.min_font_size = 22;
        words.show(msg(m_config.click_through_caption.c_str()));
    }

    m_clip = &clip;
}

}  // namespace engine
