#pragma once
// The hub opened the way the game opens it, from the first scene, with the desktop's rewarded-video
// client and its clip: the advert manager is created there and kept for the rest of the run.

#include <memory>
#include <string>

#include "engine/platform/desktop_rewarded_video.hpp"
#include "engine/ui/toast.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/services/advert_manager.hpp"
#include "scenes/advert_clip.hpp"

namespace testing_support {

// Held in a base of its own so that the client outlives the engine's scenes, as in the game.
struct VideoClientHolder {
    std::unique_ptr<engine::DesktopRewardedVideo> client;
};

class AdvertFixture : public VideoClientHolder, public HubFixture {
public:
    AdvertFixture() {
        engine::DesktopVideoConfig config;
        config.reward_amount = 10;
        config.reward_type = "coins";
        config.click_through_link = "https://example.com/ludo";
        client = std::make_unique<engine::DesktopRewardedVideo>(engine, config);
        client->set_clip_builder(scenes::build_advert_clip);
        platform.video = client.get();
    }

    // From the first scene to the hub's home panel; the hub's start has asked for a video.
    void launch(const std::string& first = scenes::kFirstScene) {
        engine.scenes().load_now(first);
        frames(2);
        ASSERT_EQ(scene(), "SplashScreen");
        run(1.5);
        ASSERT_TRUE(shown("HomePanel"));
    }
    // Lets the requested video finish loading.
    void let_it_load() {
        run(1.1);
        ASSERT_TRUE(client->is_loaded());
    }
    void tap_reward() { tap("HomePanel/RewardButton"); }
    bool clip_shown() {
        engine::GameObject* clip = engine.scenes().find("RewardedVideo");
        return clip && clip->active_in_scene();
    }
    game::AdvertManager* manager() { return game::AdvertManager::Instance(engine); }
    std::string last_toast() { return platform.toasts.empty() ? "" : platform.toasts.back(); }
    engine::DesktopRewardedVideo::State state() { return client->state(); }
};

}  // namespace testing_support
