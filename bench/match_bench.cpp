// The matches headless: one frame of a four-seat match under way, a whole four-seat pass-and-play
// match played by the turn timer's auto-play from the first roll to the winner, and whole matches
// against the computer over 30 seeds, YELLOW played by the person's timeout, each to its end panel.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "game/computer/DiceComputer.hpp"
#include "game/hub/PlayerSelectionScript.hpp"
#include "game/match/Dice.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Match {
    engine::MemoryStore store;
    engine::Engine engine;
    explicit Match(std::uint64_t seed, const char* scene = "PlayerScene") {
        engine.set_store(&store);
        engine.random().seed(seed);
        scenes::register_all_scenes(engine.scenes());
        // Each match from the class-wide state of a fresh run: the last match's winner must not
        // count as this one's before its first frame.
        engine::ClassRegistry::instance().reset_all();
        engine.scenes().load_now(scene);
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

// Whole matches, one seed each, in frames of 0.1 s (the turn timer acts every 10 s of game time),
// each until `over`. Reports the frames and game seconds a match took, and "unfinished" for the
// matches that hit the cap; `after` adds what a mode reports of each match.
template <class Over, class After>
void whole_matches(benchmark::State& state, const char* scene, Over over, After after) {
    constexpr int kFrameCap = 2'000'000;
    std::uint64_t seed = 1;
    double frames = 0, unfinished = 0, game_seconds = 0;
    for (auto _ : state) {
        Match m(seed++, scene);
        int n = 0;
        while (!over(m) && n < kFrameCap) {
            m.engine.frame(0.1);
            ++n;
        }
        frames += n;
        game_seconds += m.engine.clock().game_time();
        unfinished += over(m) ? 0 : 1;
        after(m);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["game_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kAvgIterations);
    state.counters["unfinished"] = unfinished;
}

// A whole four-seat pass-and-play match played by auto-play, to its winner.
void BM_WholeAutoPlayedMatch(benchmark::State& state) {
    whole_matches(state, "PlayerScene", [](Match& m) { return m.won(); }, [](Match&) {});
}
BENCHMARK(BM_WholeAutoPlayedMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

// Whole matches against the computer, YELLOW played by the person's timeout, each to its end
// panel; also how many the person won.
void BM_WholeComputerMatch(benchmark::State& state) {
    double person_won = 0;
    whole_matches(state, "ComputerPlay", [](Match& m) { return m.ended(); },
                  [&](Match&) { person_won += game::DiceComputer::Yellowpincounter == 4 ? 1 : 0; });
    state.counters["person_won"] = person_won;
}
BENCHMARK(BM_WholeComputerMatch)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
