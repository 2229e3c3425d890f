#pragma once
// The player selection of the hub. Its class-wide seat flags say which colours play the next
// match; they outlive scene loads, and the turn controllers read them when a match starts and at
// every pass of the turn. YELLOW always plays.
//
// The component sets all four flags when it starts (once per hub visit); the panel's buttons pick
// two, three or four seats (two and three are drawn from fixed colour sets) and start the
// pass-and-play match for its entry fee.

#include "engine/core/behaviour.hpp"
#include "game/common/match_handover.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
}

namespace game {

class PlayerSelectionScript : public engine::Behaviour {
public:
    // The seat flags are the hand-over's (game/common/match_handover.hpp), shown here by name.
    static inline bool& YellowColorEnable = handover::seats.yellow;
    static inline bool& RedColorEnable = handover::seats.red;
    static inline bool& GreenColorEnable = handover::seats.green;
    static inline bool& BlueColorEnable = handover::seats.blue;

    // One object per colour on the panel; the first child of each is the colour's mark.
    engine::GameObject* YellowColorCircle = nullptr;
    engine::GameObject* RedColorCircle = nullptr;
    engine::GameObject* GreenColorCircle = nullptr;
    engine::GameObject* BlueColorCircle = nullptr;

    void TwoPlayer();
    void ThreePlayer();
    void FourPlayer();
    void TwoPlayerOnline();
    void PlayButton();
    void OfflineloadScene();
    void loadScene();

    // The two seats of a match against an opponent (computer or online), marks untouched.
    static void EnableYellowAndRed();
    // Registers the class-wide flags for scripts and inspectors.
    static void register_class(engine::ClassRegistry& classes);

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<PlayerSelectionScript> members;

private:
    void seat(bool yellow, bool red, bool green, bool blue);
};

}  // namespace game
