/*
 * Runs the frame and owns most of the subsystems it calls. frame() starts new components, then
 * filters the started ones into the lists that the physics, update and late-update steps walk.
 * Input goes through the pointer router, which hands taps back to route_tap() to be offered to the
 * tap layers. The structure version ties these parts together: run_starts() and
 * refresh_frame_lists() remember the version they last handled, and steps_each_frame() reports
 * work while either is behind it.
 */
#include "engine/runtime/engine.hpp"

#include <algorithm>

#include "engine/core/assert.hpp"
#include "engine/core/game_object.hpp"
#include "engine/audio/audio_out.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/clipboard.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/pointer_router.hpp"
#include "engine/ui/toast.hpp"

namespace engine {

namespace {
// Past this many steps in one frame the rest of the time is dropped (a long stall, a debugger).
constexpr int kMaxPhysicsStepsPerFrame = 16;
}  // namespace

// The router and the focus are built from the UI tap layer, so that member has to be declared
// before them. The recorder likewise comes before the audio pointer that starts out aimed at it.
Engine::Engine()
    : World(*this),
      m_physics(std::make_unique<Physics>(*this)),
      m_recording_audio(std::make_unique<RecordingAudio>()),
      m_audio(m_recording_audio.get()),
      m_toasts(std::make_unique<ToastQueue>()),
      m_clipboard(std::make_unique<Clipboard>()),
      m_ui_taps(std::make_unique<UiTapLayer>(*this)),
      m_world_taps(std::make_unique<WorldTapLayer>(*this)),
      m_pointer(std::make_unique<PointerRouter>(static_cast<const UiTapLayer&>(*m_ui_taps), input(),
                                                [this](Vec2 at) { route_tap(at); })),
      m_focus(std::make_unique<Focus>(*this, static_cast<const UiTapLayer&>(*m_ui_taps))) {
    provide(&m_pictures);
    provide(&m_sounds);
    provide(&m_default_art);
    provide(m_physics.get());
    provide(m_audio);
    provide(m_toasts.get());
    provide(m_clipboard.get());
    provide(m_focus.get());
    add_tap_layer(m_ui_taps.get());
    set_last_tap_layer(m_world_taps.get());
    make_scenes();
}

Engine::~Engine() {
    m_physics->set_silent(true);
    drop_scenes();
}

void Engine::set_store(SettingsStore* store) {
    m_store = store;
    provide(m_store);
}

void Engine::set_platform(Platform* platform) {
    m_platform = platform;
    provide(m_platform);
}

SettingsStore& Engine::store() const {
    ENGINE_ASSERT(m_store != nullptr, "no settings store: call Engine::set_store() before loading scenes");
    return *m_store;
}

Platform& Engine::platform() const {
    ENGINE_ASSERT(m_platform != nullptr, "no platform: call Engine::set_platform() before loading scenes");
    return *m_platform;
}

void Engine::set_audio(AudioOut* audio) {
    // A null device brings the recorder back, so audio() has something to return at all times.
    m_audio = audio ? audio : m_recording_audio.get();
    provide(m_audio);
}

Camera* Engine::main_camera() const { return main_camera_of(*this); }

bool Engine::pointer_held_on(const GameObject& object) const { return m_pointer->held_on(object); }

void Engine::refresh_frame_lists() {
    // There are two levels of caching. A new structure version collects the components again; a
    // start or a step found to be missing only sets the stale flag, which refilters the components
    // already collected.
    if (m_frame_version != structure_version()) {
        collect_behaviours(m_frame_behaviours);
        m_frame_version = structure_version();
        m_frame_lists_stale = true;
    }
    if (!m_frame_lists_stale) return;
    m_frame_lists_stale = false;
    m_updates.clear();
    m_late_updates.clear();
    m_fixed_updates.clear();
    for (Behaviour* b : m_frame_behaviours) {
        if (!b->m_started) continue;
        if (!(b->m_without & Behaviour::kNoUpdate)) m_updates.push_back(b);
        if (!(b->m_without & Behaviour::kNoLateUpdate)) m_late_updates.push_back(b);
        if (!(b->m_without & Behaviour::kNoFixedUpdate)) m_fixed_updates.push_back(b);
    }
}

void Engine::frame(double real_dt) {
    clock().begin_frame(real_dt);
    m_toasts->advance(real_dt);
    run_starts();
    // One set of lists serves the rest of the frame: objects are removed only at its end, and a
    // component that becomes active during the frame has not started, so it would be skipped
    // anyway. A component is still asked whether it is active and enabled when its turn comes.
    refresh_frame_lists();
    route_input();
    run_posted();
    run_physics();
    for (Behaviour* b : m_updates)
        if (b->active_and_enabled()) {
            b->update();
            // Only marks the lists for the next refresh: refiltering here would change m_updates
            // while this loop walks it.
            if (b->m_without & Behaviour::kNoUpdate) m_frame_lists_stale = true;
        }
    routines().resume_due();
    for (Behaviour* b : m_late_updates)
        if (b->active_and_enabled()) {
            b->late_update();
            if (b->m_without & Behaviour::kNoLateUpdate) m_frame_lists_stale = true;
        }
    if (m_draw) m_draw();
    routines().resume_end_of_frame();
    // A call posted for this scene (a reward paid to it) must not wait for the next one.
    if (scenes().swap_due()) run_posted();
    // Asked after the posted calls have run, since one of them may itself request a swap.
    bool swapping = scenes().swap_pending();
    m_pointer->forget_doomed(swapping);
    m_focus->forget_doomed(swapping);
    if (swapping) m_physics->set_silent(true);
    scenes().end_of_frame();
    m_physics->set_silent(false);
}

// Repeats passes until one starts nothing, and only then records the structure version. If the
// eighth pass still started something, the version stays unrecorded and the next frame carries on
// from there.
void Engine::run_starts() {
    // Nothing became active, enabled or awake since a pass found nothing to start.
    if (m_starts_checked == structure_version()) return;
    // A start may activate objects whose components then start in this same pass.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        // A start() that changes the structure does not touch the list being walked; the
        // components it brought in are collected here on the next pass.
        refresh_frame_lists();
        for (Behaviour* b : m_frame_behaviours) {
            if (!b->active_and_enabled() || b->m_started || !b->m_awoken) continue;
            b->m_started = true;
            m_frame_lists_stale = true;
            any = true;
            b->start();
        }
        if (!any) {
            m_starts_checked = structure_version();
            break;
        }
    }
}

