// One frame of the engine without drawing: 100 objects with a per-frame step, 16 colliders that all
// overlap each other (120 pairs reported every physics step), and 10 routines that run on. Each
// frame lasts one physics step of game time, so every frame does the whole overlap work.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/store/settings_store.hpp"

namespace {

using namespace engine;

struct Stepper : Behaviour {
    float value = 0;
    void update() override { value += static_cast<float>(engine().clock().game_delta()); }
};

struct OverlapCounter : Behaviour {
    int stays = 0;
    void on_overlap_stay(Collider&) override { ++stays; }
};

struct Looper : Behaviour {
    int laps = 0;
    void start() override { start_routine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++laps;
            co_await WaitGame{0.01};
        }
    }
};

void build(Scene& s) {
    for (int i = 0; i < 100; ++i) {
        GameObject& o = s.create("object" + std::to_string(i));
        o.add<Stepper>();
        if (i < 16) {
            o.transform().set_position({0.01f * i, 0, 0});
            o.add<Collider>(Vec2{1, 1});
            o.add<OverlapCounter>();
        }
        if (i >= 90) o.add<Looper>();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    MemoryStore store;
    Engine engine;
    engine.set_store(&store);
    engine.scenes().register_scene("Bench", build);
    engine.scenes().load_now("Bench");
    for (int i = 0; i < 10; ++i) engine.frame(Clock::kFixedStep);  // starts, overlaps begun
    for (auto _ : state) engine.frame(Clock::kFixedStep);
    state.counters["overlaps"] = static_cast<double>(engine.physics().overlap_count());
}
BENCHMARK(BM_EngineFrame);

}  // namespace
