// [SECTION] settings file
// [SECTION] frame loops
// [SECTION] composition
#include "app/application.hpp"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "app/game_names.hpp"
#include "app/window_settings.hpp"
#include "art/art.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/gfx/frame_pacing.hpp"
#include "engine/headless/headless_driver.hpp"
#include "engine/platform/app_services.hpp"
#include "engine/platform/data_dir.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/platform/desktop_rewarded_video.hpp"
#include "engine/platform/instance_lock.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/script/runner.hpp"
#include "engine/store/sqlite_store.hpp"
#include "engine/ui/toast.hpp"
#include "game/friends/friends_session.hpp"
#include "game/friends/online_account.hpp"
#include "game/hub/links.hpp"
#include "game/common/settings_keys.hpp"
#include "scenes/advert_clip.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

// [SECTION] settings file

// Removes the settings file and the files SQLite keeps beside it. False with a message when one of
// them exists and cannot be removed.
bool remove_settings(const std::string& path, std::string* error) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        std::filesystem::remove(path + suffix, ec);
        if (ec) {
            *error = "cannot remove " + path + suffix + ": " + ec.message();
            return false;
        }
    }
    return true;
}

std::optional<engine::script::SettingType> setting_type(const std::string& key) {
    using game::keys::KeyType;
    auto type = game::keys::type_of(key);
    if (!type) return std::nullopt;
    switch (*type) {
        case KeyType::Int: return engine::script::SettingType::Int;
        case KeyType::Float: return engine::script::SettingType::Float;
        case KeyType::String: return engine::script::SettingType::String;
    }
    return std::nullopt;
}

// [SECTION] frame loops

constexpr double kWindowFps = 60;
constexpr double kMaxRealDelta = 0.1;  // a long stall counts as a tenth of a second
static_assert(engine::FramePacing::kLongestSleep < kMaxRealDelta, "a planned sleep must not lose time to the clamp");
constexpr double kForever = std::numeric_limits<double>::infinity();

// Drives frames in a window at real speed: real deltas from the backend's clock, clamped; drawing
// in the engine's draw step; the frame shown after it; frames paced to 60 a second while the
// screen changes, and to the next event or scheduled change once it stands still
// (engine/gfx/frame_pacing.hpp); when no component steps every frame, that sleep has no bound and
// the frame after it takes all the time that passed (nothing could change in between but what was
// scheduled, which wakes it). Calls posted from other threads wake it. A script's frames stay
// sixtieths of a second even on a still screen: its frame counts mean what they always meant.
class WindowLoop {
public:
    enum class Idle { Sleep, KeepRate };
    WindowLoop(engine::Engine& engine, engine::Backend& backend, Idle idle)
        : m_engine(engine), m_backend(backend), m_idle(idle) {
        m_engine.set_draw_callback([this] { m_backend.draw(); });
        m_engine.set_wake([this] { m_backend.wake(); });
        m_last = m_backend.now_seconds();
    }
    ~WindowLoop() {
        m_engine.set_wake(nullptr);
        m_engine.set_draw_callback(nullptr);
    }

