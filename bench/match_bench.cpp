// The pass-and-play match headless: one frame of a four-seat match under way, and a whole four-seat
// match played by the turn timer's auto-play from the first roll to the winner.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "game/hub/PlayerSelectionScript.hpp"
#include "game/match/Dice.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Match {
    engine::MemoryStore store;
    engine::Engine engine;
    explicit Match(std::uint64_t seed) {
        engine.set_store(&store);
        engine.random().seed(seed);
        game::PlayerSelectionScript::YellowColorEnable = game::PlayerSelectionScript::RedColorEnable =
            game::PlayerSelectionScript::GreenColorEnable = game::PlayerSelectionScript::BlueColorEnable = true;
        game::Dice::specificvalue = 0;
        scenes::register_all_scenes(engine.scenes());
        engine.scenes().load_now("PlayerScene");
    }
    bool won() const { return game::Dice::fields().winners() > 0; }
};

// A frame of 1/60 s while the auto-play moves tokens about the board.
void BM_MatchFrame(benchmark::State& state) {
    Match m(7);
    for (int i = 0; i < 60 * 120; ++i) m.engine.frame(1.0 / 60);  // two minutes in: tokens out and walking
    for (auto _ : state) m.engine.frame(1.0 / 60);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// A whole auto-played match, in frames of 0.1 s (the timer acts every 10 s of game time). Reports
// the frames and game seconds a match took; "unfinished" counts matches that hit the cap.
void BM_WholeAutoPlayedMatch(benchmark::State& state) {
    constexpr int kFrameCap = 2'000'000;
    std::uint64_t seed = 1;
    double frames = 0, unfinished = 0, game_seconds = 0;
    for (auto _ : state) {
        Match m(seed++);
        int n = 0;
        while (!m.won() && n < kFrameCap) {
            m.engine.frame(0.1);
            ++n;
        }
        frames += n;
        game_seconds += m.engine.clock().game_time();
        unfinished += m.won() ? 0 : 1;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["game_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kAvgIterations);
    state.counters["unfinished"] = unfinished;
}
BENCHMARK(BM_WholeAutoPlayedMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
