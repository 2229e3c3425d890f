#pragma once
// The screen furniture of the match against the computer: the person's name, picture and coins,
// the quit panel that pauses the match (and with it the computer and the turn timer), and the two
// ways out: home to the hub, or a restart through the hub's computer entry, which charges its fee
// again (PanelsBase holds what the modes share).

#include "game/match/panels_base.hpp"

namespace game {

class PanelsScriptComputer : public PanelsBase {
public:
    engine::Text* onlineusername = nullptr;
    engine::Image* OnlineProfilePic = nullptr;
    engine::Text* onlineusername1 = nullptr;
    engine::Image* OnlineProfilePic1 = nullptr;

    void SplashScene() { leave("null"); }
    void RestartScene() { leave("ComputerRestart"); }

    std::vector<Place> places() override {
        return {Place{&onlineusername, &OnlineProfilePic}, Place{&onlineusername1, &OnlineProfilePic1}};
    }
    void inspect(engine::Inspector& in) override;
};

}  // namespace game
