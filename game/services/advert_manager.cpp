/*
 * Links the game to the rewarded-video client. awake registers the manager, initialises the client
 * and subscribes to its events; start requests a first video after a delay; ShowRewardBasedVideo
 * plays a loaded one, and the rewarded event pays the coins and requests the next. m_reward_due
 * ties the last two steps together: showing sets it and paying clears it. The other event handlers
 * only write to the log.
 */
#include "game/services/advert_manager.hpp"

#include <sstream>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/coins.hpp"
#include "game/common/match_entry.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {
using engine::RewardedVideoClient;
using engine::VideoEventArgs;

// A reward amount as plain decimal text: "10", "2.5".
std::string decimal(double amount) {
    std::ostringstream out;
    // The stream's default of 6 digits would turn 1234567 into 1.23457e+06; with 15 it stays
    // 1234567.
    out.precision(15);
    out << amount;
    return out.str();
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}
}  // namespace

// [SECTION] Registration and creation

AdvertManager* AdvertManager::Instance(engine::Engine& engine) {
    if (_instance) return _instance;
    auto* found = engine.scenes().find_component<AdvertManager>();
    // A caller may get here before the manager's own awake. That awake then finds _instance
    // already pointing to itself and still subscribes.
    if (found) found->register_instance();
    return found;
}

void AdvertManager::register_instance() {
    _instance = this;
    engine().scenes().keep_across_loads(object());
}

void AdvertManager::awake() {
    if (!_instance) register_instance();
    object().set_active(true);
    const std::string app_id = TestIds ? advert_ids::kTestAppId : AppId;
    rewardBasedVideo = engine().platform().rewarded_video();
    if (!rewardBasedVideo) {
        // Without a client the manager stays registered, and the methods that use the client test
        // for null themselves.
        engine::log_warning("adverts", "no rewarded-video client on this machine: reward buttons will say it is not ready");
        return;
    }
    rewardBasedVideo->set_pause_on_background(true);
    rewardBasedVideo->initialize(app_id);
    // A manager that is not the registered one still initialises the client but takes no events,
    // so one rewarded event is not handled twice.
    if (_instance == this) subscribe();
}

void AdvertManager::subscribe() {
    using engine::VideoEvent;
    using Handler = void (AdvertManager::*)(RewardedVideoClient&, const VideoEventArgs&);
    // Pairs each client event with its member function; a new event needs a row here to reach its
    // handler.
    const std::pair<VideoEvent, Handler> handlers[] = {
        {VideoEvent::Loaded, &AdvertManager::HandleRewardBasedVideoLoaded},
        {VideoEvent::FailedToLoad, &AdvertManager::HandleRewardBasedVideoFailedToLoad},
        {VideoEvent::Opening, &AdvertManager::HandleRewardBasedVideoOpened},
        {VideoEvent::Started, &AdvertManager::HandleRewardBasedVideoStarted},
        {VideoEvent::Rewarded, &AdvertManager::HandleRewardBasedVideoRewarded},
        {VideoEvent::Closed, &AdvertManager::HandleRewardBasedVideoClosed},
        {VideoEvent::LeftApplication, &AdvertManager::HandleRewardBasedVideoLeftApplication},
    };
    // The stored callbacks hold this, so their ids are kept for on_destroy to remove.
    for (auto [event, handler] : handlers)
        m_subscriptions.push_back(rewardBasedVideo->subscribe(
            event, [this, handler](RewardedVideoClient& sender, const VideoEventArgs& args) { (this->*handler)(sender, args); }));
}

void AdvertManager::on_destroy() {
    // Callbacks left with the client would call into a destroyed manager.
    if (rewardBasedVideo)
        for (auto id : m_subscriptions) rewardBasedVideo->unsubscribe(id);
    m_subscriptions.clear();
    // A second manager going away with its scene must not unregister the one in use.
    if (_instance == this) _instance = nullptr;
}

// [SECTION] Scene start and the late step

void AdvertManager::start() {
    start_routine(InitializeAdsAll());
    engine().platform().set_never_sleep(true);
    TestIds = false;
    engine::log_debug("adverts", "advert manager started on " + object().name());
}

void AdvertManager::late_update() {
    // Every frame: built only when debug lines are kept at all.
    if (engine::Log::instance().verbose())
        engine::log_debug("adverts", std::string("testads bool ") + (TestIds ? "True" : "False"));
}

// Uses the same test as late_update, which has work only while debug lines are kept. Change the
// two together.
bool AdvertManager::at_rest() const { return !engine::Log::instance().verbose(); }

engine::Routine AdvertManager::InitializeAdsAll() {
    // Together the two waits put the first request 3 seconds of game time after start.
    co_await engine::WaitGame{1.5};
    co_await engine::WaitGame{1.5};
    RequestRewardedVideo();
    co_await engine::WaitGame{1.5};
}

// [SECTION] Requests and showing

engine::AdRequest AdvertManager::CreateAdRequest() const {
    // Every request made by this class carries these constants; none of them is read from the
    // player's data.
    engine::AdRequest r;
    r.test_devices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    r.keywords = {"game"};
    r.gender = engine::Gender::Male;
    r.birthday = {1985, 1, 1};
    r.child_directed_tagged = false;
    r.extras = {{"color_bg", "9B30FF"}};
    return r;
}

