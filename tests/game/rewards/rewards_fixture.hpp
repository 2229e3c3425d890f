#pragma once
// The hub with the two reward screens, on the desktop platform whose local clock a test sets (it
// then runs on with the engine's real time, as in a script's `clock` command).

#include <string>

#include "engine/platform/desktop_platform.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/ui/toast.hpp"
#include "game/hub/hub_fixture.hpp"
#include "scenes/scenes.hpp"

namespace testing_support {

class RewardsFixture : public HubFixture {
public:
    RewardsFixture() {
        engine.set_platform(&desktop);
        desktop.set_online_override(true);
        scenes::register_wheel_scene(engine.scenes());
        scenes::register_daily_rewards_scene(engine.scenes());
        set_clock("2026-12-21T10:00:00");  // a Monday
    }

    // "YYYY-MM-DDTHH:MM:SS", local time at UTC.
    void set_clock(const std::string& at) {
        auto t = engine::parse_round_trip(at);
        ASSERT_TRUE(t.has_value()) << at;
        desktop.set_clock(*t);
    }
    std::string today() { return engine::weekday_name(desktop.local_time().weekday); }

    // Loads a scene and runs its first frame.
    void open(const std::string& scene) {
        engine.scenes().load_now(scene);
        frames(1);
    }
    std::string last_toast() { return engine.toasts().last(); }

    engine::DesktopPlatform desktop{engine};
};

}  // namespace testing_support
