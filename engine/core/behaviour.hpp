#pragma once
// The base of every component. The engine calls the lifecycle steps it overrides:
//   awake        once, when its object is first active in a live scene
//   start        once, before its first per-frame step (in the frame's start phase)
//   update, late_update, fixed_update   each frame / each physics step, while enabled and active
//   on_tap       a tap on its object (a world collider, or a screen control)
//   on_overlap_begin / stay / end       the overlap reports of its object's colliders
//   on_enable, on_disable               when it starts or stops taking part in frames
//   on_pause     the application is paused (true) or resumed (false)
//   on_destroy   just before it is destroyed; its routines have already been ended
// Routines started on a component end with it (see routine.hpp).
// The base's update, late_update and fixed_update do nothing but note that the component has none
// of its own, and the frame calls them no more: an override never calls the base's.

#include <functional>
#include <string>

#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Collider;
class Engine;
class GameObject;
class World;
class Transform;

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    // Added to its object, before it wakes: what it takes from its world (default art) it takes here,
    // so that what a scene's builder sets afterwards stands.
    virtual void on_attach() {}
    virtual void awake() {}
    virtual void start() {}
    virtual void update() { m_without |= kNoUpdate; }
    virtual void late_update() { m_without |= kNoLateUpdate; }
    virtual void fixed_update() { m_without |= kNoFixedUpdate; }
    virtual void on_tap() {}
    virtual void on_overlap_begin(Collider&) {}
    virtual void on_overlap_stay(Collider&) {}
    virtual void on_overlap_end(Collider&) {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_pause(bool) {}
    virtual void on_destroy() {}
    virtual void inspect(Inspector&) {}

    // A screen control that takes taps when one lands on its rectangle (see engine/ui).
    virtual bool takes_taps() const { return false; }
    // A component that acts on a tap that lands on its object or on an element under it.
    virtual bool handles_taps() const { return false; }
    // Whether its per-frame steps, run now, would change nothing anyone can see (what it eases
    // towards is reached, it waits for a tap): a window with nothing else to do may then sleep
    // until an event or something scheduled. Asked after each frame; false unless it says so.
    virtual bool at_rest() const { return false; }

    // The class name as scripts see it ("Dice"); by default the C++ class name without namespaces.
    virtual std::string type_name() const;

    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    // Enabled and its object active in the scene.
    bool active_and_enabled() const;

    GameObject& object() const { return *m_object; }
    // Added to an object (components are made first, then added).
    bool attached() const { return m_object != nullptr; }
    Transform& transform() const;
    Engine& engine() const;
    // The world it lives in: what the engine's own subsystems reach it through.
    World& world() const;

    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();
    // Calls `fn` once, after `game_seconds` of game time (a scheduled call; ends with the component).
    RoutineId invoke_after(double game_seconds, std::function<void()> fn);

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    // The per-frame steps it has been seen not to have (the base's own ran).
    enum : unsigned char { kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4 };
    unsigned char m_without = 0;
    GameObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyed = false;
};

}  // namespace engine
