#pragma once
// The one advert manager of the run: it initialises the rewarded-video client when it is created,
// keeps a rewarded video requested, shows it when a reward button asks, and pays 300 coins when the
// client reports that the video earned its reward. It also keeps the screen awake.
//
// Rules kept whatever the client does: a reward is paid only on the rewarded event, at most once
// per video shown; it is paid in whatever scene is loaded, the hub's coin texts and level follow
// when the hub is there, and the next video is requested in every case. Only the registered
// manager listens to the client's events, so a second manager in a later scene never pays twice.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"
#include "engine/platform/rewarded_video.hpp"
#include "game/services/advert_ids.hpp"

namespace game {

class AdvertManager : public engine::Behaviour {
public:
    // [SECTION] Fields, as the scene sets them.
    bool TestIds = false;
    static inline AdvertManager* _instance = nullptr;
    std::string AppId = advert_ids::kAppId;
    std::string RewardedUnitId = advert_ids::kRewardedUnitId;
    engine::RewardedVideoClient* rewardBasedVideo = nullptr;

    // Called once a paid video's coins are stored, by the screen that shows the balance and the
    // level (the hub sets it while it is open and clears it when it goes).
    std::function<void()> on_reward_paid;

    // The registered manager; when none is, the first one in the loaded scenes is registered and
    // kept across scene loads. nullptr when there is none at all.
    static AdvertManager* Instance(engine::Engine& engine);

    // [SECTION] Operations.
    engine::Routine InitializeAdsAll();
    engine::AdRequest CreateAdRequest() const;
    void RequestRewardedVideo();
    void ShowRewardBasedVideo();

    void HandleRewardBasedVideoLoaded(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);
    void HandleRewardBasedVideoOpened(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);
    void HandleRewardBasedVideoStarted(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);
    void HandleRewardBasedVideoRewarded(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);
    void HandleRewardBasedVideoClosed(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(engine::RewardedVideoClient& sender, const engine::VideoEventArgs& args);

    // Creation: registration and the client's initialisation.
    void awake() override;
    void start() override;
    void late_update() override;
    // Its late step only writes a debug line.
    bool at_rest() const override;
    void on_destroy() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<AdvertManager> members;

private:
    void register_instance();
    void subscribe();

    std::vector<engine::RewardedVideoClient::SubscriptionId> m_subscriptions;
    bool m_reward_due = false;  // a video was shown and has not paid yet
};

}  // namespace game
