// The window keeps the screen awake when the game asks (through the platform's sleep timeout),
// and leaves the desktop's own timeout alone until then. SDL's dummy video driver stands in for a
// display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/platform/desktop_platform.hpp"

namespace {

class DummyVideo {
public:
    DummyVideo() {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) m_old = old;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ~DummyVideo() {
        if (m_old.empty()) unsetenv("SDL_VIDEODRIVER");
        else setenv("SDL_VIDEODRIVER", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

TEST(ScreenAwake, TheSleepTimeoutReachesTheWindow) {
    DummyVideo video;
    engine::Engine engine;
    engine::DesktopPlatform platform(engine);
    auto window = engine::make_window_backend(engine::BackendOptions{});
    ASSERT_NE(window, nullptr);
    if (!window->open(engine)) GTEST_SKIP() << "SDL has no dummy video driver here";
    engine.set_audio(window->audio());
    platform.set_sleep_control([&](bool never) { window->keep_screen_awake(never); });
    EXPECT_FALSE(window->screen_kept_awake());  // the desktop's timeout until the game asks
    platform.set_never_sleep(true);
    EXPECT_TRUE(window->screen_kept_awake());
    platform.set_never_sleep(false);
    EXPECT_FALSE(window->screen_kept_awake());
    platform.set_sleep_control(nullptr);
    window.reset();
    engine.set_audio(nullptr);
}

}  // namespace
