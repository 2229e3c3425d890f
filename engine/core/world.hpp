#pragma once
// The world the objects live in: the clocks, random numbers, routines, scenes and input, the
// registered classes, the logical screen, calls posted from other threads and the counters of change. The engine
// (engine/runtime/engine.hpp) is a world that also holds the subsystems and runs the frame; the
// object model and the subsystems see it as a world, and find a subsystem beside theirs through
// service<T>(), so none of them knows the engine that ties them together.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "engine/core/assert.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/input.hpp"
#include "engine/core/random.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"

namespace engine {

class Behaviour;
class Engine;

class World {
public:
    // `whole` is the engine this world is part of (what components' engine() returns).
    explicit World(Engine& whole);
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return m_whole; }

    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Random& random() { return m_random; }
    // The source of visual effects and art: never consumes the game's queued draws.
    Random& effects_random() { return m_effects_random; }
    RoutineScheduler& routines() { return m_routines; }
    SceneManager& scenes() { return *m_scenes; }
    const SceneManager& scenes() const { return *m_scenes; }
    Input& input() { return m_input; }
    // The classes whose class-wide fields scripts read and tests reset, as the scenes registered them.
    ClassRegistry& classes() { return m_classes; }
    const ClassRegistry& classes() const { return m_classes; }

    // The game's logical screen, in canvas units (the backend scales it to the window).
    Vec2 screen_size() const { return m_screen; }
    void set_screen_size(Vec2 size) { m_screen = size; }

    // Tap layers in the order they are asked; the first that takes a tap ends its routing. The
    // last resort is asked after all of them (the world's colliders).
    void add_tap_layer(TapLayer* layer) { m_tap_layers.push_back(layer); }
    void remove_tap_layer(TapLayer* layer);
    bool screen_point_of(const GameObject& object, Vec2* out) const;

    // A subsystem the engine holds, by its type: one beside the asker's, which the asker may not
    // include the engine to reach. Asking for one the engine does not hold is a fault.
    template <class T>
    T& service() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        ENGINE_ASSERT(it != m_services.end() && it->second,
                      "the engine holds no such subsystem (a store or a platform comes with "
                      "Engine::set_store() or Engine::set_platform())");
        return *static_cast<T*>(it->second);
    }
    template <class T>
    bool has_service() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it != m_services.end() && it->second;
    }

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

protected:
    template <class T>
    void provide(T* service) {
        m_services[std::type_index(typeid(T))] = service;
    }
    void set_last_tap_layer(TapLayer* layer) { m_last_tap_layer = layer; }
    const std::vector<TapLayer*>& tap_layers() const { return m_tap_layers; }
    TapLayer* last_tap_layer() const { return m_last_tap_layer; }
    bool has_posted() const;
    void run_posted();
    std::vector<Behaviour*> active_behaviours() const;
    void collect_behaviours(std::vector<Behaviour*>& out) const;

    // Made after the members above, so a scene that goes with it may still reach them.
    void make_scenes();
    void drop_scenes() { m_scenes.reset(); }

private:
    Engine& m_whole;
    Clock m_clock;
    Random m_random;
    Random m_effects_random{0xeffec75};
    RoutineScheduler m_routines{m_clock};
    Input m_input;
    ClassRegistry m_classes;
    std::unique_ptr<SceneManager> m_scenes;
    Vec2 m_screen{1920, 1080};
    std::vector<TapLayer*> m_tap_layers;
    TapLayer* m_last_tap_layer = nullptr;
    std::map<std::type_index, void*> m_services;
    std::uint64_t m_structure_version = 0;
    std::uint64_t m_transform_version = 0;
    mutable std::mutex m_posted_mutex;
    std::vector<std::function<void()>> m_posted, m_running_posted;
    std::function<void()> m_wake;  // under m_posted_mutex
    bool m_quit = false;
};

}  // namespace engine
