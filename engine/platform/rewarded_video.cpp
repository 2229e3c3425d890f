/*
 * Carries video events from the thread that raises them to the subscribed handlers. raise() only
 * posts a closure to the world; when the world runs it, deliver() calls the handlers registered
 * for that event. Subscriptions share one list in the order they were made, and removal keeps that
 * order.
 */
#include "engine/platform/rewarded_video.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {

RewardedVideoClient::SubscriptionId RewardedVideoClient::subscribe(VideoEvent event, Handler handler) {
    SubscriptionId id = m_next_id++;
    m_handlers.push_back({id, event, std::move(handler)});
    return id;
}

void RewardedVideoClient::unsubscribe(SubscriptionId id) {
    // An unknown id removes nothing, and ids are not reused, so a repeated call cannot drop
    // someone else's subscription.
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(), [id](const auto& s) { return s.id == id; }),
                     m_handlers.end());
}

void RewardedVideoClient::raise(VideoEvent event, VideoEventArgs args) {
    std::weak_ptr<RewardedVideoClient*> alive = m_alive;
    m_world.post([alive, event, args = std::move(args)] {
        if (auto client = alive.lock()) (*client)->deliver(event, args);
    });
}

void RewardedVideoClient::deliver(VideoEvent event, const VideoEventArgs& args) {
    // A handler may subscribe or unsubscribe: the ones of this moment are called.
    std::vector<Subscription> now;
    for (const auto& s : m_handlers)
        if (s.event == event) now.push_back(s);
    for (const auto& s : now) {
        // Looked up again before each call: if the first of two handlers unsubscribes the second,
        // the second is skipped. One added meanwhile waits for the next event.
        bool still = std::any_of(m_handlers.begin(), m_handlers.end(), [&](const auto& h) { return h.id == s.id; });
        if (still) s.handler(*this, args);
    }
}

const char* video_event_name(VideoEvent event) {
    switch (event) {
        case VideoEvent::Loaded: return "loaded";
        case VideoEvent::FailedToLoad: return "failed to load";
        case VideoEvent::Opening: return "opening";
        case VideoEvent::Started: return "started";
        case VideoEvent::Rewarded: return "rewarded";
        case VideoEvent::Closed: return "closed";
        case VideoEvent::LeftApplication: return "leaving the application";
    }
    return "?";
}

}  // namespace engine
