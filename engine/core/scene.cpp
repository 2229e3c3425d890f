/*
 * Owns the root objects of a scene and walks their trees. Lookups build on visit_active, which
 * cannot be stopped early, so those for a single object keep the first match and ignore the rest.
 * Roots come in through create() or adopt() and leave through release_root() or the sweep in
 * remove_destroyed(), and each of these tells the World that the structure changed. go_live() ends
 * the building stage by waking the objects; after it, adopt() wakes what it takes in.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {

namespace {
// An inactive object hides its whole subtree, so whatever is reached from a root has only active
// ancestors. The child count is read anew at each step, so children appended by fn are visited
// too.
void visit_active_tree(GameObject& o, const std::function<void(GameObject&)>& fn) {
    if (!o.active_self()) return;
    fn(o);
    for (std::size_t i = 0; i < o.child_count(); ++i) visit_active_tree(*o.child(i), fn);
}
void visit_tree(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (std::size_t i = 0; i < o.child_count(); ++i) visit_tree(*o.child(i), fn);
}
// Empty parts are kept: "A/" gives "A" and "", and an empty path gives one empty part. The result
// therefore has at least one element, and find_path can read parts[0].
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
}  // namespace

Scene::Scene(std::string name, World& world) : m_name(std::move(name)), m_world(world) {}

Engine& Scene::engine() const { return m_world.engine(); }

Scene::~Scene() {
    // Destroy roots from last to first, so later objects (often users of earlier ones) go first.
    while (!m_roots.empty()) m_roots.pop_back();
}

// The reference survives growth of m_roots, since the vector holds pointers and not the objects.
GameObject& Scene::create(std::string name) {
    m_roots.push_back(std::make_unique<GameObject>(std::move(name), *this));
    m_world.structure_changed();
    return *m_roots.back();
}

void Scene::visit_active(const std::function<void(GameObject&)>& fn) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i) visit_active_tree(*m_roots[i], fn);
}

void Scene::visit_all(const std::function<void(GameObject&)>& fn) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i) visit_tree(*m_roots[i], fn);
}

GameObject* Scene::find(const std::string& name) const {
    GameObject* found = nullptr;
    visit_active([&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

GameObject* Scene::find_path(const std::string& path) const {
    std::vector<std::string> parts = split_path(path);
    if (parts.size() == 1) return find(path);
    GameObject* found = nullptr;
    visit_active([&](GameObject& o) {
        if (found || o.name() != parts[0]) return;
        GameObject* at = &o;
        // Goes down one level per part, taking the first active child of that name without trying
        // its siblings later. If A has two children B, "A/B/C" is sought under the first B only;
        // failing that, the visit goes on to the next object named A.
        for (std::size_t i = 1; i < parts.size() && at; ++i) {
            GameObject* next = nullptr;
            for (std::size_t c = 0; c < at->child_count(); ++c) {
                GameObject* ch = at->child(c);
                if (ch->name() == parts[i] && ch->active_self()) {
                    next = ch;
                    break;
                }
            }
            at = next;
        }
        if (at) found = at;
    });
    return found;
}

GameObject* Scene::find_with_tag(const std::string& tag) const {
    GameObject* found = nullptr;
    visit_active([&](GameObject& o) {
        if (!found && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::find_all_with_tag(const std::string& tag) const {
    std::vector<GameObject*> out;
    visit_active([&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
    });
    return out;
}

void Scene::adopt(std::unique_ptr<GameObject> root) {
    visit_tree(*root, [this](GameObject& o) {
        o.m_scene = this;
        // A pending destroy request moves along with the object; without the flag this scene's
        // sweep would return early and leave it alive.
        if (o.m_destroy_requested) m_destroy_requested = true;
    });
    root->m_parent = nullptr;
    root->refresh_active_in_scene();
    m_roots.push_back(std::move(root));
    m_world.structure_changed();
    // Moved out of a scene still being built: it wakes with its new scene.
    if (m_live) m_roots.back()->wake_tree();
}

// Null when the object is not a root of this scene. Otherwise the caller owns it, and its tree
// still refers to this scene until adopt() redirects it.
std::unique_ptr<GameObject> Scene::release_root(GameObject& root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    m_roots.erase(it);
    m_world.structure_changed();
    return out;
}

void Scene::go_live() {
    // Set before the waking starts, so that components added by a waking one count as added to a
    // live scene.
    m_live = true;
    // A component may move its root to the persistent scene while it wakes (an object kept across
    // loads), so the roots are taken first and none is skipped.
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) roots.push_back(root.get());
    for (GameObject* root : roots) root->wake_tree();
    // A second pass, so that on_enable runs here only after the roots taken above have been woken.
    visit_active([](GameObject& o) {
        for (auto& c : o.m_components)
            if (c->m_awoken && c->m_enabled) c->on_enable();
    });
}

void Scene::remove_destroyed() {
    // Most frames destroy nothing: the tree is swept only after a destroy request.
    if (!m_destroy_requested) return;
    // Cleared before the sweep, so that a request made while objects are being destroyed is kept
    // for the next call.
    m_destroy_requested = false;
    // Children first, so that a destroyed parent's destroyed children are not visited twice.
    std::function<void(std::vector<std::unique_ptr<GameObject>>&)> sweep = [&](auto& list) {
        for (auto& o : list) sweep(o->m_children);
        // Erasing an object frees its subtree too, including children that never asked to be
        // destroyed, because it owns them.
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& o) { return o->m_destroy_requested; }),
                   list.end());
    };
    sweep(m_roots);
    m_world.structure_changed();
}

}  // namespace engine
