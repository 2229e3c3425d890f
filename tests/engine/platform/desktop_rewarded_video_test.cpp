/*
 * Drives the desktop rewarded-video client inside a headless engine and checks which events reach
 * its subscribers, in what order and on which thread. The fixture sets up the platform, the
 * client, a recorder for the events and a scene with a button behind the clip; a test then loads,
 * shows, taps or raises and compares the recorded list. Events are delivered in a frame's input
 * phase, so a test has to run a frame after raising one before it looks at the list. A show needs
 * a finished load first, which load_video provides.
 */
#include "engine/platform/desktop_rewarded_video.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::DesktopRewardedVideo;
using engine::VideoEvent;
using engine::VideoEventArgs;

// A headless engine with the desktop platform (its network state replaced) and the desktop client,
// recording every event the subscribers get and the thread they get it on.
class VideoFixture : public testing_support::EngineFixture {
public:
    struct Heard {
        VideoEvent event;
        VideoEventArgs args;
        std::thread::id thread;
    };

    explicit VideoFixture(std::string link = "") {
        // Fixed before the client is made, so the outcome of a load does not hang on the network
        // of the machine running the tests.
        platform.set_online_override(true);
        engine.set_platform(&platform);
        engine::DesktopVideoConfig config;
        config.reward_amount = 7;
        config.reward_type = "gems";
        config.click_through_link = link;
        video = std::make_unique<DesktopRewardedVideo>(engine, config);
        // Stands in for the clip's picture: the named object shows that the builder ran, and the
        // stored seconds show which length it was given.
        video->set_clip_builder([this](engine::GameObject& stage, double seconds) {
            stage.add_child("Showpiece");
            built_for = seconds;
        });
        // The handler's arguments do not say which event it was, so each subscription captures its
        // own kind by value; a reference to the loop variable would dangle by the time the event
        // comes.
        for (VideoEvent e : {VideoEvent::Loaded, VideoEvent::FailedToLoad, VideoEvent::Opening, VideoEvent::Started,
                             VideoEvent::Rewarded, VideoEvent::Closed, VideoEvent::LeftApplication})
            video->subscribe(e, [this, e](engine::RewardedVideoClient&, const VideoEventArgs& args) {
                // The thread is read inside the handler, so it is the delivering thread and not
                // the one that raised the event.
                heard.push_back({e, args, std::this_thread::get_id()});
            });
        // The scene behind the clip: a full-screen button.
        load([this](engine::Scene& s) {
            engine::GameObject& canvas = s.create("Canvas");
            canvas.add<engine::Canvas>();
            canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});
            engine::GameObject& b = canvas.add_child("Behind");
            b.add<engine::RectTransform>(engine::RectTransform::Stretch{});
            b.add<engine::Image>();
            b.add<engine::Button>().on_click.add([this] { ++behind_clicks; });
        });
        video->initialize("app");
    }

    std::vector<VideoEvent> events() const {
        std::vector<VideoEvent> out;
        for (const auto& h : heard) out.push_back(h.event);
        return out;
    }
    // Leaves a video ready to show: 1.1 s covers the one-second load and the frame that delivers
    // Loaded, and the list is then cleared so that a test sees only what follows.
    void load_video() {
        video->load({}, "unit");
        run(1.1);
        ASSERT_TRUE(video->is_loaded());
        heard.clear();
    }
    // Looked up afresh on each call, because the clip's object goes away when the video ends; null
    // means no clip is on show.
    engine::GameObject* clip() { return engine.scenes().find("RewardedVideo"); }
    // The tap is only queued here; the frame that follows handles it.
    void tap_at(engine::Vec2 p) {
        engine.input().push_tap(p);
        frames(1);
    }
    void tap(const std::string& path) {
        engine::Vec2 at;
        engine::GameObject* o = engine.scenes().find_path(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(engine.screen_point_of(*o, &at));
        tap_at(at);
    }

    // The opener does not exist, so a tap on the link starts no browser on the test machine.
    static engine::PlatformConfig no_link_opener() {
        engine::PlatformConfig c;
        c.link_opener = "/nonexistent/ludo-test-opener";
        return c;
    }
    // Members are destroyed in reverse order, so the client below goes before the platform that
    // the engine was given.
    engine::DesktopPlatform platform{engine, no_link_opener()};
    std::unique_ptr<DesktopRewardedVideo> video;
    std::vector<Heard> heard;
    double built_for = 0;
    int behind_clicks = 0;
};