void Engine::route_input() {
    input().begin_frame();
    for (const PointerEvent& e : input().pointer_events()) m_pointer->handle(e);
    for (const WheelEvent& e : input().wheel_events()) route_wheel(e);
    m_focus->handle(input());
}

void Engine::route_wheel(const WheelEvent& e) {
    auto& ui = static_cast<const UiTapLayer&>(*m_ui_taps);
    // Climbs from the element that was hit through its parents, and the first active handler takes
    // the notch. A wheel turned over a label inside a scrolling list thus reaches the list if the
    // label has no handler.
    for (GameObject* o = ui.hit(e.at); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<WheelHandler*>(c.get()); h && c->active_and_enabled()) {
                h->on_wheel(e);
                return;
            }
}

void Engine::route_tap(Vec2 screen) {
    input().add_tap(screen);
    // The first layer that returns true takes the tap. The last layer is tried only when none of
    // the others did.
    for (TapLayer* layer : tap_layers())
        if (layer->tap(screen)) return;
    last_tap_layer()->tap(screen);
}

double Engine::seconds_until_due() {
    if (scenes().loading()) return 0;
    if (has_posted()) return 0;
    double due = routines().seconds_until_due();
    // Clamped so that a toast already past its duration gives 0, not a negative wait.
    if (!m_toasts->current().empty()) due = std::min(due, std::max(0.0, ToastQueue::kLongDuration - m_toasts->shown_for()));
    return due;
}

bool Engine::steps_each_frame() const {
    // A version that differs means the structure changed after the lists were made, so they cannot
    // prove that nothing is left to do.
    if (m_starts_checked != structure_version() || m_frame_version != structure_version() || m_physics->overlap_count() > 0)
        return true;
    // A component is in each list until its step is first seen to be the base's (which does nothing).
    auto steps = [](const std::vector<Behaviour*>& list, unsigned char without) {
        for (Behaviour* b : list)
            if (!(b->m_without & without) && b->active_and_enabled() && !b->at_rest()) return true;
        return false;
    };
    return steps(m_updates, Behaviour::kNoUpdate) || steps(m_late_updates, Behaviour::kNoLateUpdate) ||
           steps(m_fixed_updates, Behaviour::kNoFixedUpdate);
}

void Engine::run_physics() {
    m_physics->flush_ended();
    // Time short of a whole step is carried over: with 0.02 s steps, a frame of 0.05 s runs two
    // and leaves 0.01 s for the next frame.
    m_physics_accumulator += clock().game_delta();
    int steps = 0;
    // The epsilon lets a remainder that rounding left just under one step still count as a step.
    while (m_physics_accumulator >= Clock::kFixedStep - Clock::kEpsilon) {
        m_physics_accumulator -= Clock::kFixedStep;
        // After a stall of 1 s of game time, 50 steps are due: 16 run, and the seventeenth pass
        // clears the rest so that the backlog does not slow later frames.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            m_physics_accumulator = 0;
            break;
        }
        for (Behaviour* b : m_fixed_updates)
            if (b->active_and_enabled()) {
                b->fixed_update();
                if (b->m_without & Behaviour::kNoFixedUpdate) m_frame_lists_stale = true;
            }
        m_physics->step();
    }
}

}  // namespace engine
