/*
 * Keeps a tree of scene objects, with ownership running down it: a parent holds its children, an
 * object its components. The effective active state is cached per object and pushed down the tree
 * when a flag or parent changes, so reading it costs nothing. Components wake once, either in
 * attach() when the scene is live and the object active, or later through wake_tree(). Edits to
 * the tree end in structure_changed(), which goes through the scene to the world.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/core/scene.hpp"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : m_name(std::move(name)), m_scene(&scene), m_transform(*this) {}

GameObject::~GameObject() {
    // Children go first, then this object's components, each told before it goes.
    m_children.clear();
    for (auto& c : m_components) {
        c->stop_all_routines();
        // on_destroy() pairs with awake(): a component that never woke gets no call, and one
        // already marked destroyed is not told twice.
        if (c->m_awoken && !c->m_destroyed) {
            c->m_destroyed = true;
            c->on_destroy();
        }
        c->m_destroyed = true;
    }
    // Freed only after the whole loop, so an on_destroy() can still reach the object's other
    // components.
    m_components.clear();
}

Engine& GameObject::engine() const { return m_scene->engine(); }

World& GameObject::world() const { return m_scene->world(); }

void GameObject::structure_changed() const { m_scene->world().structure_changed(); }

// A name is part of the structure: what a lookup by name finds changes with it.
void GameObject::set_name(std::string name) {
    if (name == m_name) return;
    m_name = std::move(name);
    if (m_scene) structure_changed();
}

// Under an inactive parent the result is false whatever the object's own flag says. The early
// return relies on each child's cached value already agreeing with this one.
void GameObject::refresh_active_in_scene() {
    bool now = m_active && (!m_parent || m_parent->m_active_in_scene);
    if (now == m_active_in_scene) return;  // so its subtree's are right too
    m_active_in_scene = now;
    for (auto& c : m_children) c->refresh_active_in_scene();
}

void GameObject::set_active(bool active) {
    if (m_active == active) return;
    // Compares the effective state, not the flag: switching an object under an inactive parent
    // changes m_active but wakes and reports nothing.
    bool was = active_in_scene();
    m_active = active;
    refresh_active_in_scene();
    structure_changed();
    bool now = active_in_scene();
    if (was != now) notify_active_change(now);
}

void GameObject::notify_active_change(bool now_active) {
    // Waking comes before the report, which skips components that are not awoken; the other way
    // round, a newly woken one would miss its on_enable().
    if (now_active && m_scene->live()) {
        wake_tree();
    }
    // Enable and disable reports go to every component of the subtree whose state changed.
    std::function<void(GameObject&)> report = [&](GameObject& o) {
        if (!o.m_active) return;
        for (auto& c : o.m_components) {
            if (!c->m_awoken || !c->m_enabled) continue;
            if (now_active) c->on_enable();
            else c->on_disable();
        }
        for (auto& ch : o.m_children) report(*ch);
    };
    if (m_scene->live()) report(*this);
}

void GameObject::wake_tree() {
    if (!m_active) return;
    // Components added while waking (a component that adds another) are woken too: index loop.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Behaviour* c = m_components[i].get();
        if (c->m_awoken) continue;
        // Set before the call, so awake() cannot run twice if it leads back here.
        c->m_awoken = true;
        c->awake();
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->wake_tree();
}

GameObject* GameObject::child(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

GameObject& GameObject::add_child(std::string name) {
    auto owned = std::make_unique<GameObject>(std::move(name), *m_scene);
    owned->m_parent = this;
    // The constructor leaves this flag true, which would be wrong under an inactive parent.
    owned->m_active_in_scene = m_active_in_scene;
    m_children.push_back(std::move(owned));
    structure_changed();
    return *m_children.back();
}

std::size_t GameObject::sibling_index() const {
    if (m_parent) {
        for (std::size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i].get() == this) return i;
    } else {
        for (std::size_t i = 0; i < m_scene->m_roots.size(); ++i)
            if (m_scene->m_roots[i].get() == this) return i;
    }
    return 0;
}

void GameObject::set_as_last_sibling() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Moves one element to the end and keeps the order of the rest: with A, B, C, D, moving B
    // gives A, C, D, B.
    std::rotate(it, it + 1, list.end());
    structure_changed();
}

void GameObject::set_parent(GameObject* parent) {
    if (parent == m_parent) return;
    ENGINE_ASSERT(parent == nullptr || &parent->scene() == m_scene, "set_parent across scenes: use keep_across_loads");
    for (GameObject* p = parent; p; p = p->m_parent)
        ENGINE_ASSERT(p != this, "set_parent would make an object its own ancestor");
    auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    ENGINE_ASSERT(it != from.end(), "object missing from its parent's children");
    // Ownership is held here while the object is in neither list; erasing the slot without this
    // would delete the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    m_parent = parent;
    auto& to = parent ? parent->m_children : m_scene->m_roots;
    to.push_back(std::move(self));
    refresh_active_in_scene();
    structure_changed();
}

Behaviour* GameObject::component(const std::string& type_name) const {
    for (const auto& c : m_components)
        if (c->type_name() == type_name) return c.get();
    return nullptr;
}

void GameObject::destroy() {
    if (m_destroy_requested) return;
    m_destroy_requested = true;
    m_scene->m_destroy_requested = true;
    structure_changed();
}

void GameObject::attach(std::unique_ptr<Behaviour> component) {
    component->m_object = this;
    Behaviour* c = component.get();
    m_components.push_back(std::move(component));
    // A remembered lookup may hold nullptr for the type just added, so the answers go before any
    // hook can ask.
    m_lookups.clear();
    structure_changed();
    c->on_attach();
    if (m_scene->live() && active_in_scene()) {
        c->m_awoken = true;
        c->awake();
        // Read after awake(), so a component that disables itself there gets no on_enable().
        if (c->m_enabled) c->on_enable();
    }
}

}  // namespace engine
