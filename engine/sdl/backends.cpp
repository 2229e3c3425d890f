// The SDL2 backends: a real window with sound, and an offscreen software target for headless
// pictures. Both draw through the same scene drawer and painter.
//
// [SECTION] shared drawing and screenshots
// [SECTION] window: events, pointer, keys, text input
// [SECTION] offscreen
#include <SDL.h>
#include <cairo.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/replace_file.hpp"
#include "engine/gfx/backend.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/gfx/scene_drawer.hpp"
#include "engine/gfx/shown_frame.hpp"
#include "engine/platform/clipboard.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/sdl_audio.hpp"

namespace engine {

// [SECTION] shared drawing and screenshots
namespace {

// Pages the allocator holds free (rasters, a scene's build, shader compiles) go back to the
// system; without this they stay resident for the process's life.
void give_back_free_memory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// A frame is painted only where it differs from the picture shown (engine/gfx/shown_frame.hpp),
// into a target that keeps its pixels between frames: the offscreen surface, or for a window a
// canvas texture the size of the window, copied to the window when it changed. A frame in which
// nothing changed paints nothing and shows nothing.
class SdlBackend : public Backend {
public:
    ~SdlBackend() override {
        m_painter.reset();
        if (m_canvas) SDL_DestroyTexture(m_canvas);
    }

    void draw() override {
        if (!m_engine || !m_renderer) return;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        m_viewport = letterbox(w, h, m_engine->screen_size());
        m_drawer.build(*m_engine, m_viewport, m_list);
        const PixelRect whole = target_of(m_viewport);
        PixelRect damage = m_shown.damage(m_list, m_viewport);
        if (damage.empty() && m_painter->settle()) damage = whole;
        if (damage.empty()) {
            ++m_stats.skipped;
            // A screen that stood still for a second keeps only the textures of what it shows.
            if (!m_still_released && m_engine->clock().real_time() - m_painted_at >= kStillSeconds - Clock::kEpsilon) {
                m_painter->release_unused();
                give_back_free_memory();
                m_still_released = true;
            }
            return;
        }
        m_still_released = false;
        m_painted_at = m_engine->clock().real_time();
        if (!select_target(w, h)) damage = whole;  // a target that does not keep its pixels
        m_painter->paint(m_list, m_viewport, damage);
        std::uint64_t swaps = m_engine->scenes().swaps();
        if (swaps != m_swaps && damage == whole) {
            // A new scene is on screen: what only the old one showed goes.
            m_painter->release_unused();
            give_back_free_memory();
            m_swaps = swaps;
        }
        m_shown.remember(m_list, m_viewport, damage);
        m_unshown = m_fresh ? m_unshown.united(damage) : damage;
        m_fresh = true;
        ++m_stats.painted;
        m_stats.pixels_filled = m_painter->pixels_filled();
    }

    bool screenshot(const std::string& path) override {
        if (!m_renderer) return false;
        draw();
        if (!keeps_picture()) {
            // The back buffer is gone once shown: the frame is painted again to be read.
            picture_lost();
            draw();
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        if (w <= 0 || h <= 0) return false;
        if (m_canvas) SDL_SetRenderTarget(m_renderer, m_canvas);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_surface_flush(image);
        bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(image),
                                       cairo_image_surface_get_stride(image)) == 0;
        cairo_surface_mark_dirty(image);
        if (!ok) log_error("gfx", std::string("screenshot: cannot read the frame: ") + SDL_GetError());
        std::string error;
        ok = ok && replace_file(path, [&](int fd) {
            auto to_fd = [](void* closure, const unsigned char* data, unsigned int length) {
                const int out = *static_cast<int*>(closure);
                for (unsigned int done = 0; done < length;) {
                    ssize_t n = ::write(out, data + done, length - done);
                    if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
                    done += static_cast<unsigned int>(n);
                }
                return CAIRO_STATUS_SUCCESS;
            };
            return cairo_surface_write_to_png_stream(image, to_fd, &fd) == CAIRO_STATUS_SUCCESS;
        }, &error);
        if (!ok) log_error("gfx", "screenshot: " + (error.empty() ? "cannot write " + path : error));
        cairo_surface_destroy(image);
        return ok;
    }