TEST(DesktopRewardedVideo, LoadCompletesASecondLaterOnTheMainThread) {
    VideoFixture f;
    f.video->load({}, "unit");
    EXPECT_EQ(f.video->state(), DesktopRewardedVideo::State::Loading);
    // 0.98 s is just short of the one-second load, and the further 0.05 s makes 1.03 s, just past
    // it.
    f.run(0.98);
    EXPECT_FALSE(f.video->is_loaded());
    EXPECT_TRUE(f.heard.empty());
    f.run(0.05);
    EXPECT_TRUE(f.video->is_loaded());
    f.frames(1);  // the event reaches the subscribers in the next frame's input phase
    ASSERT_EQ(f.events(), std::vector<VideoEvent>{VideoEvent::Loaded});
    EXPECT_EQ(f.heard[0].thread, std::this_thread::get_id());
}

TEST(DesktopRewardedVideo, LoadFailsWithAMessageWhileOffline) {
    struct Case {
        const char* name;
        // The two flags differ in the middle case: online when asked but offline when the load
        // ends still fails. The last case is online throughout, so only its unit can cause the
        // failure.
        bool online_at_request, online_at_outcome;
        std::string unit;
    };
    for (const Case& c : {Case{"offline", false, false, "unit"}, Case{"went offline", true, false, "unit"},
                          Case{"no unit", true, true, ""}}) {
        VideoFixture f;
        f.platform.set_online_override(c.online_at_request);
        f.video->load({}, c.unit);
        f.platform.set_online_override(c.online_at_outcome);
        f.run(1.1);
        EXPECT_FALSE(f.video->is_loaded()) << c.name;
        EXPECT_EQ(f.video->state(), DesktopRewardedVideo::State::Idle) << c.name;
        ASSERT_EQ(f.events(), std::vector<VideoEvent>{VideoEvent::FailedToLoad}) << c.name;
        EXPECT_FALSE(f.heard[0].args.message.empty()) << c.name;
    }
}

TEST(DesktopRewardedVideo, ASecondLoadWhileOneIsUnderWayFetchesNothingMore) {
    VideoFixture f;
    f.video->load({}, "unit");
    f.run(0.5);
    // Comes 0.5 s into the first load. Had it restarted the wait, the video would be ready at 1.5
    // s and not at the 1.1 s checked below.
    f.video->load({}, "other");
    f.run(0.6);
    EXPECT_TRUE(f.video->is_loaded());
    f.video->load({}, "third");
    f.run(1.1);
    EXPECT_EQ(f.events(), std::vector<VideoEvent>{VideoEvent::Loaded});
    // Counts the calls to load, including the two that fetched nothing.
    EXPECT_EQ(f.video->loads_requested(), 3);
}

TEST(DesktopRewardedVideo, WatchedToTheEndInRealTimeWhateverTheTimeScale) {
    VideoFixture f;
    f.load_video();
    f.engine.clock().set_time_scale(0);
    f.video->show();
    ASSERT_NE(f.clip(), nullptr);
    EXPECT_TRUE(f.clip()->active_in_scene());
    EXPECT_DOUBLE_EQ(f.built_for, 15.0);
    EXPECT_NE(f.engine.scenes().find("Showpiece"), nullptr);
    // 0.1 s of the 15 s remain, which the countdown shows as 1; the next 0.2 s pass the end and
    // bring the reward.
    f.run(14.9);
    EXPECT_EQ(f.events(), (std::vector<VideoEvent>{VideoEvent::Opening, VideoEvent::Started}));
    EXPECT_EQ(f.engine.scenes().find_path("RewardedVideo/Countdown")->get<engine::Text>()->text, "1");
    f.run(0.2);
    ASSERT_EQ(f.events(), (std::vector<VideoEvent>{VideoEvent::Opening, VideoEvent::Started, VideoEvent::Rewarded,
                                                   VideoEvent::Closed}));
    EXPECT_DOUBLE_EQ(f.heard[2].args.reward.amount, 7);
    EXPECT_EQ(f.heard[2].args.reward.type, "gems");
    EXPECT_EQ(f.clip(), nullptr);
    EXPECT_FALSE(f.video->is_loaded());
}

