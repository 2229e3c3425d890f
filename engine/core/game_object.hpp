#pragma once
// A scene object: active flag, name, tag, parent, ordered children, transform and components.
// Objects are owned by their scene (roots) or their parent (children); components by their object.
// Destruction is a request, applied at the end of the frame.
// Every change of the hierarchy, of a name, of an active flag or of the components is told to the engine
// (World::structure_changed), which keeps what it works out from them until the next change.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/assert.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void set_name(std::string name);
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }

    bool active_self() const { return m_active; }
    // It and all its parents are active (kept up to date as flags and parents change).
    bool active_in_scene() const { return m_active_in_scene; }
    void set_active(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    GameObject* parent() const { return m_parent; }
    std::size_t child_count() const { return m_children.size(); }
    GameObject* child(std::size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    // The direct child with this name, active or not.
    GameObject* child(const std::string& name) const;
    GameObject& add_child(std::string name);
    std::size_t sibling_index() const;
    // Moves it to the end of its siblings: drawn after them, so on top ("brought to the front").
    void set_as_last_sibling();
    // Moves it under another parent (nullptr: a root of its scene), keeping its local transform.
    void set_parent(GameObject* parent);

    Scene& scene() const { return *m_scene; }
    Engine& engine() const;
    World& world() const;

    template <class C, class... Args>
    C& add(Args&&... args) {
        auto owned = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // The first component of type C, or nullptr. Each answer is kept until a component is added,
    // so a lookup made every physics step costs a short search, not a cast per component.
    template <class C>
    C* get() const {
        const std::type_info* type = &typeid(C);
        for (const Lookup& l : m_lookups)
            if (l.type == type) return static_cast<C*>(l.found);
        C* found = nullptr;
        for (const auto& c : m_components)
            if (auto p = dynamic_cast<C*>(c.get())) {
                found = p;
                break;
            }
        m_lookups.push_back({type, found});
        return found;
    }
    template <class C>
    C& require() const {
        C* c = get<C>();
        ENGINE_ASSERT(c != nullptr, "the object has no component of the asked type: add it in the scene builder");
        return *c;
    }
    template <class C>
    std::vector<C*> get_all() const {
        std::vector<C*> out;
        for (const auto& c : m_components)
            if (auto p = dynamic_cast<C*>(c.get())) out.push_back(p);
        return out;
    }
    // The first component of type C on it or its descendants, in hierarchy order (active or not).
    template <class C>
    C* get_in_children() const {
        if (C* c = get<C>()) return c;
        for (const auto& ch : m_children)
            if (C* c = ch->get_in_children<C>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return m_components; }
    Behaviour* component(const std::string& type_name) const;

    void destroy();
    bool destroy_requested() const { return m_destroy_requested; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Behaviour> component);
    // Awakes its components and its children's, where active; starts are left to the frame.
    void wake_tree();
    void notify_active_change(bool now_active);
    // Works out active_in_scene() again for it and its subtree, after a flag or parent changed.
    void refresh_active_in_scene();
    void structure_changed() const;

    // A component lookup by type: C's type and what get<C>() found (static_cast back to C).
    struct Lookup {
        const std::type_info* type;
        void* found;
    };

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_active_in_scene = true;
    bool m_destroy_requested = false;
    Scene* m_scene;
    GameObject* m_parent = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Behaviour>> m_components;
    mutable std::vector<Lookup> m_lookups;
};

}  // namespace engine
