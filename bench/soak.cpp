// A long run: N auto-played pass-and-play matches in one headless process, one after another on
// one engine and one settings file, as a player who never closes the game. Prints the resident
// memory at every hundredth match (and the first) and checks it stays flat: from the hundredth
// match on, growth beyond max(4 MB, 5 %) fails the run. Shorter runs (under the sanitizers, whose
// quarantine grows on its own) only report.
//
//   build/tests/soak --matches 1000        # the long run (about half an hour: the file syncs each write)
//   build/tests/soak --matches 2           # what the test command runs, also under ASan/UBSan
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/hub/PlayerSelectionScript.hpp"
#include "game/match/Dice.hpp"
#include "scenes/scenes.hpp"

namespace {

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    int matches = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--matches") matches = std::atoi(argv[i + 1]);
    engine::Log::instance().set_echo_stderr(false);

    std::string dir = (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                      "/ludo-soak-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    int status = 0;
    {
        auto store = engine::SqliteStore::open(dir + "/settings.db");
        engine::Engine engine;
        engine.set_store(store.get());
        engine.random().seed(2026);
        scenes::register_all_scenes(engine.scenes());
        game::PlayerSelectionScript::YellowColorEnable = game::PlayerSelectionScript::RedColorEnable =
            game::PlayerSelectionScript::GreenColorEnable = game::PlayerSelectionScript::BlueColorEnable = true;
        game::Dice::specificvalue = 0;

        double baseline = 0, peak = 0;
        int unfinished = 0;
        for (int m = 1; m <= matches; ++m) {
            engine.scenes().load_now("PlayerScene");
            engine.frame(0.1);  // the match starts
            int frames = 0;
            while (game::Dice::fields().winners() == 0 && frames < 100000) {
                engine.frame(0.1);
                ++frames;
            }
            if (game::Dice::fields().winners() == 0) ++unfinished;
            engine::Log::instance().clear_history();  // a script's log look-back; not the game's own memory
            double rss = resident_mb();
            if (m == 100) baseline = rss;
            if (m >= 100 && rss > peak) peak = rss;
            if (m == 1 || m % 100 == 0 || m == matches)
                std::printf("match %d: resident %.1f MB, coins %d\n", m, rss, store->get_int("Coins"));
        }
        std::printf("%d matches, %d unfinished\n", matches, unfinished);
        if (unfinished > 0) status = 1;
        if (matches >= 300) {
            double allowed = std::max(4.0, baseline * 0.05);
            std::printf("growth from match 100 to the peak after it: %.1f MB (allowed %.1f MB)\n", peak - baseline, allowed);
            if (peak - baseline > allowed) status = 1;
        }
    }
    std::filesystem::remove_all(dir);
    return status;
}