    DrawStats draw_stats() const override {
        DrawStats stats = m_stats;
        stats.textures = m_painter ? m_painter->texture_count() : 0;
        return stats;
    }
    void repaint_all() override { picture_lost(); }

    double seconds_until_change() const override {
        if (!m_engine) return std::numeric_limits<double>::infinity();
        double at = m_drawer.changes_at();
        if (!m_still_released) at = std::min(at, m_painted_at + kStillSeconds);
        return std::max(0.0, at - m_engine->clock().real_time());
    }

protected:
    // Makes the renderer paint where the picture is kept. False when it paints into a buffer that
    // does not keep its pixels (a window without a canvas): then every paint is whole.
    virtual bool select_target(int w, int h) = 0;
    // Whether the picture last painted can be read back as it is.
    virtual bool keeps_picture() const = 0;
    // The shown picture is lost: the next frame paints all of it.
    void picture_lost() { m_shown.forget(); }

    Engine* m_engine = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<Painter> m_painter;
    SDL_Texture* m_canvas = nullptr;
    SceneDrawer m_drawer;
    DrawList m_list;
    Viewport m_viewport;
    ShownFrame m_shown;
    DrawStats m_stats;
    static constexpr double kStillSeconds = 1;
    std::uint64_t m_swaps = 0;
    double m_painted_at = 0;        // real time of the last frame that painted
    bool m_still_released = false;  // what the screen does not show went since
    bool m_fresh = false;  // painted since last shown
    PixelRect m_unshown;   // and where
};

// [SECTION] window: events, pointer, keys, text input
// Whether GL may draw on a graphics processor: a DRM device or NVIDIA's is there, and software GL
// is not asked for. Without one, Mesa can only rasterise in software.
bool gl_can_use_a_gpu() {
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft && *soft && std::strcmp(soft, "0") != 0) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 || entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    return std::filesystem::exists("/dev/nvidiactl", ec);
}

class WindowBackend final : public SdlBackend {
public:
    explicit WindowBackend(BackendOptions options) : m_options(std::move(options)) {}

