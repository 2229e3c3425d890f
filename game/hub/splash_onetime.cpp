/*
 * Writes the stored value before asking for the next scene, so SplashScreen already finds it zero.
 */
#include "game/hub/splash_onetime.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

void SplashOnetime::start() {
    engine().store().set_int(keys::rewardedcalled, 0);
    engine().scenes().load("SplashScreen");
}

}  // namespace game
