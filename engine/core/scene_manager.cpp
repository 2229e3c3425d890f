/*
 * Keeps one replaceable active scene beside a persistent one that lasts as long as the manager,
 * and fills each new active scene by running its registered builder. load and load_async only
 * record a request; end_of_frame carries it out through swap_to, which load_now calls directly.
 * Lookups for a single object ask the active scene first, so a match there hides one in the
 * persistent scene.
 */
#include "engine/core/scene_manager.hpp"

#include "engine/core/world.hpp"
#include "engine/core/log.hpp"

namespace engine {

SceneManager::SceneManager(World& world)
    : m_world(world), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", world)) {
    m_persistent->go_live();
}

SceneManager::~SceneManager() {
    // Spelled out because members are destroyed in reverse order of declaration, which would take
    // the persistent scene first; a lookup made while the active scene goes still dereferences
    // m_persistent.
    m_active.reset();
    m_persistent.reset();
}

void SceneManager::register_scene(const std::string& name, Builder builder) { m_builders[name] = std::move(builder); }

bool SceneManager::has_scene(const std::string& name) const { return m_builders.count(name) != 0; }

bool SceneManager::load(const std::string& name) {
    if (!has_scene(name)) {
        log_error("scene", "no scene named \"" + printable(name) + "\"");
        return false;
    }
    m_pending = name;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    if (!has_scene(name)) {
        log_error("scene", "no scene named \"" + printable(name) + "\"");
        return op;
    }
    m_async = op;
    m_async_frames = 0;
    return op;
}

bool SceneManager::load_now(const std::string& name) {
    if (!has_scene(name)) {
        log_error("scene", "no scene named \"" + printable(name) + "\"");
        return false;
    }
    swap_to(name);
    return true;
}

void SceneManager::keep_across_loads(GameObject& object) {
    // Only a root can change scenes, so marking a child moves its whole tree.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == m_persistent.get()) return;
    std::unique_ptr<GameObject> owned = root->scene().release_root(*root);
    if (owned) m_persistent->adopt(std::move(owned));
}

GameObject* SceneManager::find(const std::string& name) const {
    if (m_active)
        if (GameObject* o = m_active->find(name)) return o;
    return m_persistent->find(name);
}

GameObject* SceneManager::find_path(const std::string& path) const {
    if (m_active)
        if (GameObject* o = m_active->find_path(path)) return o;
    return m_persistent->find_path(path);
}

GameObject* SceneManager::find_with_tag(const std::string& tag) const {
    if (m_active)
        if (GameObject* o = m_active->find_with_tag(tag)) return o;
    return m_persistent->find_with_tag(tag);
}

std::vector<GameObject*> SceneManager::find_all_with_tag(const std::string& tag) const {
    std::vector<GameObject*> out;
    if (m_active) out = m_active->find_all_with_tag(tag);
    for (GameObject* o : m_persistent->find_all_with_tag(tag)) out.push_back(o);
    return out;
}

void SceneManager::visit_active(const std::function<void(GameObject&)>& fn) const {
    if (m_active) m_active->visit_active(fn);
    m_persistent->visit_active(fn);
}

void SceneManager::end_of_frame() {
    if (m_active) m_active->remove_destroyed();
    m_persistent->remove_destroyed();

    if (m_async) {
        // A background load reports progress for a frame, then swaps at the end of the next.
        ++m_async_frames;
        if (m_async_frames == 1) {
            m_async->progress = 0.9f;
        } else {
            // Moved out before the swap: the builder may call load_async again, and that new
            // request has to stay in m_async. The local pointer also keeps the name alive, which
            // swap_to takes by reference.
            std::shared_ptr<AsyncLoad> op = std::move(m_async);
            m_async.reset();
            // The background load wins over a plain request still waiting. Clearing before the
            // swap lets a load asked for by the builder wait for the next frame's end.
            m_pending.clear();
            swap_to(op->scene);
            op->progress = 1;
            op->done = true;
            return;
        }
    }
    if (!m_pending.empty()) {
        std::string name = std::move(m_pending);
        m_pending.clear();
        swap_to(name);
    }
}

void SceneManager::swap_to(const std::string& name) {
    // The old scene goes first: its components are destroyed and their routines ended.
    m_active.reset();
    // Counted here and again after go_live, so nothing worked out from a half-built scene passes
    // as current.
    m_world.structure_changed();
    ++m_swaps;
    auto scene = std::make_unique<Scene>(name, m_world);
    Scene* raw = scene.get();
    // Installed before the builder runs, so lookups made while building reach the new scene. The
    // at() below throws for an unknown name, hence the has_scene checks before a request is
    // accepted.
    m_active = std::move(scene);
    m_builders.at(name)(*raw);
    raw->go_live();
    m_world.structure_changed();
    log_debug("scene", "loaded \"" + printable(name) + "\"");
}

}  // namespace engine