    ~WindowBackend() override {
        if (m_engine && m_audio && &m_engine->audio() == m_audio.get()) m_engine->set_audio(nullptr);
        m_audio.reset();
        if (m_video && !SDL_IsScreenSaverEnabled()) SDL_EnableScreenSaver();  // the desktop's timeout again
        Clipboard::install(nullptr);
        m_painter.reset();
        if (m_canvas) SDL_DestroyTexture(m_canvas);
        m_canvas = nullptr;
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool open(Engine& engine) override {
        m_engine = &engine;
        // A click on a window without focus still counts (touch-like; also what real pointer tests do).
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The screen sleeps as the desktop says until the game asks to keep it awake.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log_error("window", std::string("no display: ") + SDL_GetError());
            return false;
        }
        m_video = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (m_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(320, m_options.width), std::max(180, m_options.height), flags);
        if (!m_window) {
            log_error("window", std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(m_window, 480, 270);
        const char* driver = std::getenv("SDL_RENDER_DRIVER");
        bool software = driver && *driver ? std::strcmp(driver, "software") == 0 : !gl_can_use_a_gpu();
        if (software) {
            // GL would itself draw in software (Mesa's llvmpipe): SDL's own software renderer paints
            // the same pictures into the window's buffer with a fraction of the memory (no shader
            // code, no second copy of each texture) and of the start-up time, and the window then
            // sends the X server only the part that changed. SDL_RENDER_DRIVER in the environment
            // still chooses.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            m_surface_mode = make_surface_renderer();
        }
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer) {
            log_error("window", std::string("cannot draw in the window: ") + SDL_GetError());
            return false;
        }
        if (!m_painter) m_painter = std::make_unique<Painter>(m_renderer);
        set_icon();
        SDL_StopTextInput();  // typed text is taken only while an input field has the focus
        Clipboard::install([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
        m_audio = SdlAudio::open();
        m_wake_event = SDL_RegisterEvents(1);
        m_clock_start = SDL_GetPerformanceCounter();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(m_renderer, &info);
        // The software renderer paints into the window's own buffer, which keeps its pixels.
        m_buffer_keeps = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log_info("window", std::string("open, drawing with ") + info.name);
        return true;
    }

    bool pump() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        end_lost_press();
        bool wanted = m_drawer.text_input_wanted();
        if (wanted != m_text_input) {
            m_text_input = wanted;
            if (wanted)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        return m_open;
    }

    void present() override {
        if (!m_renderer || !(m_fresh || m_show_again)) {
            if (m_audio) m_audio->start_deferred_loops();
            return;
        }
        if (m_surface_mode) {
            // Only what changed goes to the screen (all of it when the window lost its pixels).
            SDL_RenderFlush(m_renderer);
            SDL_Rect whole{0, 0, m_surface->w, m_surface->h};
            SDL_Rect part{m_unshown.x, m_unshown.y, m_unshown.w, m_unshown.h};
            bool all = m_show_again || !m_fresh || !SDL_IntersectRect(&part, &whole, &part);
            const SDL_Rect& shown = all ? whole : part;
            SDL_UpdateWindowSurfaceRects(m_window, &shown, 1);
            ++m_stats.presented;
            m_stats.pixels_shown = static_cast<long long>(shown.w) * shown.h;
            m_fresh = m_show_again = false;
            if (m_audio) m_audio->start_deferred_loops();
            return;
        }
        if (m_canvas) {
            SDL_SetRenderTarget(m_renderer, nullptr);
            SDL_RenderCopy(m_renderer, m_canvas, nullptr, nullptr);
        } else if (!m_fresh && !m_buffer_keeps) {
            // Without a canvas the window's buffer is painted whole again before it is shown.
            picture_lost();
            draw();
        }
        SDL_RenderPresent(m_renderer);
        ++m_stats.presented;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        m_stats.pixels_shown = static_cast<long long>(w) * h;
        m_fresh = m_show_again = false;
        if (m_audio) m_audio->start_deferred_loops();
    }

    double now_seconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter() - m_clock_start) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void wait_for_event(double seconds) override {
        // A null event leaves it in the queue; -1 waits for one however long it takes.
        if (!(seconds < 1e6)) {
            SDL_WaitEventTimeout(nullptr, -1);
            return;
        }
        int ms = static_cast<int>(seconds * 1000);
        if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
    }

    void wake() override {
        if (m_wake_event == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = m_wake_event;
        SDL_PushEvent(&e);
    }

    AudioOut* audio() override { return m_audio.get(); }

    void keep_screen_awake(bool awake) override {
        if (!m_video) return;
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    bool screen_kept_awake() const override { return m_video && !SDL_IsScreenSaverEnabled(); }

private:
    bool keeps_picture() const override { return m_canvas != nullptr || m_buffer_keeps; }

    // A software renderer over the window's own buffer, made again for each new size of it (the
    // buffer goes with the size, and the textures with the renderer). False when there is none.
    bool make_surface_renderer() {
        m_painter.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        m_surface = SDL_GetWindowSurface(m_window);
        if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_renderer) return false;
        m_painter = std::make_unique<Painter>(m_renderer, m_surface);
        picture_lost();
        return true;
    }

    bool select_target(int w, int h) override {
        if (m_buffer_keeps) return true;
        if (m_canvas_failed) return false;
        if (m_canvas) {
            int cw = 0, ch = 0;
            SDL_QueryTexture(m_canvas, nullptr, nullptr, &cw, &ch);
            if (cw != w || ch != h) {
                SDL_DestroyTexture(m_canvas);
                m_canvas = nullptr;
            }
        }
        if (!m_canvas) {
            m_canvas = SDL_RenderTargetSupported(m_renderer)
                           ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                           : nullptr;
            if (!m_canvas) {
                m_canvas_failed = true;
                log_info("window", "no canvas texture: every frame that changes is painted whole");
                return false;
            }
            SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(m_canvas, SDL_ScaleModeNearest);
        }
        SDL_SetRenderTarget(m_renderer, m_canvas);
        return true;
    }

    // A window point (in the window's own units, which high-DPI screens scale) as a logical point.
    Vec2 logical_point(int x, int y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
        Vec2 pixel{x * static_cast<float>(pw) / std::max(ww, 1), y * static_cast<float>(ph) / std::max(wh, 1)};
        Viewport vp = letterbox(pw, ph, m_engine->screen_size());
        return vp.scale > 0 ? vp.to_logical(pixel) : Vec2{-1, -1};
    }

    // A press whose release the window never saw (the button let go over another window) ends
    // where the pointer is now.
    void end_lost_press() {
        Input& input = m_engine->input();
        if (!input.pointer_held()) return;
        int x = 0, y = 0;
        if ((SDL_GetMouseState(&x, &y) & SDL_BUTTON_LMASK) == 0) input.push_release(logical_point(x, y));
    }

    // The tap slop: about 3 mm on the glass, in logical units at the window's present scale.
    void set_tap_slop() {
        float dpi = 0;
        if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &dpi, nullptr, nullptr) != 0 ||
            dpi < 72 || dpi > 600)
            dpi = 96;
        int ww = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(m_window, &ww, nullptr);
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
        Viewport vp = letterbox(pw, ph, m_engine->screen_size());
        float pixels = 3.0f / 25.4f * dpi * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
        if (vp.scale > 0) m_engine->input().set_tap_slop(pixels / vp.scale);
    }

    void handle(const SDL_Event& e) {
        Input& input = m_engine->input();
        switch (e.type) {
            case SDL_QUIT: m_open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_open = false;
                // The window's pixels were lost or it changed: it shows the picture again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    m_show_again = true;
                // A new size is a new buffer.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_buffer_keeps) picture_lost();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_surface_mode && !make_surface_renderer()) {
                    log_error("window", std::string("cannot draw in the window at its new size: ") + SDL_GetError());
                    m_open = false;
                }
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) m_engine->set_paused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) m_engine->set_paused(false);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                log_info("window", "the renderer lost its textures; making them again");
                m_painter->forget_textures();
                if (m_canvas) SDL_DestroyTexture(m_canvas);
                m_canvas = nullptr;
                picture_lost();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 p = logical_point(e.button.x, e.button.y);
                    Viewport vp = letterbox(1, 1, m_engine->screen_size());
                    if (!vp.on_screen(p)) break;  // a click on the bars around the screen
                    set_tap_slop();
                    input.push_press(p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (input.pointer_held()) input.push_move(logical_point(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && input.pointer_held())
                    input.push_release(logical_point(e.button.x, e.button.y));
                break;
            case SDL_KEYDOWN: key(e.key); break;
            case SDL_TEXTINPUT:
                if (m_text_input) input.push_text(e.text.text);
                break;
            default: break;
        }
    }

