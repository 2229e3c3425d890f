#pragma once
// Scenes registered by name with a builder, loaded at once or in the background. A load is a
// request: the swap happens at the end of the frame. The swap destroys the old scene, which ends
// every routine and scheduled call of its components. Objects marked to survive loads live in the
// persistent scene and keep running.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/scene.hpp"

namespace engine {

class World;

struct AsyncLoad {
    std::string scene;
    float progress = 0;  // 0 to 1; 1 once the new scene is in place
    bool done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();
    World& world() const { return m_world; }

    void register_scene(const std::string& name, Builder builder);
    bool has_scene(const std::string& name) const;

    // Requests a swap at the end of the frame. False (and a log line) for an unknown scene.
    bool load(const std::string& name);
    // Builds the scene in the background and swaps once it is ready (at the end of a later frame).
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);
    // Swaps now, outside a frame (start-up, tests).
    bool load_now(const std::string& name);

    Scene* active() const { return m_active.get(); }
    Scene& persistent() { return *m_persistent; }
    std::string active_name() const { return m_active ? m_active->name() : std::string(); }
    bool swap_pending() const { return !m_pending.empty(); }
    // A swap is requested or a background load is under way.
    bool loading() const { return swap_pending() || m_async != nullptr; }
    // The end of this frame swaps scenes: a requested swap, or a background load that is ready.
    bool swap_due() const { return swap_pending() || (m_async && m_async_frames >= 1); }
    // How many scenes were loaded so far: a drawer tells a new scene by it (what the old one had
    // on screen may go).
    std::uint64_t swaps() const { return m_swaps; }

    // Marks a root object to survive scene loads: it moves to the persistent scene.
    void keep_across_loads(GameObject& object);

    // Lookups over the active scene, then the persistent one.
    GameObject* find(const std::string& name) const;
    GameObject* find_path(const std::string& path) const;
    GameObject* find_with_tag(const std::string& tag) const;
    std::vector<GameObject*> find_all_with_tag(const std::string& tag) const;
    template <class C>
    C* find_component() const {
        if (m_active)
            if (C* c = m_active->find_component<C>()) return c;
        return m_persistent->find_component<C>();
    }
    void visit_active(const std::function<void(GameObject&)>& fn) const;

    // End of frame: destroyed objects are removed, then a requested swap is made.
    void end_of_frame();

private:
    void swap_to(const std::string& name);

    World& m_world;
    std::map<std::string, Builder> m_builders;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::string m_pending;
    std::shared_ptr<AsyncLoad> m_async;
    int m_async_frames = 0;
    std::uint64_t m_swaps = 0;
};

}  // namespace engine
