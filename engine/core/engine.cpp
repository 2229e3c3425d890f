#include "engine/core/engine.hpp"

#include <algorithm>

#include "engine/core/assert.hpp"
#include "engine/core/game_object.hpp"
#include "engine/audio/audio_out.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/ui/toast.hpp"
#include "engine/physics/physics.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/pointer_router.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

namespace {
// Past this many steps in one frame the rest of the time is dropped (a long stall, a debugger).
constexpr int kMaxPhysicsStepsPerFrame = 16;
// Calls posted at the end may post again (a reward asks for the next video); a few rounds carry
// those through without letting a call that always posts again hold the game open.
constexpr int kPostedRoundsAtTheEnd = 4;
}

Engine::Engine()
    : m_physics(std::make_unique<Physics>(*this)),
      m_scenes(std::make_unique<SceneManager>(*this)),
      m_recording_audio(std::make_unique<RecordingAudio>()),
      m_audio(m_recording_audio.get()),
      m_toasts(std::make_unique<ToastQueue>()),
      m_ui_taps(std::make_unique<UiTapLayer>(*this)),
      m_world_taps(std::make_unique<WorldTapLayer>(*this)),
      m_pointer(std::make_unique<PointerRouter>(static_cast<const UiTapLayer&>(*m_ui_taps), m_input,
                                                [this](Vec2 at) { route_tap(at); })),
      m_focus(std::make_unique<Focus>(*this, static_cast<const UiTapLayer&>(*m_ui_taps))) {
    m_tap_layers.push_back(m_ui_taps.get());
}

Engine::~Engine() {
    m_physics->set_silent(true);
    m_scenes.reset();
}

SettingsStore& Engine::store() const {
    ENGINE_ASSERT(m_store != nullptr, "no settings store: call Engine::set_store() before loading scenes");
    return *m_store;
}

Platform& Engine::platform() const {
    ENGINE_ASSERT(m_platform != nullptr, "no platform: call Engine::set_platform() before loading scenes");
    return *m_platform;
}

void Engine::set_audio(AudioOut* audio) { m_audio = audio ? audio : m_recording_audio.get(); }

Camera* Engine::main_camera() const { return m_scenes->find_component<Camera>(); }

void Engine::remove_tap_layer(TapLayer* layer) {
    m_tap_layers.erase(std::remove(m_tap_layers.begin(), m_tap_layers.end(), layer), m_tap_layers.end());
}

bool Engine::screen_point_of(const GameObject& object, Vec2* out) const {
    for (TapLayer* layer : m_tap_layers)
        if (layer->screen_point_of(object, out)) return true;
    return m_world_taps->screen_point_of(object, out);
}

bool Engine::pointer_held_on(const GameObject& object) const { return m_pointer->held_on(object); }

void Engine::set_paused(bool paused) {
    for (Behaviour* b : active_behaviours()) b->on_pause(paused);
}

std::vector<Behaviour*> Engine::active_behaviours() const {
    std::vector<Behaviour*> out;
    collect_behaviours(out);
    return out;
}

void Engine::collect_behaviours(std::vector<Behaviour*>& out) const {
    out.clear();
    m_scenes->visit_active([&](GameObject& o) {
        for (const auto& c : o.components())
            if (c->enabled()) out.push_back(c.get());
    });
}

void Engine::refresh_frame_lists() {
    if (m_frame_version != m_structure_version) {
        collect_behaviours(m_frame_behaviours);
        m_frame_version = m_structure_version;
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
    m_clock.begin_frame(real_dt);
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
            if (b->m_without & Behaviour::kNoUpdate) m_frame_lists_stale = true;
        }
    m_routines.resume_due();
    for (Behaviour* b : m_late_updates)
        if (b->active_and_enabled()) {
            b->late_update();
            if (b->m_without & Behaviour::kNoLateUpdate) m_frame_lists_stale = true;
        }
    if (m_draw) m_draw();
    m_routines.resume_end_of_frame();
    // A call posted for this scene (a reward paid to it) must not wait for the next one.
    if (m_scenes->swap_due()) run_posted();
    bool swapping = m_scenes->swap_pending();
    m_pointer->forget_doomed(swapping);
    m_focus->forget_doomed(swapping);
    if (swapping) m_physics->set_silent(true);
    m_scenes->end_of_frame();
    m_physics->set_silent(false);
}

void Engine::run_starts() {
    // Nothing became active, enabled or awake since a pass found nothing to start.
    if (m_starts_checked == m_structure_version) return;
    // A start may activate objects whose components then start in this same pass.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        refresh_frame_lists();
        for (Behaviour* b : m_frame_behaviours) {
            if (!b->active_and_enabled() || b->m_started || !b->m_awoken) continue;
            b->m_started = true;
            m_frame_lists_stale = true;
            any = true;
            b->start();
        }
        if (!any) {
            m_starts_checked = m_structure_version;
            break;
        }
    }
}

void Engine::route_input() {
    m_input.begin_frame();
    for (const PointerEvent& e : m_input.pointer_events()) m_pointer->handle(e);
    for (const WheelEvent& e : m_input.wheel_events()) route_wheel(e);
    m_focus->handle(m_input);
}

void Engine::route_wheel(const WheelEvent& e) {
    auto& ui = static_cast<const UiTapLayer&>(*m_ui_taps);
    for (GameObject* o = ui.hit(e.at); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<WheelHandler*>(c.get()); h && c->active_and_enabled()) {
                h->on_wheel(e);
                return;
            }
}

void Engine::route_tap(Vec2 screen) {
    m_input.add_tap(screen);
    for (TapLayer* layer : m_tap_layers)
        if (layer->tap(screen)) return;
    m_world_taps->tap(screen);
}

double Engine::seconds_until_due() {
    if (m_scenes->loading()) return 0;
    {
        std::lock_guard lock(m_posted_mutex);
        if (!m_posted.empty()) return 0;
    }
    double due = m_routines.seconds_until_due();
    if (!m_toasts->current().empty()) due = std::min(due, std::max(0.0, ToastQueue::kLongDuration - m_toasts->shown_for()));
    return due;
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(m_posted_mutex);
    m_posted.push_back(std::move(fn));
    if (m_wake) m_wake();
}

void Engine::set_wake(std::function<void()> wake) {
    std::lock_guard lock(m_posted_mutex);
    m_wake = std::move(wake);
}

bool Engine::steps_each_frame() const {
    if (m_starts_checked != m_structure_version || m_frame_version != m_structure_version || m_physics->overlap_count() > 0)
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

void Engine::deliver_posted() {
    for (int round = 0; round < kPostedRoundsAtTheEnd; ++round) {
        {
            std::lock_guard lock(m_posted_mutex);
            if (m_posted.empty()) return;
        }
        run_posted();
    }
}

void Engine::run_posted() {
    {
        std::lock_guard lock(m_posted_mutex);
        m_running_posted.swap(m_posted);
    }
    // A posted call may post again: that one runs in the next frame.
    for (auto& fn : m_running_posted) fn();
    m_running_posted.clear();
}

void Engine::run_physics() {
    m_physics->flush_ended();
    m_physics_accumulator += m_clock.game_delta();
    int steps = 0;
    while (m_physics_accumulator >= Clock::kFixedStep - Clock::kEpsilon) {
        m_physics_accumulator -= Clock::kFixedStep;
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
