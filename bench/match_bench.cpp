// The matches headless: one frame of a four-seat match under way, whole four-seat pass-and-play
// matches played by the turn timer's auto-play from the first roll to the winner, whole matches
// against the computer and whole online matches over 30 seeds, YELLOW played by the person's
// timeout, each to its end panel; the online match's connection gate, per frame; and a whole
// match driven by a script that waits for its end, against the same match auto-played; and a
// whole match written to a settings file on disk, with its longest frame in real time
// (bench/slow_disk.sh runs it on a slow disk).
//
// Every whole-match benchmark reports, besides the usual columns, the CPU of one whole match
// (`match_cpu_s`, the median over its seeds: this thread's CPU from the first frame to the last,
// the scene's load not counted, `load_cpu_ms` apart), `frames` per match and `cpu_per_frame_us`.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/script/runner.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/online/dice_online.hpp"
#include "game/online/panels_script_online.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/match/dice.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Match {
    engine::MemoryStore memory;
    std::unique_ptr<engine::SqliteStore> file;  // a settings file on disk, when one is given
    engine::SettingsStore& store;
    engine::Engine engine;
    // The machine's services, with the network reported up: the online match goes on.
    engine::DesktopPlatform platform{engine};
    // `scene`: loaded at once (nullptr: left to a script).
    explicit Match(std::uint64_t seed, const char* scene = "PlayerScene", const std::string& settings_file = "")
        : file(settings_file.empty() ? nullptr : engine::SqliteStore::open(settings_file)),
          store(file ? static_cast<engine::SettingsStore&>(*file) : memory) {
        platform.set_online_override(true);
        engine.set_platform(&platform);
        engine.set_store(&store);
        engine.random().seed(seed);
        scenes::register_all_scenes(engine.scenes());
        // Each match from the class-wide state of a fresh run: the last match's winner must not
        // count as this one's before its first frame.
        engine.classes().reset_all();
        if (scene) engine.scenes().load_now(scene);
    }
    bool won() const { return game::Dice::fields().winners() > 0; }
    // An end panel of the match against the computer shows.
    bool ended() {
        for (const char* panel : {"WinningPanel", "LosePanel"})
            if (engine::GameObject* o = engine.scenes().find(panel); o && o->active_in_scene()) return true;
        return false;
    }
};