    // One frame; false once the window was closed.
    bool frame() {
        if (!m_backend.pump()) return false;
        double now = m_backend.now_seconds();
        double dt = std::clamp(now - m_last, 0.0, m_longest_delta);
        m_last = now;
        m_longest_delta = kMaxRealDelta;
        std::uint64_t painted = m_backend.draw_stats().painted;
        m_engine.frame(dt);
        m_backend.present();
        // What comes due next is asked only when the loop may sleep on it (it walks every routine).
        auto due = [this] {
            return m_idle == Idle::Sleep ? std::min(m_engine.seconds_until_due(), m_backend.seconds_until_change()) : 0.0;
        };
        using Steps = engine::FramePacing::Steps;
        const Steps steps = m_engine.steps_each_frame() ? Steps::EachFrame : Steps::None;
        auto next = m_pacing.after_frame(now, m_backend.draw_stats().painted != painted, due, steps);
        double left = next.latest - m_backend.now_seconds();
        if (m_idle == Idle::Sleep && next.latest > next.earliest && left > 0.001) {
            if (steps == Steps::None) m_longest_delta = kForever;
            m_backend.wait_for_event(left);
        }
        double spare = next.earliest - m_backend.now_seconds();
        if (spare > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
        return true;
    }

private:
    engine::Engine& m_engine;
    engine::Backend& m_backend;
    Idle m_idle;
    engine::FramePacing m_pacing;
    double m_last = 0;
    double m_longest_delta = kMaxRealDelta;  // the clamp of the next frame's real delta
};

// What the start-up check looks at, in the order it reports them: the fonts texts are drawn
// with, an audio output (the window's sound device; headless runs record sounds, which counts),
// the data folder, the settings file.
std::vector<engine::DependencyProbe> dependency_probes(const std::string& dir, const std::string& settings_path,
                                                       std::function<bool()> audio_present) {
    using engine::DependencyStatus;
    return {
        {DependencyStatus::FontsMissing, [] { return engine::system_fonts().found(); }},
        {DependencyStatus::AudioOutputMissing, std::move(audio_present)},
        {DependencyStatus::DataFolderNotWritable, [dir] { return engine::folder_writable(dir); }},
        {DependencyStatus::SettingsFileDamaged, [settings_path] { return engine::settings_file_intact(settings_path); }},
    };
}

// [SECTION] language

// The catalogs: under share/locale beside an installed game (games/ludo or bin/ludo), or in the
// build folder's locale/ beside a game run from there.
std::string catalog_dir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path here = exe.parent_path();
    for (const std::filesystem::path& dir : {here / "locale", here.parent_path() / "share" / "locale"})
        if (std::filesystem::is_directory(dir, ec)) return dir.string();
    return (here.parent_path() / "share" / "locale").string();
}

// The language of this run: --language, else the one chosen in the settings, else the desktop's
// (a script's run stays in English unless it chooses). Set before any other thread starts.
void choose_language(const Options& o, engine::SettingsStore& store) {
    namespace i18n = engine::i18n;
    i18n::set_script_check([](i18n::Script s) { return engine::script_font_found(s); });
    i18n::bind_catalogs(catalog_dir());
    const i18n::Language& desktop =
        o.script.empty() ? i18n::from_environment([](const char* name) { return std::getenv(name); }) : i18n::english();
    i18n::set_desktop_language(desktop.code);
    std::string code = o.language;
    i18n::hold_language(!code.empty());
    if (code.empty()) code = store.get_string(game::keys::Language);
    if (code.empty() || !i18n::find_language(code)) code = desktop.code;
    i18n::use_language(code);
}

}  // namespace

// [SECTION] composition

// The clip's "learn more" leads to this game's own store page.
engine::DesktopVideoConfig video_config(const std::string& app_id) {
    engine::DesktopVideoConfig c;
    c.click_through_link = game::links::store_page(app_id);
    c.click_through_face = "ui/button/green";
    c.click_through_caption = N_("GET IT FREE");
    c.reward_amount = 10;
    c.reward_type = "coins";
    c.close_icon = "icon/close";
    c.close_face = "ui/button/red";
    c.countdown_face = "ui/slider/handle";
    return c;
}

