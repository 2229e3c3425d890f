#pragma once
// A scene object: active flag, name, tag, parent, ordered children, transform and components.
// Objects are owned by their scene (roots) or their parent (children); components by their object.
// Destruction is a request, applied at the end of the frame.

#include <memory>
#include <string>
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
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }

    bool active_self() const { return m_active; }
    // It and all its parents are active.
    bool active_in_scene() const;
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

    template <class C, class... Args>
    C& add(Args&&... args) {
        auto owned = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class C>
    C* get() const {
        for (const auto& c : m_components)
            if (auto p = dynamic_cast<C*>(c.get())) return p;
        return nullptr;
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

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_destroy_requested = false;
    Scene* m_scene;
    GameObject* m_parent = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Behaviour>> m_components;
};

}  // namespace engine
