// [SECTION] what the focus can go to
// [SECTION] keys
// [SECTION] keeping the focus where it can be
#include "engine/ui/focus.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
// The objects focused before that are remembered, to come back to.
constexpr std::size_t kHistory = 16;

bool is_control(const GameObject& o) {
    return o.get<Button>() || o.get<DragControl>() || o.get<InputField>();
}

// A screen control a tap would work on now.
bool usable(const GameObject& o) {
    // An enabled Focusable can veto the control whatever its kind, while a disabled one has no
    // say. After that the first enabled control found decides, so a button that is not
    // interactable ends the search with false.
    if (auto* f = o.get<Focusable>(); f && f->enabled() && !f->takes_focus()) return false;
    if (auto* b = o.get<Button>(); b && b->enabled()) return b->interactable;
    if (auto* d = o.get<DragControl>(); d && d->enabled()) return d->interactable;
    if (auto* i = o.get<InputField>(); i && i->enabled()) return true;
    return false;
}

// Compares addresses and does not follow o, so a pointer kept in the history may be passed even
// when its object is gone. The result points into `all` and lasts no longer than that vector.
const Focus::Target* find(const std::vector<Focus::Target>& all, const GameObject* o) {
    if (!o) return nullptr;
    for (const Focus::Target& t : all)
        if (t.object == o) return &t;
    return nullptr;
}

int number_of(const GameObject& o) {
    auto* f = o.get<Focusable>();
    return f ? f->number : 0;
}
}  // namespace

void Focusable::inspect(Inspector& in) {
    in.field("number", number);
    in.read_only("takes_focus", [this] { return Value(takes_focus()); });
}

// [SECTION] what the focus can go to

void Focus::refresh_lists() const {
    // The lists depend on the structure version alone, so whatever can change without it (enabled,
    // interactable, takes_focus) has to be tested again by the callers at each look.
    if (m_lists_version == m_scene_world.structure_version()) return;
    m_lists_version = m_scene_world.structure_version();
    m_controls.clear();
    m_world.clear();
    m_scene_world.scenes().visit_active([this](GameObject& o) {
        auto* rect = o.get<RectTransform>();
        if (rect) {
            // Leaving out controls without a canvas is what lets the sort below follow canvas()
            // unchecked. An object with a RectTransform does not reach the world list either, even
            // if it carries a Focusable.
            if (rect->canvas() && is_control(o)) m_controls.push_back(&o);
        } else if (o.get<Focusable>()) {
            m_world.push_back(&o);
        }
    });
    // The canvases in drawing order: lower sort orders first.
    std::stable_sort(m_controls.begin(), m_controls.end(), [](GameObject* a, GameObject* b) {
        return a->get<RectTransform>()->canvas()->sort_order() < b->get<RectTransform>()->canvas()->sort_order();
    });
}

// The first rectangle that holds the point decides. `any` can be true while the result is null,
// when the element there has no handler. The caller must have filled m_tap_order first, as this
// reads it as it stands.
GameObject* Focus::tap_handler_at(Vec2 at, bool* any) const {
    *any = false;
    for (const auto& [element, rect] : m_tap_order)
        if (rect.contains(at)) {
            *any = true;
            return UiTapLayer::tap_handler(*element);
        }
    return nullptr;
}

// World objects go in before controls, and this order is what Tab steps through and what front()
// and back() mean to the callers.
std::vector<Focus::Target> Focus::targets() const {
    refresh_lists();
    m_ui.tap_order(m_tap_order);
    std::vector<Target> out;
    const Vec2 screen = m_scene_world.screen_size();
    const Rect whole{0, 0, screen.x, screen.y};
    for (GameObject* o : m_world) {
        auto* f = o->get<Focusable>();
        if (!o->active_in_scene() || !f->enabled() || !f->takes_focus()) continue;
        Vec2 at;
        bool any = false;
        if (!m_scene_world.screen_point_of(*o, &at) || !whole.contains(at)) continue;
        tap_handler_at(at, &any);
        // box_of writes nothing when it fails, so an empty box at the centre stays and the target
        // can still be compared by place.
        Rect box{at.x, at.y, 0, 0};
        box_of(*o, &box);
        if (!any) out.push_back({o, at, true, box});  // no screen element over it
    }
    for (GameObject* o : m_controls) {
        if (!o->active_in_scene() || !usable(*o)) continue;
        Rect box = o->get<RectTransform>()->screen_rect();
        Vec2 at = box.center();
        bool any = false;
        // The handler found must be this very control, so one covered by another element at its
        // centre drops out. A centre off the screen is not looked up at all.
        if (whole.contains(at) && tap_handler_at(at, &any) == o) out.push_back({o, at, false, box});
    }
    return out;
}