// A frame of 1/60 s while the auto-play moves tokens about the board.
void BM_MatchFrame(benchmark::State& state) {
    Match m(7);
    for (int i = 0; i < 60 * 120; ++i) m.engine.frame(1.0 / 60);  // two minutes in: tokens out and walking
    for (auto _ : state) m.engine.frame(1.0 / 60);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// This thread's CPU time: the match's own, whatever else runs on the machine.
double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Whole matches, one seed each, in frames of 0.1 s (the turn timer acts every 10 s of game time),
// each until `over`. Reports the CPU of a match (see the top of the file), the frames and game
// seconds a match took, and "unfinished" for the matches that hit the cap; `after` adds what a
// mode reports of each match. Returns the median CPU of a match.
template <class Over, class After>
double whole_matches(benchmark::State& state, const char* scene, Over over, After after) {
    constexpr int kFrameCap = 2'000'000;
    std::uint64_t seed = 1;
    double frames = 0, unfinished = 0, game_seconds = 0, cpu = 0;
    std::vector<double> match_cpu, load_cpu;
    for (auto _ : state) {
        double loading = thread_cpu_seconds();
        Match m(seed++, scene);
        double playing = thread_cpu_seconds();
        int n = 0;
        while (!over(m) && n < kFrameCap) {
            m.engine.frame(0.1);
            ++n;
        }
        double done = thread_cpu_seconds();
        load_cpu.push_back(playing - loading);
        match_cpu.push_back(done - playing);
        cpu += done - playing;
        frames += n;
        game_seconds += m.engine.clock().game_time();
        unfinished += over(m) ? 0 : 1;
        after(m);
    }
    double per_match = median(match_cpu);
    state.counters["match_cpu_s"] = per_match;
    state.counters["load_cpu_ms"] = median(load_cpu) * 1e3;
    state.counters["cpu_per_frame_us"] = frames > 0 ? cpu / frames * 1e6 : 0;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["game_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kAvgIterations);
    state.counters["unfinished"] = unfinished;
    return per_match;
}

// A whole four-seat pass-and-play match played by auto-play, to its winner, over nine seeds; the
// figure the headless budget (0.25 s of CPU a match) is held to is printed on a line of its own.
void BM_WholeAutoPlayedMatch(benchmark::State& state) {
    double cpu = whole_matches(state, "PlayerScene", [](Match& m) { return m.won(); }, [](Match&) {});
    std::printf("whole four-seat auto-played match: %.3f s of CPU (median of %lld seeds; budget 0.25 s)\n", cpu,
                static_cast<long long>(state.iterations()));
}
BENCHMARK(BM_WholeAutoPlayedMatch)->Unit(benchmark::kMillisecond)->Iterations(9);

// Whole matches of a mode against the device, YELLOW played by the person's timeout, each to its
// end panel; also how many the person won (`yellow_finished`: the mode's YELLOW counter).
void whole_matches_against_device(benchmark::State& state, const char* scene, const int& yellow_finished) {
    double person_won = 0;
    whole_matches(state, scene, [](Match& m) { return m.ended(); },
                  [&](Match&) { person_won += yellow_finished == 4 ? 1 : 0; });
    state.counters["person_won"] = person_won;
}

void BM_WholeComputerMatch(benchmark::State& state) {
    whole_matches_against_device(state, "ComputerPlay", game::DiceComputer::Yellowpincounter);
}
BENCHMARK(BM_WholeComputerMatch)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_WholeOnlineMatch(benchmark::State& state) {
    whole_matches_against_device(state, "OnlinePlayer", game::DiceOnline::Yellowpincounter);
}
BENCHMARK(BM_WholeOnlineMatch)->Unit(benchmark::kMillisecond)->Iterations(30);

// The online match's connection gate alone, as each frame runs it: the network state as the
// platform reports it (arg 0: the machine's, kept fresh off the frame path; 1: up; 2: down).
void BM_ConnectionGate(benchmark::State& state) {
    Match m(3, "OnlinePlayer");
    m.engine.frame(1.0 / 60);
    if (state.range(0) == 0) m.platform.set_online_override(std::nullopt);
    if (state.range(0) == 2) m.platform.set_online_override(false);
    auto* gate = m.engine.scenes().find("Panels")->get<game::PanelsScriptOnline>();
    for (auto _ : state) gate->update();
}
BENCHMARK(BM_ConnectionGate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// A frame of the online match, the gate included, while both seats play.
void BM_OnlineMatchFrame(benchmark::State& state) {
    Match m(7, "OnlinePlayer");
    for (int i = 0; i < 60 * 120; ++i) m.engine.frame(1.0 / 60);  // two minutes in
    for (auto _ : state) m.engine.frame(1.0 / 60);
}
BENCHMARK(BM_OnlineMatchFrame)->Unit(benchmark::kMicrosecond);

// A whole four-seat pass-and-play match in frames of 1/60 s, auto-played to its winning panel,
// against the same match (the same seed) driven by a script that waits for that panel
// (`until active WinningPanel`): the condition is looked at in every frame. Reports both CPU
// figures (medians over three seeds) and their ratio, `script_over_auto`.
void BM_ScriptedMatchAgainstAutoPlayed(benchmark::State& state) {
    std::vector<double> automatic, scripted;
    double frames = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        {
            Match m(seed);
            double start = thread_cpu_seconds();
            int n = 0;
            // The panel is looked for only once the match has a winner: the auto-played match
            // costs its frames alone.
            auto panel_shown = [&m] {
                engine::GameObject* panel = m.won() ? m.engine.scenes().find("WinningPanel") : nullptr;
                return panel && panel->active_in_scene();
            };
            for (; n < 2'000'000 && !panel_shown(); ++n) m.engine.frame(1.0 / 60);
            automatic.push_back(thread_cpu_seconds() - start);
            frames += n;
        }
        {
            Match m(seed, nullptr);
            engine::ScriptHost host;
            host.first_scene = "PlayerScene";
            std::ostringstream report;
            engine::ScriptRunner runner(m.engine, host, report);
            double start = thread_cpu_seconds();
            runner.run_text("until active WinningPanel within 100000\n", "bench.ludo");
            scripted.push_back(thread_cpu_seconds() - start);
        }
        ++seed;
    }
    state.counters["auto_cpu_s"] = median(automatic);
    state.counters["script_cpu_s"] = median(scripted);
    state.counters["script_over_auto"] = median(automatic) > 0 ? median(scripted) / median(automatic) : 0;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScriptedMatchAgainstAutoPlayed)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole four-seat auto-played match (frames of 1/60 s, seed 5) with its settings in a file on
// disk: the longest frame in real time (`longest_frame_ms`), the frames over 20 ms
// (`frames_over_20ms`) and the match's frames.
void BM_WholeMatchOnDisk(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("match_bench_disk_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    double longest = 0, over = 0, frames = 0;
    for (auto _ : state) {
        fs::remove(dir / "settings.db");
        Match m(5, "PlayerScene", (dir / "settings.db").string());
        using Clock = std::chrono::steady_clock;
        for (int n = 0; n < 2'000'000 && !m.won(); ++n) {
            Clock::time_point t0 = Clock::now();
            m.engine.frame(1.0 / 60);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            longest = std::max(longest, ms);
            if (ms > 20) std::fprintf(stderr, "slow frame %d: %.1f ms\n", n, ms);
            over += ms > 20;
            ++frames;
        }
    }
    fs::remove_all(dir);
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames_over_20ms"] = over;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeMatchOnDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
