#pragma once
// The engine: clocks, scenes, routines, physics, input, random numbers, the settings store and the
// platform. A backend (window or headless) drives it one frame at a time with Engine::frame().
//
// The order of one frame:
//   1. clocks      real time advances by the frame's real delta, game time by delta x time scale
//   2. start       start() of every component that is active and has not started yet
//   3. input       the pointer's presses, moves and releases become taps and drags (taps go to
//                  screen controls first, then world colliders; see engine/ui/pointer_router.hpp);
//                  the wheel's notches go to what is under the pointer; the back key is set, and
//                  the keys, buttons and text go to the focus and the field being edited, in their
//                  order (engine/ui/focus.hpp); then the calls posted from other threads since the
//                  last frame run, in the order they were posted
//   4. physics     for each fixed step of 0.02 s of game time due (none while the scale is 0):
//                  fixed_update() of every component, then overlap begin / stay / end reports
//   5. update      update() of every active, enabled component, in hierarchy order
//   6. routines    routines whose wait is over resume (time waits, next frame)
//   7. late        late_update() of every active, enabled component
//   8. draw        the backend's drawing callback
//   9. end         routines waiting for the end of the frame resume
//  10. swap        when the scenes swap: the calls posted since the input phase run first, in
//                  the scene they were posted for; a press or a focus on something that goes is
//                  forgotten; destroyed objects are removed; a requested scene swap is made
// Objects and scenes change structure only in step 10, so no step iterates a changing list.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/input.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"

namespace engine {

class Physics;
class SettingsStore;
class Platform;
class DeviceClock;
class Camera;
class AudioOut;
class ToastQueue;
class PointerRouter;
class Focus;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void frame(double real_dt);

    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Random& random() { return m_random; }
    // The source of visual effects and art: never consumes the game's queued draws.
    Random& effects_random() { return m_effects_random; }
    RoutineScheduler& routines() { return m_routines; }
    SceneManager& scenes() { return *m_scenes; }
    Physics& physics() { return *m_physics; }
    Input& input() { return m_input; }
    // The keyboard's and the gamepad's focus.
    Focus& focus() { return *m_focus; }
    const Focus& focus() const { return *m_focus; }

    // Collaborators set by the application; the engine does not own them.
    void set_store(SettingsStore* store) { m_store = store; }
    SettingsStore& store() const;
    bool has_store() const { return m_store != nullptr; }
    void set_platform(Platform* platform) { m_platform = platform; }
    Platform& platform() const;
    bool has_platform() const { return m_platform != nullptr; }

    // Where sounds go; a recorder until the application sets the audio device.
    void set_audio(AudioOut* audio);
    AudioOut& audio() const { return *m_audio; }
    // The on-screen messages ("toasts"), shown one after another.
    ToastQueue& toasts() { return *m_toasts; }

    // The game's logical screen, in canvas units (the backend scales it to the window).
    Vec2 screen_size() const { return m_screen; }
    void set_screen_size(Vec2 size) { m_screen = size; }
    Camera* main_camera() const;

    // Tap layers in the order they are asked; the first that takes a tap ends its routing.
    void add_tap_layer(TapLayer* layer) { m_tap_layers.push_back(layer); }
    void remove_tap_layer(TapLayer* layer);
    bool screen_point_of(const GameObject& object, Vec2* out) const;
    // The first pointer button is held, and its press began on the object or on an element under it.
    bool pointer_held_on(const GameObject& object) const;

    void set_draw_callback(std::function<void()> draw) { m_draw = std::move(draw); }
    // Real seconds from now until something scheduled changes by itself: a routine's or a
    // delayed call's wait ends, the toast on screen goes; 0 while a scene loads or calls posted
    // from other threads wait; infinity when nothing is scheduled. What changes in components'
    // per-frame steps is not counted: a window that sleeps on this wakes often enough for them
    // while steps_each_frame() says there are any.
    double seconds_until_due();
    // Whether anything may change in a frame without being scheduled: an active component with a
    // per-frame step (update, late or physics step) that is not at rest (Behaviour::at_rest), a
    // component still to start, or colliders that overlap (their stays are reported every physics
    // step). As of the last frame.
    bool steps_each_frame() const;
    // Application pause and resume, as the platform reports them.
    void set_paused(bool paused);

    // Runs `fn` on the main thread in the input phase of the next frame. Safe from any thread:
    // platform clients hand their events to the game this way. A loop asleep until the next
    // event is woken through set_wake's call.
    void post(std::function<void()> fn);
    // Runs the calls posted so far, now, and the calls they post in turn (a few rounds at most).
    // Main thread only: the application calls it before it tears the game down, so that nothing
    // posted to the game (a video's reward) is lost with the last frame.
    void deliver_posted();
    // What post() calls (on the posting thread) to wake a loop that sleeps; nullptr for nothing.
    void set_wake(std::function<void()> wake);

    void request_quit() { m_quit = true; }
    bool quit_requested() const { return m_quit; }

    // Counters of change, for what is worked out once and kept until the next change: the
    // structure (objects, parents, order, active and enabled flags, components, destroy requests,
    // scene swaps) and the transforms (any local position, rotation or scale set to a new value).
    void structure_changed() { ++m_structure_version; }
    std::uint64_t structure_version() const { return m_structure_version; }
    void transforms_changed() { ++m_transform_version; }
    std::uint64_t transform_version() const { return m_transform_version; }

private:
    void run_starts();
    void route_input();
    void route_tap(Vec2 screen);
    void route_wheel(const WheelEvent& e);
    void run_physics();
    void run_posted();
    std::vector<Behaviour*> active_behaviours() const;
    void collect_behaviours(std::vector<Behaviour*>& out) const;
    // The frame's lists (see frame()), made again only after a change.
    void refresh_frame_lists();

    Clock m_clock;
    Random m_random;
    Random m_effects_random{0xeffec75};
    RoutineScheduler m_routines{m_clock};
    Input m_input;
    std::unique_ptr<Physics> m_physics;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<AudioOut> m_recording_audio;
    AudioOut* m_audio = nullptr;
    std::unique_ptr<ToastQueue> m_toasts;
    SettingsStore* m_store = nullptr;
    Platform* m_platform = nullptr;
    std::vector<TapLayer*> m_tap_layers;
    std::unique_ptr<TapLayer> m_ui_taps;
    std::unique_ptr<TapLayer> m_world_taps;
    std::unique_ptr<PointerRouter> m_pointer;
    std::unique_ptr<Focus> m_focus;
    std::function<void()> m_draw;
    Vec2 m_screen{1920, 1080};
    // The enabled components of active objects in hierarchy order, as of the structure version
    // `m_frame_version`; and of them, those started that have each per-frame step.
    std::vector<Behaviour*> m_frame_behaviours;
    std::vector<Behaviour*> m_updates, m_late_updates, m_fixed_updates;
    std::uint64_t m_frame_version = ~std::uint64_t{0};
    bool m_frame_lists_stale = true;  // a component started or was seen without a step
    // No component can start until the structure changes from this version.
    std::uint64_t m_starts_checked = ~std::uint64_t{0};
    std::uint64_t m_structure_version = 0;
    std::uint64_t m_transform_version = 0;
    std::mutex m_posted_mutex;
    std::vector<std::function<void()>> m_posted, m_running_posted;
    std::function<void()> m_wake;  // under m_posted_mutex
    double m_physics_accumulator = 0;
    bool m_quit = false;
};

}  // namespace engine