    void key(const SDL_KeyboardEvent& k) {
        Input& input = m_engine->input();
        SDL_Keycode code = k.keysym.sym;
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
            if (!k.repeat) input.push_back_key();
            return;
        }
        if (code == SDLK_F11) {
            if (!k.repeat) toggle_fullscreen();
            return;
        }
        if (!m_text_input) return;
        switch (code) {
            case SDLK_BACKSPACE: input.push_key(EditKey::Backspace); break;
            case SDLK_DELETE: input.push_key(EditKey::Delete); break;
            case SDLK_LEFT: input.push_key(EditKey::Left); break;
            case SDLK_RIGHT: input.push_key(EditKey::Right); break;
            case SDLK_HOME: input.push_key(EditKey::Home); break;
            case SDLK_END: input.push_key(EditKey::End); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: input.push_key(EditKey::Enter); break;
            case SDLK_v:
                if ((k.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                    char* text = SDL_GetClipboardText();
                    if (text) {
                        // One line: line breaks become spaces.
                        std::string line(text);
                        for (char& c : line)
                            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
                        input.push_text(line);
                        SDL_free(text);
                    }
                }
                break;
            default: break;
        }
    }

    // F11. A window manager makes a window full screen when asked; without one (a bare X server)
    // the request changes only the size SDL believes the window has, and the window, still at its
    // old size, shows a cut corner of a picture drawn for the whole screen. So the window is first
    // placed over its whole display by the game itself, and given back its place when it leaves.
    void toggle_fullscreen() {
        bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (full) {
            SDL_SetWindowFullscreen(m_window, 0);
            if (m_windowed.w > 0) {
                SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
                SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
            }
        } else {
            SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
            SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
            SDL_Rect display;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) == 0) {
                SDL_SetWindowPosition(m_window, display.x, display.y);
                SDL_SetWindowSize(m_window, display.w, display.h);
            }
            SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        log_info("window", std::string(full ? "windowed" : "full screen") + " at " + std::to_string(w) + "x" + std::to_string(h));
    }

