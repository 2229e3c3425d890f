// Window and renderer events pushed into SDL's queue, as the system sends them, reach the window's
// drawing: an expose shows the picture again without painting it; a lost render target or device
// paints it whole with its textures made again; a new size (a new buffer) paints it whole. After each, the picture
// is the one a whole paint gives. A change in a part of the screen is shown alone. SDL's dummy
// video driver stands in for a display (its window buffer is the software renderer's target).
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/runtime/backend.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WindowEventsTest : ::testing::Test, testing_support::EngineFixture {
    std::unique_ptr<Backend> window;
    Image* image = nullptr;
    std::string shot = (std::filesystem::temp_directory_path() / ("window_events_" + std::to_string(getpid()))).string();

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine.pictures().add("test/window-events", [](cairo_t* cr, int w, int h) {
            cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
            cairo_arc(cr, w / 2.0, h / 2.0, h / 3.0, 0, 6.283);
            cairo_fill(cr);
        });
        load([this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.add<Canvas>();
            GameObject& o = canvas.add_child("picture");
            o.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{-200, 50}, Vec2{600, 400});
            image = &o.add<Image>(Sprite{"test/window-events"});
        });
        // A window of a size of its own: with a display to ask, a first window is sized to it, so the
        // size is given as the place the settings keep.
        window = make_window_backend(BackendOptions{
            .width = 640, .height = 360, .place = WindowPlace{.rect = {0, 0, 640, 360}}, .title = "window events"});
        ASSERT_NE(window, nullptr);
        if (!window->open(engine)) GTEST_SKIP() << "SDL has no dummy video driver here";
        engine.set_draw_callback([this] { window->draw(); });
    }
    void TearDown() override {
        engine.set_draw_callback(nullptr);
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        std::filesystem::remove(shot + "-a.png");
        std::filesystem::remove(shot + "-b.png");
    }
    // A frame as the window's loop runs it.
    void frame() {
        ASSERT_TRUE(window->pump());
        engine.frame(kFrame);
        window->present();
    }
    std::string picture(const char* tag) {
        std::string path = shot + tag + ".png";
        EXPECT_TRUE(window->screenshot(path));
        return file_bytes(path);
    }
};

TEST_F(WindowEventsTest, PushedEventsShowOrPaintThePictureAgain) {
    frame();
    frame();
    std::string whole = picture("-a");
    ASSERT_FALSE(whole.empty());
    long long whole_pixels = window->draw_stats().pixels_filled;
    ASSERT_GT(whole_pixels, 0);

    struct Case {
        const char* what;
        Uint32 type;
        Uint8 window_event;
        bool paints;  // the next frame paints all of it
        bool shows;   // and shows the picture again
    };
    const Case cases[] = {
        {"exposed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, false, true},
        {"size changed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true, true},
        {"render targets reset", SDL_RENDER_TARGETS_RESET, 0, true, true},
        {"render device reset", SDL_RENDER_DEVICE_RESET, 0, true, true},
        {"an event that changes nothing", SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame();  // a still frame: nothing painted, nothing shown
        DrawStats before = window->draw_stats();
        SDL_Event e{};
        e.type = c.type;
        if (c.type == SDL_WINDOWEVENT) {
            e.window.event = c.window_event;
            e.window.data1 = 640;  // a size change carries the size
            e.window.data2 = 360;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        frame();
        DrawStats after = window->draw_stats();
        EXPECT_EQ(after.painted - before.painted, c.paints ? 1u : 0u);
        EXPECT_EQ(after.presented - before.presented, c.shows ? 1u : 0u);
        if (c.paints) { EXPECT_EQ(after.pixels_filled, whole_pixels) << "painted whole"; }
        EXPECT_EQ(picture("-b"), whole) << "the picture a whole paint gives";
        frame();
        EXPECT_EQ(window->draw_stats().presented, after.presented) << "and then still again";
    }
}

TEST_F(WindowEventsTest, AChangeInAPartOfTheScreenIsShownAlone) {
    frame();
    frame();
    const long long whole = 640LL * 360;
    EXPECT_EQ(window->draw_stats().pixels_shown, whole) << "the first picture is shown whole";
    // The picture (600x400 of the 1920x1080 screen: 200x133 pixels here) turns darker.
    image->color = Color{0.5f, 0.5f, 0.5f, 1};
    DrawStats before = window->draw_stats();
    frame();
    DrawStats after = window->draw_stats();
    ASSERT_EQ(after.presented - before.presented, 1u);
    EXPECT_GE(after.pixels_shown, 200LL * 133);
    EXPECT_LT(after.pixels_shown, whole / 4) << "only the picture's part of the window";
    std::string part = picture("-a");
    window->repaint_all();
    frame();
    EXPECT_EQ(window->draw_stats().pixels_shown, whole);
    EXPECT_EQ(picture("-b"), part) << "the part shown makes the picture a whole paint gives";
}

}  // namespace