bool Focus::stale() const { return m_scene_world.scenes().swaps() != m_swaps_seen; }

void Focus::forget_all() {
    m_focus = nullptr;
    m_history.clear();
    // If the focus was showing, Control lets keep_valid pick a target of any kind in the new
    // scene. If it was hidden, nothing counts as lost.
    m_lost = m_visible ? Lost::Control : Lost::Nothing;
    m_world_before = false;
    m_swaps_seen = m_scene_world.scenes().swaps();
}

bool Focus::ring(Rect* logical) const {
    // The test for a swapped scene must come before m_focus is followed, as the pointer may
    // outlive its object.
    if (!m_visible || stale() || !m_focus || !m_focus->active_in_scene()) return false;
    return box_of(*m_focus, logical);
}

bool Focus::box_of(const GameObject& object, Rect* logical) const {
    if (auto* rect = object.get<RectTransform>()) {
        *logical = rect->screen_rect();
        return true;
    }
    Camera* camera = main_camera_of(m_scene_world);
    if (!camera) return false;
    const Vec2 screen = m_scene_world.screen_size();
    const Transform& t = object.transform();
    Vec2 centre = camera->world_to_screen(t.position(), screen);
    // An object with neither a sprite nor a collider is taken as one world unit square.
    Vec2 size{1, 1};
    if (auto* sprite = object.get<SpriteRenderer>()) size = sprite->size;
    else if (auto* collider = object.get<Collider>()) size = collider->size();
    Vec3 scale = t.lossy_scale();
    const float units = camera->pixels_per_unit(screen);
    float w = size.x * std::fabs(scale.x) * units, h = size.y * std::fabs(scale.y) * units;
    // Drawn a quarter turned, it is as wide as it is tall in the world.
    float turn = std::fmod(std::fabs(camera->turn() - t.rotation()), 180.0f);
    // The turn is folded into 0 to 180 first, so 270 becomes 90 and swaps, while 180 becomes 0 and
    // does not. A box of 100 by 50 turned by 90 comes out as 50 by 100.
    if (std::fabs(turn - 90) < 45) std::swap(w, h);
    *logical = {centre.x - w / 2, centre.y - h / 2, w, h};
    return true;
}

// [SECTION] keys

void Focus::handle(const Input& input) {
    // This comes first because the steps after it may follow m_focus.
    if (stale()) forget_all();
    for (const PointerEvent& e : input.pointer_events())
        if (e.phase == PointerPhase::Press) m_visible = false;
    // What the last frame changed moves the focus before this frame's keys act on it.
    if (m_visible) keep_valid();
    for (const Input::KeyEvent& e : input.key_events()) {
        // Looked up again for each event, since the key before may have ended the edit or moved
        // the focus to another field.
        InputField* field = editing_field();
        if (field && field->edit(e)) continue;
        if (e.kind != Input::KeyEvent::Kind::Key) continue;
        // A field a tap began to edit is where Tab, Up and Down go on from.
        if (field && m_focus != &field->object()) {
            // Set directly and marked visible, so that key() treats the field as a focus already
            // showing. The same Tab or arrow then moves on from it instead of merely showing the
            // ring.
            m_focus = &field->object();
            m_focus_world = false;
            m_visible = true;
        }
        key(e.press);
    }
    if (input.back_pressed()) press_shortcut(Key::Back);
}

InputField* Focus::editing_field() const {
    Scene* scene = m_scene_world.scenes().active();
    if (!scene) return nullptr;
    // Asks the fields themselves rather than m_focus, so a field that a tap began to edit is found
    // too.
    for (InputField* f : scene->find_components<InputField>())
        if (f->focused() && f->active_and_enabled()) return f;
    return nullptr;
}

