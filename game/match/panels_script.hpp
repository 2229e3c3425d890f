#pragma once
// The screen furniture of the pass-and-play match: the player's name, picture and coins shown when
// the match starts, the quit panel that pauses the match, and the two ways out, home to the hub or
// into a new match through the hub's player selection (PanelsBase holds what the modes share).

#include "game/match/panels_base.hpp"

namespace game {

class PanelsScript : public PanelsBase {
public:
    engine::Text* offlineusername = nullptr;
    engine::Image* OflineProfilePic = nullptr;
    engine::Text* offlineusername1 = nullptr;
    engine::Image* OflineProfilePic1 = nullptr;

    void SplashScene() { leave("null"); }
    void RestartOfflineScene() { leave("offlineRestart"); }

    std::vector<Place> places() override {
        return {Place{&offlineusername, &OflineProfilePic}, Place{&offlineusername1, &OflineProfilePic1}};
    }
    void inspect(engine::Inspector& in) override;
};

}  // namespace game
