// A long run: auto-played matches of every mode in one headless process, one after another on one
// engine and one settings file, as a player who never closes the game: N four-seat pass-and-play
// matches played by auto-play, then N matches against the computer and N online matches, YELLOW
// played by the person's timeout in both. Prints the resident memory at the first and every
// hundredth match of each mode, and checks it stays flat: from a mode's hundredth match on, growth
// beyond max(4 MB, 5 %) fails the run. Shorter runs (under the sanitizers, whose quarantine grows
// on its own) only report.
//
// Every match has its own seed (the first seed plus the match's index from 0), so a match that
// never ends can be replayed alone. A match that has not ended after 20,000 s of game time fails
// the run with its mode, its seed and the state of the turn it stands in.
//
//   build/tests/soak --matches 1000                 # the long run of all three modes
//   build/tests/soak --matches 1                    # what the test command runs, also under ASan/UBSan
//   build/tests/soak --mode computer --matches 1000 # one mode: pass, computer or online
//   build/tests/soak --mode pass --seed 742 --matches 1   # replays the pass-and-play match of seed 742
//   build/tests/soak --matches 200 --states         # also every match's end: its frames and its state,
//                                                   # to compare two builds' seeded runs line by line
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/match/dice.hpp"
#include "game/online/dice_online.hpp"
#include "scenes/scenes.hpp"

namespace {

constexpr double kFrame = 0.1;
constexpr int kFrameCap = 200'000;  // 20,000 s of game time; a match takes well under 5,000

struct Mode {
    const char* name;   // as --mode names it
    const char* scene;
    bool four_seats;    // pass-and-play with every colour; the others seat YELLOW and RED
    game::MatchFields& (*fields)();
};

const Mode kModes[] = {
    {"pass", "PlayerScene", true, &game::Dice::fields},
    {"computer", "ComputerPlay", false, &game::DiceComputer::fields},
    {"online", "OnlinePlayer", false, &game::DiceOnline::fields},
};

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Options {
    int matches = 1000;
    std::uint64_t first_seed = 1;
    std::vector<const Mode*> modes;
    bool states = false;
};

bool parse(int argc, char** argv, Options& o) {
    std::string mode = "all";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--states") {
            o.states = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--matches") o.matches = std::atoi(value);
        else if (arg == "--seed") o.first_seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--mode") mode = value;
        else return false;
    }
    for (const Mode& m : kModes)
        if (mode == "all" || mode == m.name) o.modes.push_back(&m);
    return o.matches > 0 && !o.modes.empty();
}

// One match of `mode` with `seed`, from its scene's start to the tap that decides it. Returns
// whether it ended; `frames` is how many frames it took.
bool play(engine::Engine& engine, const Mode& mode, std::uint64_t seed, int& frames) {
    using game::PlayerSelectionScript;
    PlayerSelectionScript::YellowColorEnable = PlayerSelectionScript::RedColorEnable = true;
    PlayerSelectionScript::GreenColorEnable = PlayerSelectionScript::BlueColorEnable = mode.four_seats;
    engine.clock().set_time_scale(1);  // the last match's end panel stopped game time
    engine.random().seed(seed);
    engine.scenes().load_now(mode.scene);
    engine.frame(kFrame);  // the match starts
    frames = 0;
    for (; frames < kFrameCap && mode.fields().winners() == 0; ++frames) engine.frame(kFrame);
    return mode.fields().winners() > 0;
}

std::string turn_state(engine::Engine& engine) {
    engine::GameObject* die = engine.scenes().find("Dice");
    auto* dice = die ? die->get<game::DiceBase>() : nullptr;
    return dice ? dice->describe_turn() : std::string("no die in the scene");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak [--matches N] [--mode all|pass|computer|online] [--seed FIRST] [--states]\n");
        return 2;
    }
    engine::Log::instance().set_echo_stderr(false);

    std::string dir = (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                      "/ludo-soak-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    int status = 0;
    {
        auto store = engine::SqliteStore::open(dir + "/settings.db");
        engine::Engine engine;
        // The machine's services, with the network reported up: the online match goes on.
        engine::DesktopPlatform platform{engine};
        platform.set_online_override(true);
        engine.set_platform(&platform);
        engine.set_store(store.get());
        scenes::register_all_scenes(engine.scenes());
        game::Dice::specificvalue = game::DiceComputer::specificvalue = game::DiceOnline::specificvalue = 0;

        for (const Mode* mode : options.modes) {
            double baseline = 0, peak = 0;
            int unfinished = 0;
            for (int m = 1; m <= options.matches; ++m) {
                const std::uint64_t seed = options.first_seed + static_cast<std::uint64_t>(m - 1);
                int frames = 0;
                const bool ended = play(engine, *mode, seed, frames);
                if (options.states)
                    std::printf("%s seed %llu: %d frames, coins %d\n%s\n", mode->name,
                                static_cast<unsigned long long>(seed), frames, store->get_int("Coins"),
                                turn_state(engine).c_str());
                if (!ended) {
                    ++unfinished;
                    std::printf("FAIL: the %s match %d (seed %llu) never ended; replay it with\n"
                                "  soak --mode %s --seed %llu --matches 1\n%s\n",
                                mode->name, m, static_cast<unsigned long long>(seed), mode->name,
                                static_cast<unsigned long long>(seed), turn_state(engine).c_str());
                }
                engine::Log::instance().clear_history();  // a script's log look-back; not the game's own memory
                const double rss = resident_mb();
                if (m == 100) baseline = rss;
                if (m >= 100 && rss > peak) peak = rss;
                if (m == 1 || m % 100 == 0 || m == options.matches)
                    std::printf("%s match %d: resident %.1f MB, coins %d\n", mode->name, m, rss, store->get_int("Coins"));
                std::fflush(stdout);
            }
            std::printf("%s: %d matches, %d never ended\n", mode->name, options.matches, unfinished);
            if (unfinished > 0) status = 1;
            if (options.matches >= 300) {
                const double allowed = std::max(4.0, baseline * 0.05);
                std::printf("%s: growth from match 100 to the peak after it: %.1f MB (allowed %.1f MB)\n", mode->name,
                            peak - baseline, allowed);
                if (peak - baseline > allowed) status = 1;
            }
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(dir);
    return status;
}
