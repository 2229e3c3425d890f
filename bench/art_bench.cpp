// Start-up cost of the art: synthesising every sound, and drawing pictures at the sizes scenes
// draw them when they load.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "art/art.hpp"
#include "engine/gfx/resources.hpp"

namespace {

// The game's pictures, registered once.
engine::PictureLibrary& pictures() {
    static engine::PictureLibrary library;
    static const bool registered = (art::register_all_pictures(library), true);
    (void)registered;
    return library;
}

void draw(const std::string& name, int w, int h) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    (*pictures().find(name))(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_SynthesiseAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        engine::SoundLibrary sounds;
        art::register_all_sounds(sounds);
    }
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

void BM_DrawBoardAt1080(benchmark::State& state) {
    for (auto _ : state) draw("board", 1080, 1080);
}
BENCHMARK(BM_DrawBoardAt1080)->Unit(benchmark::kMillisecond);

// The full-screen pictures of the hub and the transitions, at the logical screen size.
void BM_DrawFullScreenPictures(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < 8; ++n) draw("bg/" + std::to_string(n), 1920, 1080);
        draw("panel/cover", 1920, 1080);
    }
}
BENCHMARK(BM_DrawFullScreenPictures)->Unit(benchmark::kMillisecond);

void BM_DrawEveryPictureAt256(benchmark::State& state) {
    auto names = pictures().names();
    for (auto _ : state) {
        for (const std::string& name : names) draw(name, 256, 256);
    }
}
BENCHMARK(BM_DrawEveryPictureAt256)->Unit(benchmark::kMillisecond);

}  // namespace
