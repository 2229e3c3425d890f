// The SDL2 backends: a real window with sound, and an offscreen software target for headless
// pictures. Both draw through the same scene drawer and painter.
//
// [SECTION] shared drawing and screenshots
// [SECTION] window: events, pointer, keys, text input, gamepads
// [SECTION] offscreen
#include <SDL.h>
#include <cairo.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/replace_file.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/runtime/scene_drawer.hpp"
#include "engine/gfx/shown_frame.hpp"
#include "engine/ui/clipboard.hpp"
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
        if (m_painter) stats.cut_texts = m_painter->cut_texts();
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

// [SECTION] window: events, pointer, keys, text input, gamepads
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
        if (m_engine) m_engine->clipboard().install(nullptr);
        for (Pad& pad : m_pads) SDL_GameControllerClose(pad.controller);
        m_pads.clear();
        if (m_gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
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
        // An input method's composition comes whole, however long it grows.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no display: ") + SDL_GetError());
        m_video = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (m_options.needs_display && driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
            return fail(std::string("no display: SDL's \"") + driver + "\" video driver shows nothing on a screen");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        WindowRect first{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(320, m_options.width),
                         std::max(180, m_options.height)};
        std::optional<WindowRect> stored;
        if (m_options.place) stored = m_options.place->rect;
        if (auto placed = place_window(stored, displays(), m_engine->screen_size())) first = *placed;
        m_window = SDL_CreateWindow(m_options.title.c_str(), first.x, first.y, first.w, first.h, flags);
        if (!m_window) return fail(std::string("cannot open a window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(m_window, kMinWindowWidth, kMinWindowHeight);
        const char* render_driver = std::getenv("SDL_RENDER_DRIVER");
        bool software = render_driver && *render_driver ? std::strcmp(render_driver, "software") == 0 : !gl_can_use_a_gpu();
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
        if (!m_renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
        if (!m_painter) m_painter = std::make_unique<Painter>(m_engine->pictures(), m_renderer);
        set_icon();
        SDL_StopTextInput();  // typed text is taken only while an input field has the focus
        m_engine->clipboard().install([](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                           [] {
                               std::string text;
                               if (char* t = SDL_GetClipboardText()) {
                                   text = t;
                                   SDL_free(t);
                               }
                               return text;
                           });
        m_audio = SdlAudio::open(m_engine->sounds());
        m_wake_event = SDL_RegisterEvents(1);
        m_clock_start = SDL_GetPerformanceCounter();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(m_renderer, &info);
        // The software renderer paints into the window's own buffer, which keeps its pixels.
        m_buffer_keeps = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log_info("window", std::string("open, drawing with ") + info.name);
        if (m_options.fullscreen || (m_options.place && m_options.place->fullscreen)) toggle_fullscreen();
        // Gamepads plugged in now are announced as added, like those plugged in later.
        m_gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!m_gamepads) log_info("input", std::string("no gamepads: ") + SDL_GetError());
        return true;
    }

    bool pump() override {
        // A field focused in the last frame takes what was typed since.
        bool wanted = m_drawer.text_input_wanted();
        if (wanted != m_text_input) {
            m_text_input = wanted;
            if (wanted)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        if (wanted) place_input_method(m_drawer.text_input_box());
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        end_lost_press();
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

    std::optional<WindowPlace> window_place() const override {
        if (!m_window) return std::nullopt;
        Uint32 flags = SDL_GetWindowFlags(m_window);
        // A minimised window's place says nothing: the last one seen stands.
        if (!(flags & SDL_WINDOW_MINIMIZED)) {
            WindowPlace now;
            now.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (now.fullscreen && m_windowed.w > 0) {
                now.rect = {m_windowed.x, m_windowed.y, m_windowed.w, m_windowed.h};
            } else {
                SDL_GetWindowPosition(m_window, &now.rect.x, &now.rect.y);
                SDL_GetWindowSize(m_window, &now.rect.w, &now.rect.h);
            }
            m_last_place = now;
        }
        return m_last_place;
    }

    void raise() override {
        if (!m_window) return;
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
        log_info("window", "raised: the game was launched again");
    }

private:
    bool fail(const std::string& why) {
        m_open_error = why;
        log_error("window", why);
        return false;
    }

    // The usable area of every display, in the desktop's units.
    static std::vector<WindowRect> displays() {
        std::vector<WindowRect> out;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
        }
        return out;
    }

    // The input method's candidate list goes under the field being edited.
    void place_input_method(Rect pixels) {
        int ww = 1, pw = 1;
        SDL_GetWindowSize(m_window, &ww, nullptr);
        SDL_GetRendererOutputSize(m_renderer, &pw, nullptr);
        float k = static_cast<float>(ww) / static_cast<float>(std::max(pw, 1));
        SDL_Rect r{static_cast<int>(pixels.x * k), static_cast<int>(pixels.y * k), static_cast<int>(pixels.w * k),
                   static_cast<int>(pixels.h * k)};
        if (r.x == m_ime_rect.x && r.y == m_ime_rect.y && r.w == m_ime_rect.w && r.h == m_ime_rect.h) return;
        m_ime_rect = r;
        SDL_SetTextInputRect(&r);
    }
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
        m_painter = std::make_unique<Painter>(m_engine->pictures(), m_renderer, m_surface);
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
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                Vec2 p = logical_point(x, y);
                Viewport vp = letterbox(1, 1, m_engine->screen_size());
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                if (vp.on_screen(p)) input.push_wheel({p, e.wheel.preciseY * flip, e.wheel.preciseX * flip});
                break;
            }
            case SDL_KEYDOWN: key(e.key); break;
            case SDL_TEXTINPUT:
                if (m_text_input) input.push_text(e.text.text);
                break;
            case SDL_TEXTEDITING:
                if (m_text_input) input.push_composition(e.edit.text);
                break;
            case SDL_TEXTEDITING_EXT:
                if (m_text_input) input.push_composition(e.editExt.text ? e.editExt.text : "");
                SDL_free(e.editExt.text);
                break;
            case SDL_CONTROLLERDEVICEADDED: open_pad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: close_pad(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN: pad_button(e.cbutton.button); break;
            case SDL_CONTROLLERAXISMOTION: pad_axis(e.caxis.which, e.caxis.axis, e.caxis.value); break;
            default: break;
        }
    }

    // Keys go to the engine, which gives them to the focus or to the field being edited; the keys
    // that edit text repeat while held, the ones that press do not.
    void key(const SDL_KeyboardEvent& k) {
        Input& input = m_engine->input();
        const SDL_Keycode code = k.keysym.sym;
        const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0, alt = (k.keysym.mod & KMOD_ALT) != 0;
        const bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
        const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
            if (!k.repeat) input.push_back_key();
            return;
        }
        if (code == SDLK_F11 || (alt && enter)) {
            if (!k.repeat) toggle_fullscreen();
            return;
        }
        if (alt) return;  // the desktop's
        std::optional<KeyPress> press;
        bool repeats = true;
        switch (code) {
            case SDLK_TAB: press = KeyPress{Key::Tab, shift}; break;
            case SDLK_UP: press = KeyPress{Key::Up}; break;
            case SDLK_DOWN: press = KeyPress{Key::Down}; break;
            case SDLK_LEFT: press = KeyPress{Key::Left}; break;
            case SDLK_RIGHT: press = KeyPress{Key::Right}; break;
            case SDLK_HOME: press = KeyPress{Key::Home}; break;
            case SDLK_END: press = KeyPress{Key::End}; break;
            case SDLK_BACKSPACE: press = KeyPress{Key::Backspace}; break;
            case SDLK_DELETE: press = KeyPress{Key::Delete}; break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                press = KeyPress{Key::Enter};
                repeats = false;
                break;
            case SDLK_SPACE:
                press = KeyPress{Key::Space};
                repeats = false;
                break;
            case SDLK_a: if (ctrl) press = KeyPress{Key::SelectAll}; break;
            case SDLK_c: if (ctrl) press = KeyPress{Key::Copy}; break;
            case SDLK_x: if (ctrl) press = KeyPress{Key::Cut}; break;
            case SDLK_v: if (ctrl) press = KeyPress{Key::Paste}; break;
            default:
                if (!ctrl && code >= SDLK_1 && code <= SDLK_9) press = KeyPress{Key::Number, false, static_cast<int>(code - SDLK_0)};
                else if (!ctrl && code >= SDLK_KP_1 && code <= SDLK_KP_9)
                    press = KeyPress{Key::Number, false, static_cast<int>(code - SDLK_KP_1) + 1};
                repeats = false;
                break;
        }
        if (press && (repeats || !k.repeat)) input.push_key(*press);
    }

    // Gamepads, through SDL's game-controller API, plugged in and out while the game runs.
    void open_pad(int device_index) {
        SDL_GameController* controller = SDL_GameControllerOpen(device_index);
        if (!controller) {
            log_warning("input", std::string("cannot open the gamepad: ") + SDL_GetError());
            return;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        for (const Pad& pad : m_pads)
            if (pad.id == id) {
                SDL_GameControllerClose(controller);  // opened twice: SDL counts the openings
                return;
            }
        m_pads.push_back({controller, id});
        const char* name = SDL_GameControllerName(controller);
        log_info("input", std::string("gamepad connected: ") + (name ? name : "unnamed"));
    }

    void close_pad(SDL_JoystickID id) {
        for (auto it = m_pads.begin(); it != m_pads.end(); ++it)
            if (it->id == id) {
                SDL_GameControllerClose(it->controller);
                m_pads.erase(it);
                log_info("input", "gamepad disconnected");
                return;
            }
    }

    void pad_button(Uint8 button) {
        Input& input = m_engine->input();
        switch (button) {
            case SDL_CONTROLLER_BUTTON_A: input.push_pad(PadButton::A); break;
            case SDL_CONTROLLER_BUTTON_B: input.push_pad(PadButton::B); break;
            case SDL_CONTROLLER_BUTTON_START: input.push_pad(PadButton::Start); break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: input.push_pad(PadButton::Up); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input.push_pad(PadButton::Down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.push_pad(PadButton::Left); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.push_pad(PadButton::Right); break;
            default: break;
        }
    }

    // The left stick moves the focus as the d-pad does: once when it is pushed past half way, again
    // only after it came back near the middle.
    void pad_axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        for (Pad& pad : m_pads) {
            if (pad.id != id) continue;
            int& side = axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.stick_x : pad.stick_y;
            constexpr int kPushed = 16000, kBack = 8000;
            int now = value > kPushed ? 1 : value < -kPushed ? -1 : (value > -kBack && value < kBack) ? 0 : side;
            if (now != side && now != 0) {
                bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
                m_engine->input().push_pad(x ? (now > 0 ? PadButton::Right : PadButton::Left)
                                             : (now > 0 ? PadButton::Down : PadButton::Up));
            }
            side = now;
            return;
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

    // The window's icon: the first of the default art's icons that the engine's library has.
    void set_icon() {
        const PictureLibrary::Draw* draw = nullptr;
        for (const std::string& name : m_engine->default_art().window_icon)
            if ((draw = m_engine->pictures().find(name))) break;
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

    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        int stick_x = 0, stick_y = 0;  // -1, 0 or 1: where the left stick was last pushed
    };

    BackendOptions m_options;
    SDL_Window* m_window = nullptr;
    std::vector<Pad> m_pads;
    bool m_gamepads = false;
    mutable std::optional<WindowPlace> m_last_place;
    SDL_Rect m_ime_rect{};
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
        m_painter = std::make_unique<Painter>(m_engine->pictures(), m_renderer, m_surface);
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
