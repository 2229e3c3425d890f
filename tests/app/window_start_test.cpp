// The real `ludo` binary where no window can be shown: outside a script it says why and exits with
// 1, instead of running unseen; a script may still show itself on a driver that draws nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ludo_process.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(WindowStart, WithoutADisplayTheGameSaysWhyAndExitsWithOne) {
    testing_support::TempDir dir("ludo-window-start");
    const struct {
        const char* environment;
        const char* why;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "ludo: cannot open the game's window: no display"},
        {"env SDL_VIDEODRIVER=dummy", "no display: SDL's \"dummy\" video driver shows nothing on a screen"},
        {"env SDL_VIDEODRIVER=offscreen", "no display: SDL's \"offscreen\" video driver shows nothing on a screen"},
        {"env SDL_VIDEODRIVER=no-such-driver", "ludo: cannot open the game's window: no display"},
    };
    for (const auto& c : cases)
        for (const char* more : {"", " --frames 5"}) {
            testing_support::LudoRun r = testing_support::run_ludo(
                "--data-dir " + dir.path + " --fresh" + more, true, c.environment);
            EXPECT_EQ(r.status, 1) << c.environment << more << ": " << r.out;
            EXPECT_NE(r.out.find(c.why), std::string::npos) << c.environment << more << ": " << r.out;
        }
    std::ofstream(dir.file("one.ludo")) << "frames 2\nexpect scene == \"SplashScreen\"\n";
    testing_support::LudoRun script = testing_support::run_ludo(
        "--script " + dir.file("one.ludo") + " --window --data-dir " + dir.path + " --fresh", false,
        "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(script.status, 0) << script.out;
}

}  // namespace
