// The first scene of every launch.
#include "game/hub/splash_onetime.hpp"

#include <gtest/gtest.h>

#include "hub_fixture.hpp"

namespace {

// The gate is seeded with 1, so a 0 proves it was reset; has tells a stored 0 from a removed key.
TEST(SplashOnetime, ClearsTheRewardedGateAndOpensTheHub) {
    testing_support::HubFixture f;
    f.store.set_int("rewardedcalled", 1);
    f.engine.scenes().load_now(scenes::kFirstScene);
    f.frames(1);
    EXPECT_EQ(f.store.get_int("rewardedcalled"), 0);
    EXPECT_TRUE(f.store.has("rewardedcalled"));
    EXPECT_EQ(f.scene(), "SplashScreen");
}

}  // namespace
