/*
 * Sorts press, move and release events into a tap or a drag. A press stores its point, the element
 * hit and that element's drag handler; moves are measured against the stored point, and the
 * release closes whichever gesture it became. Owner and handler are raw pointers kept between
 * events, so forget_doomed has to run before the objects they point to are destroyed.
 */
#include "engine/ui/pointer_router.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {
void log_point(const char* what, Vec2 p) {
    char line[64];
    std::snprintf(line, sizeof line, "%s at %.1f,%.1f", what, p.x, p.y);
    log_debug("input", line);
}
}  // namespace

void PointerRouter::handle(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Press: press(e.at); break;
        case PointerPhase::Move: move(e.at); break;
        case PointerPhase::Release: release(e.at); break;
    }
}

void PointerRouter::press(Vec2 at) {
    // A second press without a release (a script's hold, a lost release): the first one ends quietly.
    if (m_pressed && m_dragging) end_drag(at);
    m_pressed = true;
    m_dead = false;
    m_dragging = false;
    m_press_at = at;
    m_owner = m_ui.hit(at);
    find_handler();
}

// Climbs from the owner to the nearest enabled handler. Both pointers refer to the same component:
// one receives the drag calls, the other is asked before each call whether it is still active.
void PointerRouter::find_handler() {
    m_handler = nullptr;
    m_handler_component = nullptr;
    for (GameObject* o = m_owner; o && !m_handler; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<DragHandler*>(c.get()); h && c->enabled()) {
                m_handler = h;
                m_handler_component = c.get();
                break;
            }
}

void PointerRouter::move(Vec2 at) {
    if (!m_pressed || m_dead) return;
    if (!m_dragging) {
        float dx = at.x - m_press_at.x, dy = at.y - m_press_at.y;
        // Exactly the slop still counts as a tap: with a slop of 10, an offset of (6, 8) stays one
        // and (6, 9) starts a drag.
        if (std::sqrt(dx * dx + dy * dy) <= m_input.tap_slop()) return;
        m_dragging = true;
        log_point("drag from", m_press_at);
        if (m_handler && m_handler_component->active_and_enabled()) m_handler->on_drag_begin(m_press_at, at);
        return;
    }
    if (m_handler && m_handler_component->active_and_enabled()) m_handler->on_drag(at);
}

void PointerRouter::release(Vec2 at) {
    if (!m_pressed) return;
    // A release far from the press with no move between becomes a drag here, with a begin and an
    // end, instead of a tap.
    move(at);
    bool tap = !m_dragging && !m_dead;
    if (m_dragging) end_drag(at);
    m_pressed = false;
    m_owner = nullptr;
    m_handler = nullptr;
    m_handler_component = nullptr;
    if (tap) {
        log_point("tap", m_press_at);
        m_tap(m_press_at);
    }
}

void PointerRouter::end_drag(Vec2 at) {
    if (m_handler && m_handler_component->active_and_enabled()) m_handler->on_drag_end(at);
    m_dragging = false;
}

bool PointerRouter::held_on(const GameObject& object) const {
    if (!m_pressed || m_dead) return false;
    for (const GameObject* o = m_owner; o; o = o->parent())
        if (o == &object) return true;
    return false;
}

void PointerRouter::forget_doomed(bool scene_swap) {
    if (!m_pressed || m_dead) return;
    bool doomed = scene_swap;
    for (const GameObject* o = m_owner; o && !doomed; o = o->parent()) doomed = o->destroy_requested();
    if (!doomed) return;
    // m_pressed stays set, so the release still comes through and resets the state, but without a
    // tap.
    m_dead = true;
    m_dragging = false;
    m_owner = nullptr;
    m_handler = nullptr;
    m_handler_component = nullptr;
}

}  // namespace engine
