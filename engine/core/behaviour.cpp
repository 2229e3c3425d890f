/*
 * Ties a component to the object that holds it. The transform, engine, world and routines are all
 * reached through m_object, so those calls need an attached component. Delayed calls are routines
 * started in the component's name, so stop_all_routines covers them too.
 */
#include "engine/core/behaviour.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// Taken by value so that the coroutine's frame owns fn through the wait; a reference could dangle
// by then.
Routine delayed_call(double seconds, std::function<void()> fn) {
    co_await WaitGame{seconds};
    fn();
}
}  // namespace

Behaviour::~Behaviour() = default;

std::string Behaviour::type_name() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // When demangling fails the raw name stands; otherwise "engine::AudioSource" is cut after its
    // last "::" to "AudioSource".
    std::string name = status == 0 ? demangled.get() : mangled;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Behaviour::set_enabled(bool enabled) {
    if (m_enabled == enabled) return;
    bool was = active_and_enabled();
    m_enabled = enabled;
    if (m_object) m_object->world().structure_changed();
    bool now = active_and_enabled();
    // Under an inactive object both readings are false, so the flag changes but no hook runs.
    if (m_awoken && was != now) {
        if (now) on_enable();
        else on_disable();
    }
}

bool Behaviour::active_and_enabled() const { return m_enabled && m_object && m_object->active_in_scene(); }

Transform& Behaviour::transform() const { return m_object->transform(); }

Engine& Behaviour::engine() const { return m_object->engine(); }

World& Behaviour::world() const { return m_object->world(); }

RoutineId Behaviour::start_routine(Routine routine) {
    ENGINE_ASSERT(!m_destroyed, "a routine started on a destroyed component");
    return world().routines().start(this, std::move(routine));
}

void Behaviour::stop_routine(RoutineId id) { world().routines().stop(id); }

void Behaviour::stop_all_routines() { world().routines().stop_all(this); }

RoutineId Behaviour::invoke_after(double game_seconds, std::function<void()> fn) {
    return start_routine(delayed_call(game_seconds, std::move(fn)));
}

}  // namespace engine
