#pragma once
// Toasts: short messages shown near the bottom of the screen for the platform's long duration
// (3.5 s of real time), one after another in the order they were asked for. A screen whose
// bottom middle is taken (the match's board) places them elsewhere while it shows.

#include <deque>
#include <optional>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

class ToastQueue {
public:
    static constexpr double kLongDuration = 3.5;

    void show(const std::string& text) {
        m_queue.push_back(text);
        m_last = text;
    }
    // Advances the shown toast's time; the next one follows when it is over.
    void advance(double real_dt) {
        if (m_queue.empty()) return;
        m_shown_for += real_dt;
        if (m_shown_for >= kLongDuration) {
            m_queue.pop_front();
            m_shown_for = 0;
        }
    }
    // The toast on screen now, or "".
    const std::string& current() const {
        static const std::string none;
        return m_queue.empty() ? none : m_queue.front();
    }
    double shown_for() const { return m_shown_for; }
    // The last toast asked for, shown or not.
    const std::string& last() const { return m_last; }
    std::size_t pending() const { return m_queue.size(); }

    // Where a toast shows, on the logical screen: the middle of its line and its width (it wraps
    // to more lines inside it). None: the drawer's own place, near the bottom.
    struct Place {
        Vec2 centre;
        float width = 0;
    };
    void set_place(std::optional<Place> place) { m_place = place; }
    const std::optional<Place>& place() const { return m_place; }

private:
    std::optional<Place> m_place;
    std::deque<std::string> m_queue;
    std::string m_last;
    double m_shown_for = 0;
};

}  // namespace engine