void Focus::key(const KeyPress& k) {
    // Enter is left out here so that it reaches the focused object.
    if (k.key != Key::Enter && press_shortcut(k.key)) return;
    if (k.key == Key::Menu || k.key == Key::Back) return;  // only shortcuts answer these
    const std::vector<Target> all = targets();
    // Kept before the flag is set, as the test further down needs to know whether this key is the
    // one that brings the ring up.
    const bool was_visible = m_visible;
    m_visible = true;
    if (k.key == Key::Number) {
        // The loop does not stop at a match, so if two world targets share a number the later one
        // ends up with the focus.
        for (const Target& t : all)
            if (t.world && number_of(*t.object) == k.number) focus_on(t.object, true);
        return;
    }
    const Target* current = find(all, m_focus);
    if (!current) {
        const Target* t = nullptr;
        if (k.key == Key::Tab && !all.empty()) t = k.shift ? &all.back() : &all.front();
        else t = preferred(all, false);
        // The key is used up by giving the focus: an Enter with nothing focused picks a target but
        // does not press it.
        if (t) focus_on(t->object, t->world);
        else m_lost = Lost::Control;  // the first target that shows takes it
        return;
    }
    if (!was_visible) return;  // the first key shows where the focus is
    // Goes from the focused object up through its parents. A component that returns false passes
    // the key on, and the first to return true keeps it from the moves and presses below.
    for (GameObject* o = m_focus; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* own = dynamic_cast<FocusKeys*>(c.get()); own && c->active_and_enabled() && own->on_focus_key(k, *m_focus))
                return;
    switch (k.key) {
        case Key::Tab: step(all, k.shift); break;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: move_by_place(all, k.key); break;
        case Key::Enter:
        case Key::Space: press(*m_focus); break;
        default: break;
    }
}

bool Focus::press_shortcut(Key key) {
    refresh_lists();
    bool ordered = false;
    for (const std::vector<GameObject*>* list : {&m_world, &m_controls})
        for (GameObject* o : *list) {
            auto* f = o->get<Focusable>();
            // takes_focus() may run a callback, so it is asked last, for objects whose shortcut
            // already matches.
            if (!f || !f->enabled() || f->shortcut != key || !o->active_in_scene() || !f->takes_focus()) continue;
            // The tap order is made at the first match, so a key that is nobody's shortcut does
            // not pay for it.
            if (!ordered) {
                m_ui.tap_order(m_tap_order);
                ordered = true;
            }
            bool any = false;
            Vec2 at;
            if (list == &m_world) {
                if (!m_scene_world.screen_point_of(*o, &at)) continue;
                tap_handler_at(at, &any);
                if (any) continue;
            } else {
                at = o->get<RectTransform>()->screen_rect().center();
                if (!usable(*o) || tap_handler_at(at, &any) != o) continue;
            }
            press(*o);
            // Leaves the loop right after the press, because handlers run by the tap may change
            // the scene and with it the lists being walked.
            return true;
        }
    return false;
}

void Focus::press(GameObject& object) {
    // A value control moves by its keys; a press would set it from wherever the pointer is.
    if (object.get<DragControl>()) return;
    deliver_tap(object);
}

void Focus::step(const std::vector<Target>& all, bool back) {
    if (all.empty()) return;
    std::size_t n = all.size(), i = 0;
    while (i < n && all[i].object != m_focus) ++i;
    // Adding n before taking 1 keeps the unsigned index from wrapping below zero: with three
    // targets, back from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0. A focus not in
    // the list starts at 0.
    std::size_t next = i == n ? 0 : (back ? (i + n - 1) % n : (i + 1) % n);
    focus_on(all[next].object, all[next].world);
}

void Focus::move_by_place(const std::vector<Target>& all, Key key) {
    const Target* current = find(all, m_focus);
    if (!current) return;
    if (const Target* next = neighbour(all, *current, key)) focus_on(next->object, next->world);
}

const Focus::Target* Focus::neighbour(const std::vector<Target>& all, const Target& from, Key arrow) {
    // A key that is not an arrow gives a zero direction, so no target counts as ahead and the
    // result is nullptr.
    Vec2 dir{arrow == Key::Right ? 1.0f : arrow == Key::Left ? -1.0f : 0.0f,
             arrow == Key::Down ? 1.0f : arrow == Key::Up ? -1.0f : 0.0f};  // y down
    const bool across = dir.x != 0;
    // Whether a target shares the row (Left, Right) or the column (Up, Down) of `from`.
    auto in_line = [&](const Target& t) {
        const Rect& a = from.box;
        const Rect& b = t.box;
        // Strict comparisons, so boxes that merely touch are not in line: for a box from y 100 to
        // 140, one starting at 130 shares the row and one starting at 140 does not.
        return across ? b.y < a.y + a.h && a.y < b.y + b.h : b.x < a.x + a.w && a.x < b.x + b.w;
    };
    const Target* best = nullptr;
    float best_score = 0;
    bool best_in_line = false;
    for (const Target& t : all) {
        if (t.object == from.object) continue;
        float dx = t.at.x - from.at.x, dy = t.at.y - from.at.y;
        float along = dx * dir.x + dy * dir.y;
        // Drops what lies behind, level with or less than one unit ahead of the start.
        if (along < 1) continue;
        // The nearest ahead in line; else the nearest ahead within a cone of about 63 degrees
        // either side, off the line counting double.
        bool line = in_line(t);
        float off = std::fabs(dx * dir.y - dy * dir.x);
        if (!line && off > 2 * along) continue;
        // Going Right to a target 30 across and 40 down that is not in line, along is 30 and off
        // is 40. That is within the limit of 60, and the score is 30 + 80 = 110. At 70 down it
        // would be out.
        float score = line ? along : along + 2 * off;
        // Being in line outranks any score: a target in line at 300 replaces the one scored 110.
        // Equal scores keep the earlier target.
        if (!best || (line && !best_in_line) || (line == best_in_line && score < best_score)) {
            best = &t;
            best_score = score;
            best_in_line = line;
        }
    }
    return best;
}

