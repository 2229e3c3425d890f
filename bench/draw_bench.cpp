// The drawing cost of one frame, offscreen (SDL's software renderer on a 1920x1080 surface): the
// pass-and-play match and the hub, painted whole (scene walk and painting), unchanged (walked and
// compared, nothing painted) and walked only, next to the bare cost of clearing the same target.
// Textures are warmed first, as in a running game.
#include <benchmark/benchmark.h>

#include <memory>

#include "art/art.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/runtime/scene_drawer.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/store/settings_store.hpp"
#include "scenes/scenes.hpp"

// Counts every allocation of the program through operator new. (GCC takes the replaced pair
// for a mismatch once it inlines them.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Game {
    engine::MemoryStore store;
    engine::Engine engine;
    engine::DesktopPlatform platform{engine};
    std::unique_ptr<engine::Backend> backend;

    explicit Game(const char* scene) {
        art::register_all_pictures(engine.pictures());
        art::register_all_sounds(engine.sounds());
        engine.default_art() = art::default_art();
        engine.set_store(&store);
        engine.set_platform(&platform);
        scenes::register_all_scenes(engine.scenes());
        backend = engine::make_offscreen_backend(1920, 1080);
        backend->open(engine);
        engine.set_draw_callback([this] { backend->draw(); });
        engine.scenes().load_now(scene);
        // Past the opening covers, with every picture of the screen rasterised once.
        for (int i = 0; i < 300; ++i) engine.frame(1.0 / 60);
        engine.set_draw_callback(nullptr);
    }
};

// A whole paint of the frame, as after a scene swap or a lost picture. Reports the pixels it fills
// against the target's own 1920x1080 ("overdraw" 1 is every pixel filled once).
void draw_scene(benchmark::State& state, const char* scene) {
    Game game(scene);
    long before = g_allocations;
    for (auto _ : state) {
        game.backend->repaint_all();
        game.backend->draw();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
    auto filled = static_cast<double>(game.backend->draw_stats().pixels_filled);
    state.counters["pixels"] = filled;
    state.counters["overdraw"] = filled / (1920.0 * 1080.0);
}

// A frame in which nothing changed: the scene is walked and compared with what is shown, nothing
// is painted.
void unchanged_scene(benchmark::State& state, const char* scene) {
    Game game(scene);
    game.backend->draw();
    std::uint64_t painted = game.backend->draw_stats().painted;
    for (auto _ : state) game.backend->draw();
    state.counters["painted"] = static_cast<double>(game.backend->draw_stats().painted - painted);
}

void walk_scene(benchmark::State& state, const char* scene) {
    Game game(scene);
    engine::SceneDrawer drawer;
    engine::DrawList list;
    engine::Viewport vp = engine::letterbox(1920, 1080, game.engine.screen_size());
    for (auto _ : state) {
        drawer.build(game.engine, vp, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}

void BM_DrawPlayerScene(benchmark::State& state) { draw_scene(state, "PlayerScene"); }
void BM_DrawHub(benchmark::State& state) { draw_scene(state, "SplashScreen"); }
void BM_UnchangedPlayerScene(benchmark::State& state) { unchanged_scene(state, "PlayerScene"); }
void BM_UnchangedHub(benchmark::State& state) { unchanged_scene(state, "SplashScreen"); }
void BM_WalkPlayerScene(benchmark::State& state) { walk_scene(state, "PlayerScene"); }
void BM_WalkHub(benchmark::State& state) { walk_scene(state, "SplashScreen"); }

// The floor: an empty scene, so only the clear of the target and the ground are paid.
void BM_DrawEmpty(benchmark::State& state) {
    engine::MemoryStore store;
    engine::Engine engine;
    engine.set_store(&store);
    engine.scenes().register_scene("Empty", [](engine::Scene&) {});
    engine.scenes().load_now("Empty");
    auto backend = engine::make_offscreen_backend(1920, 1080);
    backend->open(engine);
    for (auto _ : state) {
        backend->repaint_all();
        backend->draw();
    }
}

}  // namespace

BENCHMARK(BM_DrawEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPlayerScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawHub)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedPlayerScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedHub)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkPlayerScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkHub)->Unit(benchmark::kMicrosecond);
