#pragma once
// A scene: the root objects of one named screen, and the lookups over them. Lookups return active
// objects only, in hierarchy order (roots in order, each followed by its children depth first).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"

namespace engine {

class Engine;
class World;

class Scene {
public:
    Scene(std::string name, World& world);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Engine& engine() const;
    World& world() const { return m_world; }
    // A live scene wakes components as they are added; a scene being built wakes them all at the end.
    bool live() const { return m_live; }

    GameObject& create(std::string name);
    std::size_t root_count() const { return m_roots.size(); }
    GameObject* root(std::size_t i) const { return i < m_roots.size() ? m_roots[i].get() : nullptr; }

    GameObject* find(const std::string& name) const;
    // A path "Parent/Child/Grandchild" from a root or from any active object named like its first part.
    GameObject* find_path(const std::string& path) const;
    GameObject* find_with_tag(const std::string& tag) const;
    std::vector<GameObject*> find_all_with_tag(const std::string& tag) const;
    template <class C>
    C* find_component() const {
        C* found = nullptr;
        visit_active([&](GameObject& o) {
            if (found) return;
            for (const auto& c : o.components())
                if (auto p = dynamic_cast<C*>(c.get()); p && p->enabled() && !found) found = p;
        });
        return found;
    }
    template <class C>
    std::vector<C*> find_components() const {
        std::vector<C*> out;
        visit_active([&](GameObject& o) {
            for (const auto& c : o.components())
                if (auto p = dynamic_cast<C*>(c.get())) out.push_back(p);
        });
        return out;
    }

    // Every active object, in hierarchy order.
    void visit_active(const std::function<void(GameObject&)>& fn) const;
    // Every object, active or not, in hierarchy order.
    void visit_all(const std::function<void(GameObject&)>& fn) const;

    // Takes a root from another scene (objects kept across loads move to the persistent scene).
    void adopt(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> release_root(GameObject& root);

private:
    friend class SceneManager;
    friend class GameObject;
    void go_live();
    void remove_destroyed();

    std::string m_name;
    World& m_world;
    bool m_live = false;
    bool m_destroy_requested = false;  // an object of it asked to be destroyed since the last sweep
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

// A copy-able template: a builder that makes a fresh object under a parent. Copies are made by
// running it again, so each copy is wired the same way.
using Template = std::function<GameObject&(GameObject* parent, Scene& scene)>;

}  // namespace engine