void AdvertManager::RequestRewardedVideo() {
    if (!rewardBasedVideo) {
        engine::log_warning("adverts", "no rewarded-video client: no video is requested");
        return;
    }
    engine::AdRequest request = CreateAdRequest();
    // The switch is read at each request, so a change takes effect with the next load.
    const std::string unit = TestIds ? advert_ids::kTestRewardedUnitId : RewardedUnitId;
    engine::log_debug("adverts", "requesting a rewarded video of unit " + unit + " (keywords: " +
                                     joined(request.keywords) + "; test devices: " + joined(request.test_devices) + ")");
    rewardBasedVideo->load(request, unit);
}

void AdvertManager::ShowRewardBasedVideo() {
    if (!engine().platform().internet_reachable()) {
        engine::log_info("adverts", "Error. Check internet connection!");
        Toast(engine(), engine::tr("Check internet connection!"));
        return;
    }
    auto& store = engine().store();
    // Any stored value other than 0 blocks showing, even with a video loaded, and no new request
    // is made on this path.
    if (store.get_int(keys::rewardedcalled) != 0) {
        Toast(engine(), engine::tr("Rewarded Video Not Ready!"));
        return;
    }
    if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
        store.set_int(keys::rewardedcalled, 0);
        // Set before show(), so that a reward reported while that call is still running is paid.
        // It is a flag and not a count: two videos shown without a reward still leave one payment
        // due.
        m_reward_due = true;
        rewardBasedVideo->show();
        return;
    }
    Toast(engine(), engine::tr("Rewarded Video Not Ready!"));
    // Requests a video now, so that a later click can find one loaded. Without a client this only
    // logs a warning.
    RequestRewardedVideo();
}

// [SECTION] Event handlers

void AdvertManager::HandleRewardBasedVideoRewarded(RewardedVideoClient&, const VideoEventArgs& args) {
    // The reported amount and type are only logged. A report of 10 still pays the fixed
    // kRewardCoins, 300.
    engine::log_info("adverts", "HandleRewardBasedVideoRewarded event received for " + decimal(args.reward.amount) + " " +
                                    args.reward.type);
    if (!m_reward_due) {
        engine::log_warning("adverts", "a reward without a video shown since the last one is not paid");
        return;
    }
    // One video shown pays once: a repeated rewarded event finds the flag cleared and stops at the
    // check above.
    m_reward_due = false;
    {
        // The payment and the hub's level computation after it land together.
        engine::SettingsTransaction together(engine().store());
        std::int32_t balance = coins::add(engine().store(), advert_ids::kRewardCoins);
        // The coins are already stored at this point; the text is refreshed only if the loaded
        // scenes have an object with this tag.
        if (engine::GameObject* shown = engine().scenes().find_with_tag("CoinText"))
            if (auto* text = shown->get<engine::Text>()) text->text = std::to_string(balance);
        // Empty while no screen has set it, and calling an empty std::function would throw.
        if (on_reward_paid) on_reward_paid();
    }
    // Placed after the block, so the payment's transaction has ended before the next load begins.
    RequestRewardedVideo();
}

void AdvertManager::HandleRewardBasedVideoLoaded(RewardedVideoClient&, const VideoEventArgs&) {
    engine::log_info("adverts", "HandleRewardBasedVideoLoaded event received");
}

void AdvertManager::HandleRewardBasedVideoFailedToLoad(RewardedVideoClient&, const VideoEventArgs& args) {
    // A failed load is not retried here; the next request comes from a later click or a paid
    // reward.
    engine::log_info("adverts", "HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdvertManager::HandleRewardBasedVideoOpened(RewardedVideoClient&, const VideoEventArgs&) {
    engine::log_info("adverts", "HandleRewardBasedVideoOpened event received");
}

void AdvertManager::HandleRewardBasedVideoStarted(RewardedVideoClient&, const VideoEventArgs&) {
    engine::log_info("adverts", "HandleRewardBasedVideoStarted event received");
}

void AdvertManager::HandleRewardBasedVideoClosed(RewardedVideoClient&, const VideoEventArgs&) {
    // Closing leaves m_reward_due as it is, so a rewarded event that arrives after this one is
    // still paid.
    engine::log_info("adverts", "HandleRewardBasedVideoClosed event received");
}

void AdvertManager::HandleRewardBasedVideoLeftApplication(RewardedVideoClient&, const VideoEventArgs&) {
    engine::log_info("adverts", "HandleRewardBasedVideoLeftApplication event received");
}

// [SECTION] Inspection

const engine::Members<AdvertManager> AdvertManager::members{
    engine::field("TestIds", &AdvertManager::TestIds),
    engine::field("AppId", &AdvertManager::AppId),
    engine::field("RewardedUnitId", &AdvertManager::RewardedUnitId),
    engine::op("RequestRewardedVideo", &AdvertManager::RequestRewardedVideo),
    engine::op("ShowRewardBasedVideo", &AdvertManager::ShowRewardBasedVideo),
};

void AdvertManager::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
