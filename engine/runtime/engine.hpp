#pragma once
// The engine: the world of objects (engine/core/world.hpp) with the subsystems that it ties
// together: physics, input routing and focus, sound, on-screen messages, the settings store, the
// platform, the clipboard and the libraries of pictures and sounds. A backend (window or headless) drives
// it one frame at a time with Engine::frame().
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

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

class Physics;
class SettingsStore;
class Platform;
class Camera;
class AudioOut;
class ToastQueue;
class PointerRouter;
class Focus;
class Clipboard;

class Engine : public World {
public:
    Engine();
    ~Engine() override;

    void frame(double real_dt);

    Physics& physics() { return *m_physics; }
    // The keyboard's and the gamepad's focus.
    Focus& focus() { return *m_focus; }
    const Focus& focus() const { return *m_focus; }

    // Collaborators set by the application; the engine does not own them.
    void set_store(SettingsStore* store);
    SettingsStore& store() const;
    bool has_store() const { return m_store != nullptr; }
    void set_platform(Platform* platform);
    Platform& platform() const;
    bool has_platform() const { return m_platform != nullptr; }

    // Where sounds go; a recorder until the application sets the audio device.
    void set_audio(AudioOut* audio);
    AudioOut& audio() const { return *m_audio; }
    // The on-screen messages ("toasts"), shown one after another.
    ToastQueue& toasts() { return *m_toasts; }
    // What copies and pastes go through: the system's once the window installs it.
    Clipboard& clipboard() { return *m_clipboard; }

    // The pictures and sounds scenes name; the application registers its art here.
    PictureLibrary& pictures() { return m_pictures; }
    const PictureLibrary& pictures() const { return m_pictures; }
    SoundLibrary& sounds() { return m_sounds; }
    const SoundLibrary& sounds() const { return m_sounds; }
    // The pictures the engine's own parts show where a scene names none (a field's box, the focus
    // ring, a slider's parts, the window's icon); all empty until the application names them.
    DefaultArt& default_art() { return m_default_art; }
    const DefaultArt& default_art() const { return m_default_art; }

    Camera* main_camera() const;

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

private:
    void run_starts();
    void route_input();
    void route_tap(Vec2 screen);
    void route_wheel(const WheelEvent& e);
    void run_physics();
    // The frame's lists (see frame()), made again only after a change.
    void refresh_frame_lists();

    PictureLibrary m_pictures;
    SoundLibrary m_sounds;
    DefaultArt m_default_art;
    std::unique_ptr<Physics> m_physics;
    std::unique_ptr<AudioOut> m_recording_audio;
    AudioOut* m_audio = nullptr;
    std::unique_ptr<ToastQueue> m_toasts;
    std::unique_ptr<Clipboard> m_clipboard;
    SettingsStore* m_store = nullptr;
    Platform* m_platform = nullptr;
    std::unique_ptr<TapLayer> m_ui_taps;
    std::unique_ptr<TapLayer> m_world_taps;
    std::unique_ptr<PointerRouter> m_pointer;
    std::unique_ptr<Focus> m_focus;
    std::function<void()> m_draw;
    // The enabled components of active objects in hierarchy order, as of the structure version
    // `m_frame_version`; and of them, those started that have each per-frame step.
    std::vector<Behaviour*> m_frame_behaviours;
    std::vector<Behaviour*> m_updates, m_late_updates, m_fixed_updates;
    std::uint64_t m_frame_version = ~std::uint64_t{0};
    bool m_frame_lists_stale = true;  // a component started or was seen without a step
    // No component can start until the structure changes from this version.
    std::uint64_t m_starts_checked = ~std::uint64_t{0};
    double m_physics_accumulator = 0;
};

}  // namespace engine