    // The window's icon: the game's own icon (the desktop entry's), else its logo.
    void set_icon() {
        const PictureLibrary::Draw* draw = PictureLibrary::instance().find("appicon");
        if (!draw) draw = PictureLibrary::instance().find("logo");
        if (!draw) return;
        constexpr int kSize = 64;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
        cairo_t* cr = cairo_create(s);
        (*draw)(cr, kSize, kSize);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(s), kSize, kSize, 32,
                                                               cairo_image_surface_get_stride(s), SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            SDL_SetWindowIcon(m_window, icon);
            SDL_FreeSurface(icon);
        }
        cairo_surface_destroy(s);
    }

    BackendOptions m_options;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlAudio> m_audio;
    Uint64 m_clock_start = 0;
    Uint32 m_wake_event = static_cast<Uint32>(-1);  // an event of our own that only wakes the loop
    bool m_video = false;
    bool m_open = true;
    bool m_show_again = false;  // the window must show its picture again (exposed, resized)
    SDL_Rect m_windowed{};      // where the window was before it went full screen
    bool m_canvas_failed = false;
    bool m_buffer_keeps = false;  // the window's buffer keeps its pixels between frames: no canvas
    bool m_surface_mode = false;  // the renderer paints the window's buffer, shown a part at a time
    SDL_Surface* m_surface = nullptr;  // that buffer (the window owns it)
    bool m_text_input = false;
};

// [SECTION] offscreen
class OffscreenBackend final : public SdlBackend {
public:
    OffscreenBackend(int width, int height) : m_width(width), m_height(height) {}

    ~OffscreenBackend() override {
        m_painter.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    bool open(Engine& engine) override {
        m_engine = &engine;
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, m_width), std::max(1, m_height), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_surface) {
            log_error("gfx", std::string("offscreen: cannot make the target: ") + SDL_GetError());
            return false;
        }
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_renderer) {
            log_error("gfx", std::string("offscreen: cannot draw: ") + SDL_GetError());
            return false;
        }
        m_painter = std::make_unique<Painter>(m_renderer, m_surface);
        m_start = std::chrono::steady_clock::now();
        return true;
    }

    bool pump() override { return true; }
    void present() override {}
    double now_seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    void wait_for_event(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    AudioOut* audio() override { return nullptr; }

private:
    // The surface keeps its pixels between frames.
    bool keeps_picture() const override { return true; }
    bool select_target(int, int) override { return true; }

    int m_width, m_height;
    SDL_Surface* m_surface = nullptr;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(const BackendOptions& options) { return std::make_unique<WindowBackend>(options); }

std::unique_ptr<Backend> make_offscreen_backend(int width, int height) {
    return std::make_unique<OffscreenBackend>(width, height);
}

}  // namespace engine