namespace {
// SIGTERM or SIGINT end a run the way closing the window does: the frame loop stops, a script ends
// at its line, and the settings still unsaved get their last try. (SDL leaves a handler that is
// already there alone, so a window's run is stopped the same way.)
volatile std::sig_atomic_t g_stop_signal = 0;

void stop_on_signal(int signal) { g_stop_signal = signal; }

void end_runs_on_stop_signals() {
    struct sigaction action {};
    action.sa_handler = stop_on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// One run of the game, put together in named steps. The members are declared in the order they
// are made: the store, platform, video and services outlive the engine's scenes' teardown, and the
// window outlives its loop.
class GameRun {
public:
    GameRun(const Options& o, std::ostream& out, std::ostream& err) : m_o(o), m_out(out), m_err(err) {}

    // The process exit status (see run below).
    int run() {
        m_log.set_verbose(m_o.verbose);
        if (int refused = claim_data_folder()) return refused;
        open_log();
        open_store();
        choose_language(m_o, *m_store);
        put_engine_together();
        seed_random();
        add_the_game();
        if (int unknown = choose_first_scene()) return unknown;
        if (int failed = open_window()) return failed;
        start_frame_loops();
        const int status = m_o.script.empty() ? play() : run_script();
        close();
        return status;
    }

private:
    // One game per data folder: a second copy would fight the first over the settings file. A
    // folder where not even the lock file can be made is left to the store's read-only opening.
    int claim_data_folder() {
        m_dir = engine::resolve_data_dir(m_o.data_dir, {kDataOrganisation, kDataApplication});
        m_settings_path = m_dir + engine::kSettingsFileName;
        m_instance.emplace(m_dir);
        if (m_instance->held_elsewhere()) {
            // The running game's window comes to the front, where the player looks for it.
            bool shown = m_instance->ask_holder_to_show();
            m_err << "ludo: the game is already running with the data folder " << m_dir
                  << (shown ? "; its window is brought to the front" : "") << " (close it first, or give another --data-dir)\n";
            return 1;
        }
        if (m_o.fresh) {
            std::string error;
            if (!remove_settings(m_settings_path, &error)) {
                m_err << "ludo: " << error << "\n";
                return 1;
            }
        }
        return 0;
    }

    void open_log() {
        if (!m_log.attach_file(m_dir + kLogFileName)) engine::log_warning("app", "cannot write the log file in " + m_dir);
        engine::log_info("app", version_text());
        if (!m_instance->held()) engine::log_warning("app", m_instance->error());
    }

    void open_store() {
        m_store = engine::SqliteStore::open(m_settings_path);
        m_store->set_key_rules(game::keys::rule_of);
    }

    // The engine, and the settings store and the desktop's platform, rewarded video and start-up
    // check wired into it.
    void put_engine_together() {
        engine::Engine& engine = m_engine.emplace();
        m_platform = std::make_unique<engine::DesktopPlatform>(engine, engine::PlatformConfig{.app_id = kAppId});
        m_video = std::make_unique<engine::DesktopRewardedVideo>(engine, video_config(m_platform->app_id()));
        m_video->set_clip_builder(scenes::build_advert_clip);
        m_headless = !m_o.script.empty() && !m_o.window;
        m_services = std::make_unique<engine::DesktopAppServices>(
            dependency_probes(m_dir, m_settings_path, [this] { return m_headless || m_window_has_audio; }));
        m_platform->set_rewarded_video(m_video.get());
        m_platform->set_app_services(m_services.get());
        engine.set_store(m_store.get());
        m_store->set_trouble_reporter(
            [&engine](const std::string& message) { engine.toasts().show(engine::tr(message.c_str())); });
        engine.set_platform(m_platform.get());
    }

    void seed_random() {
        std::uint64_t seed =
            m_o.seed ? *m_o.seed : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
        m_engine->random().seed(seed);
        engine::log_info("app", "random seed " + std::to_string(seed) + " (repeat a run with --seed)");
    }

    void add_the_game() {
        art::register_all_pictures(m_engine->pictures());
        art::register_all_sounds(m_engine->sounds());
        m_engine->default_art() = art::default_art();
        scenes::register_all_scenes(m_engine->scenes());
        // The room with friends outlives the screens: made once, on the persistent scene. A headless
        // run (a test) offers and looks for rooms on this machine only (broadcast on the loopback, no
        // DNS-SD), unless its script says otherwise.
        auto& friends = game::friends::FriendsSession::of(*m_engine);
        if (m_headless) {
            friends.DiscoveryTargets = "127.255.255.255";
            friends.DnsSd = false;
        }
        game::friends::OnlineAccount::of(*m_engine).DataFolder = m_dir;
    }

    int choose_first_scene() {
        m_first = m_o.scene.empty() ? std::string(scenes::kFirstScene) : m_o.scene;
        if (m_engine->scenes().has_scene(m_first)) return 0;
        m_err << "ludo: no scene named \"" << m_first << "\"\n";
        return 2;
    }

    int open_window() {
        if (m_headless) return 0;
        const std::optional<engine::WindowPlace> stored = read_window_place(*m_store);
        // Outside a script the game is played in its window: a driver that shows nothing is no
        // window, and the game says so and stops instead of running unseen.
        m_window = engine::make_window_backend(
            engine::BackendOptions{.place = stored, .needs_display = m_o.script.empty(), .title = engine::tr(kWindowTitle)});
        if (!m_window || !m_window->open(*m_engine)) {
            std::string why = m_window ? m_window->open_error() : "SDL is not available";
            m_err << "ludo: cannot open the game's window: " << why
                  << " (run it on a desktop, or give --script FILE to run a script without one)\n";
            engine::log_error("app", "no window: " + why);
            m_log.detach_file();
            return 1;
        }
        m_engine->set_audio(m_window->audio());
        m_window_has_audio = m_window->audio() != nullptr;
        m_platform->set_sleep_control([this](bool never) { m_window->keep_screen_awake(never); });
        m_place_keeper = std::make_unique<WindowPlaceKeeper>(*m_store, stored);
        m_instance->listen_for_show();
        return 0;
    }

    void start_frame_loops() {
        if (m_window)
            m_window_loop = std::make_unique<WindowLoop>(*m_engine, *m_window,
                                                         m_o.script.empty() ? WindowLoop::Idle::Sleep : WindowLoop::Idle::KeepRate);
        m_headless_driver.emplace(*m_engine, m_o.fps, [] { return engine::make_offscreen_backend(1920, 1080); });
        end_runs_on_stop_signals();
    }

    // While a room with friends is open a headless run keeps pace with the clock (`--pace` times
    // it): its peers are real and run at their own speed, and the room's timers are game time.
    void keep_pace() {
        if (!game::friends::FriendsSession::any_room_open()) {
            m_paced_from.reset();
            return;
        }
        const double sim = m_engine->clock().real_time();
        if (!m_paced_from) {
            m_paced_from = std::chrono::steady_clock::now();
            m_paced_sim_from = sim;
        }
        const auto due = *m_paced_from + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>((sim - m_paced_sim_from) / m_o.pace));
        std::this_thread::sleep_until(due);
    }

    // One frame of whichever loop this run has; false once no more frames may run.
    bool frame() {
        if (g_stop_signal) {
            engine::log_info("app", g_stop_signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM");
            return false;
        }
        if (m_o.frames && m_frames_run >= *m_o.frames) return false;
        bool go_on = true;
        if (m_window_loop) {
            go_on = m_window_loop->frame();
            if (m_instance->show_asked()) m_window->raise();
            m_place_keeper->seen(m_window->window_place(), m_engine->clock().real_time());
        } else if (m_headless || m_o.frames) {
            m_headless_driver->frame();
            keep_pace();
        } else {
            m_headless_driver->frame();
        }
        ++m_frames_run;
        m_store->retry_unsaved();
        return go_on && !(m_o.frames && m_frames_run >= *m_o.frames);
    }

    int play() {
        m_engine->scenes().load_now(m_first);
        while (!m_engine->quit_requested() && frame()) {
        }
        return 0;
    }

    int run_script() {
        engine::ScriptHost host;
        host.first_scene = m_first;
        host.frame = [this] { return frame(); };
        host.screenshot = [this](const std::string& path) {
            return m_window ? m_window->screenshot(path) : m_headless_driver->screenshot(path);
        };
        host.setting_type = setting_type;
        host.set_online = [this](bool online) { m_platform->set_online_override(online); };
        host.set_clock = [this](const engine::LocalTime& at) { m_platform->set_clock(at); };
        add_room_commands(host);
        engine::ScriptRunner runner(*m_engine, std::move(host), m_out);
        return runner.run_file(m_o.script).ok() ? 0 : 1;
    }

    // A room with friends, hosted or joined, as the room panel opens one. A second word: the seats
    // this device plays itself, in turn on its one screen (1 to 3).
    void add_room_commands(engine::ScriptHost& host) {
        engine::Engine& engine = *m_engine;
        auto seats_here = [](const std::vector<std::string>& w) {
            return w.size() < 2 ? 1 : w[1] == "1" ? 1 : w[1] == "2" ? 2 : w[1] == "3" ? 3 : 0;
        };
        host.commands["host"] = {{"host SEATS (2, 3 or 4) [SEATS_HERE]", 1, 2},
                                 [&engine, seats_here](const std::vector<std::string>& w) -> std::string {
            auto& session = game::friends::FriendsSession::of(engine);
            const int seats = w[0] == "2" ? 2 : w[0] == "3" ? 3 : w[0] == "4" ? 4 : 0;
            if (seats == 0) return "expected host 2, 3 or 4, found \"" + w[0] + "\"";
            const int here = seats_here(w);
            if (here == 0 || here >= seats)
                return "a room of " + w[0] + " seats leaves 1 to " + std::to_string(seats - 1) + " of them to this device, not \"" +
                       w[1] + "\"";
            session.OwnSeats = here;
            return session.HostRoom(seats) ? std::string() : session.message();
        }};
        host.commands["join"] = {{"join CODE or join HOST:PORT [SEATS_HERE]", 1, 2},
                                 [&engine, seats_here](const std::vector<std::string>& w) -> std::string {
            auto& session = game::friends::FriendsSession::of(engine);
            const int here = seats_here(w);
            if (here == 0) return "a device joins with 1, 2 or 3 seats, not \"" + w[1] + "\"";
            session.SeatsWanted = here;
            return session.JoinRoom(w[0]) ? std::string() : session.message();
        }};
    }

    void close() {
        // What the platform posted to the game in the last frame (a video's reward) still reaches it.
        m_engine->deliver_posted();
        if (m_place_keeper) m_place_keeper->close(m_window->window_place());
        m_window_loop.reset();
        m_platform->set_sleep_control(nullptr);
        m_window.reset();
        m_store->set_trouble_reporter(nullptr);
        m_store->save_unsaved_now();
        m_log.detach_file();
    }

    const Options& m_o;
    std::ostream& m_out;
    std::ostream& m_err;
    engine::Log& m_log = engine::Log::instance();
    std::string m_dir, m_settings_path;
    std::optional<engine::InstanceLock> m_instance;
    std::unique_ptr<engine::SqliteStore> m_store;
    std::unique_ptr<engine::DesktopPlatform> m_platform;
    std::unique_ptr<engine::DesktopRewardedVideo> m_video;
    std::unique_ptr<engine::DesktopAppServices> m_services;
    bool m_headless = false;
    bool m_window_has_audio = false;
    std::optional<engine::Engine> m_engine;
    std::string m_first;
    std::unique_ptr<engine::Backend> m_window;
    std::unique_ptr<WindowPlaceKeeper> m_place_keeper;
    std::unique_ptr<WindowLoop> m_window_loop;
    std::optional<engine::HeadlessDriver> m_headless_driver;
    std::int64_t m_frames_run = 0;
    std::optional<std::chrono::steady_clock::time_point> m_paced_from;
    double m_paced_sim_from = 0;
};
}  // namespace

int run(const Options& o, std::ostream& out, std::ostream& err) { return GameRun(o, out, err).run(); }

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = parse_command_line(args);
    if (!parsed.ok()) {
        std::cerr << "ludo: " << parsed.error << "\nTry 'ludo --help' for the options.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usage_text();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << version_text() << "\n";
        return 0;
    }
    try {
        return run(parsed.options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Scripts report these at their line; here the game itself failed, so it says so and stops.
        engine::log_error("app", std::string("stopped by an unexpected error: ") + e.what());
        return 1;
    }
}

}  // namespace app