void Focus::set(GameObject* object) {
    if (stale()) forget_all();
    m_visible = true;
    // Clearing the focus this way leaves the history and m_lost as they were.
    if (!object) {
        m_focus = nullptr;
        return;
    }
    // The object is not checked against the targets here. If it cannot be reached, keep_valid
    // takes the focus off it at its next run.
    focus_on(object, !object->get<RectTransform>());
}

// The object must not be null, as it is followed below to find its input field.
void Focus::focus_on(GameObject* object, bool world) {
    if (m_focus && m_focus != object) {
        // Erasing before inserting keeps an object from standing in the history twice, so going
        // back and forth between two controls does not push out the others.
        m_history.erase(std::remove(m_history.begin(), m_history.end(), m_focus), m_history.end());
        m_history.insert(m_history.begin(), m_focus);
        if (m_history.size() > kHistory) m_history.pop_back();
    }
    m_focus = object;
    m_focus_world = world;
    m_lost = Lost::Nothing;
    InputField* editing = editing_field();
    if (editing && &editing->object() != object) editing->blur();
    if (auto* field = object->get<InputField>(); field && field->enabled() && !field->focused()) field->focus();
}

// [SECTION] keeping the focus where it can be

const Focus::Target* Focus::preferred(const std::vector<Target>& all, bool world_only) const {
    // World targets win over controls even when a control was focused more recently.
    for (const GameObject* h : m_history)
        if (const Target* t = find(all, h); t && t->world) return t;
    for (const Target& t : all)
        if (t.world) return &t;
    if (world_only) return nullptr;
    for (const GameObject* h : m_history)
        if (const Target* t = find(all, h)) return t;
    return all.empty() ? nullptr : &all.front();
}

void Focus::keep_valid() {
    const std::vector<Target> all = targets();
    if (m_focus && !find(all, m_focus)) {
        m_history.erase(std::remove(m_history.begin(), m_history.end(), m_focus), m_history.end());
        m_history.insert(m_history.begin(), m_focus);
        if (m_history.size() > kHistory) m_history.pop_back();
        // Remembers which kind went. After a world object is lost and no other takes the focus,
        // the focus stays empty rather than jumping to a control.
        m_lost = m_focus_world ? Lost::World : Lost::Control;
        m_focus = nullptr;
    }
    const bool world_now = std::any_of(all.begin(), all.end(), [](const Target& t) { return t.world; });
    const Target* next = nullptr;
    if (!m_focus) {
        if (world_now) next = preferred(all, true);
        else if (m_lost == Lost::Control) next = preferred(all, false);
    } else if (!m_focus_world && world_now && !m_world_before) {
        next = preferred(all, true);
    }
    if (next) focus_on(next->object, next->world);
    m_world_before = world_now;
}

void Focus::forget_doomed(bool scene_swap) {
    if (scene_swap) {
        // This records the count from before the swap, so once the swap is counted stale() turns
        // true and handle() forgets everything again.
        forget_all();  // and again once the swap is counted
        return;
    }
    if (stale()) return;  // a scene loaded at once: the next frame forgets it all
    // Checks the parents too, since an object goes when one above it is destroyed. The lost focus
    // is not put in the history, but m_lost lets keep_valid choose a successor.
    for (const GameObject* o = m_focus; o; o = o->parent())
        if (o->destroy_requested()) {
            m_lost = m_focus_world ? Lost::World : Lost::Control;
            m_focus = nullptr;
            return;
        }
}

}  // namespace engine