TEST(DesktopRewardedVideo, TheCloseControlEndsItWithoutTheReward) {
    VideoFixture f;
    f.load_video();
    f.video->show();
    f.run(5);
    f.tap("RewardedVideo/Close");
    // Runs far beyond the 15 s length, so a reward still pending after the close would show up in
    // the list.
    f.run(20);
    EXPECT_EQ(f.events(), (std::vector<VideoEvent>{VideoEvent::Opening, VideoEvent::Started, VideoEvent::Closed}));
    EXPECT_EQ(f.clip(), nullptr);
    EXPECT_EQ(f.video->state(), DesktopRewardedVideo::State::Idle);
}

TEST(DesktopRewardedVideo, LearnMoreLeavesTheApplicationAndTheClipRunsOn) {
    VideoFixture f("https://example.com/ludo");
    f.load_video();
    f.video->show();
    f.run(2);
    f.tap("RewardedVideo/LearnMore");
    // With the 2 s before the tap this makes over 16 s, enough for the clip to reach its end and
    // pay the reward.
    f.run(14);
    EXPECT_EQ(f.events(), (std::vector<VideoEvent>{VideoEvent::Opening, VideoEvent::Started, VideoEvent::LeftApplication,
                                                   VideoEvent::Rewarded, VideoEvent::Closed}));
    VideoFixture without;
    without.load_video();
    without.video->show();
    without.frames(1);
    EXPECT_EQ(without.engine.scenes().find_path("RewardedVideo/LearnMore"), nullptr);
}

TEST(DesktopRewardedVideo, TheClipTakesEveryTapMeantForTheSceneBehind) {
    VideoFixture f;
    // Shows first that this point does reach the button, without which the unchanged count under
    // the clip would prove nothing.
    f.tap_at({400, 500});
    EXPECT_EQ(f.behind_clicks, 1);
    f.load_video();
    f.video->show();
    f.frames(1);
    for (engine::Vec2 p : {engine::Vec2{400, 500}, engine::Vec2{960, 540}, engine::Vec2{90, 90}}) f.tap_at(p);
    EXPECT_EQ(f.behind_clicks, 1);
    f.run(15.1);
    f.tap_at({400, 500});
    EXPECT_EQ(f.behind_clicks, 2);
}

TEST(DesktopRewardedVideo, ShowWithoutALoadedVideoDoesNothing) {
    VideoFixture f;
    f.video->show();
    f.frames(2);
    EXPECT_TRUE(f.heard.empty());
    EXPECT_EQ(f.clip(), nullptr);
}

TEST(RewardedVideoClient, EventsRaisedOnOtherThreadsReachSubscribersOnTheMainThreadInOrder) {
    VideoFixture f;
    std::thread worker([&] {
        f.video->raise(VideoEvent::Loaded);
        f.video->raise(VideoEvent::FailedToLoad, {"late", {}});
    });
    // After the join both raises have returned, so the list can be read here without a lock.
    worker.join();
    EXPECT_TRUE(f.heard.empty());  // nothing runs on the worker
    f.frames(1);
    ASSERT_EQ(f.events(), (std::vector<VideoEvent>{VideoEvent::Loaded, VideoEvent::FailedToLoad}));
    for (const auto& h : f.heard) EXPECT_EQ(h.thread, std::this_thread::get_id());
    EXPECT_EQ(f.heard[1].args.message, "late");
}

TEST(RewardedVideoClient, NothingIsDeliveredToAnUnsubscribedHandlerOrByAClientThatIsGone) {
    VideoFixture f;
    int calls = 0;
    auto id = f.video->subscribe(VideoEvent::Closed, [&](engine::RewardedVideoClient&, const VideoEventArgs&) { ++calls; });
    f.video->raise(VideoEvent::Closed);
    // The event is already raised but not yet delivered: the unsubscription still counts, while
    // the fixture's own recorder gets the event.
    f.video->unsubscribe(id);
    f.frames(1);
    EXPECT_EQ(calls, 0);
    f.video->raise(VideoEvent::Closed);
    // Destroys the client with its second event still waiting; the next frame must drop that event
    // and not call into the dead client.
    f.video.reset();
    f.frames(1);
    EXPECT_EQ(f.events(), std::vector<VideoEvent>{VideoEvent::Closed});  // only the first raise
}

}  // namespace
