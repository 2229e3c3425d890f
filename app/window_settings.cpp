/*
 * Keeps the window's rectangle and fullscreen state in the settings store between runs. The
 * rectangle is one text of four numbers and the fullscreen state a separate integer; a write
 * touches only what differs from the last saved place. While the window runs, the keeper is given
 * the current place each frame and saves it once it has stayed unchanged for kSettleSeconds, and a
 * last call at the end saves without waiting.
 */
#include "app/window_settings.hpp"

#include <charconv>

#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"

namespace app {

std::optional<engine::WindowPlace> read_window_place(const engine::SettingsStore& store) {
    using game::keys::WindowPlace;
    if (!store.has(WindowPlace)) return std::nullopt;
    const std::string text = store.get_string(WindowPlace);
    engine::WindowPlace place;
    engine::WindowRect& r = place.rect;
    // Four whole numbers that fit, one space apart, and nothing else.
    auto read = [&] {
        const char* at = text.data();
        const char* end = text.data() + text.size();
        for (int* v : {&r.x, &r.y, &r.w, &r.h}) {
            // "-8 0 800 600" gives x -8, y 0, w 800, h 600. A second space fails, since from_chars
            // skips none.
            if (v != &r.x) {
                if (at == end || *at != ' ') return false;
                ++at;
            }
            auto [next, ec] = std::from_chars(at, end, *v);
            if (ec != std::errc{}) return false;
            at = next;
        }
        return at == end;
    };
    if (!read() || r.w <= 0 || r.h <= 0) {
        engine::log_warning("app", std::string("the stored window place \"") + text + "\" cannot be read: the window opens as the first time");
        return std::nullopt;
    }
    place.fullscreen = store.get_int(game::keys::WindowFullScreen) == 1;
    return place;
}

void write_window_place(engine::SettingsStore& store, const engine::WindowPlace& place,
                        const std::optional<engine::WindowPlace>& before) {
    const engine::WindowRect& r = place.rect;
    if (!before || before->rect != r)
        store.set_string(game::keys::WindowPlace,
                         std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " + std::to_string(r.h));
    if (!before || before->fullscreen != place.fullscreen) store.set_int(game::keys::WindowFullScreen, place.fullscreen ? 1 : 0);
}

void WindowPlaceKeeper::seen(const std::optional<engine::WindowPlace>& now, double seconds) {
    // Each change restarts the wait, so dragging the window does not write to the store on every
    // frame.
    if (now != m_seen) {
        m_seen = now;
        m_seen_since = seconds;
        return;
    }
    if (m_seen && m_seen != m_saved && seconds - m_seen_since >= kSettleSeconds) {
        write_window_place(m_store, *m_seen, m_saved);
        m_saved = m_seen;
    }
}

// A place that had no time to settle is still saved here; with no place known, the last saved one
// stays.
void WindowPlaceKeeper::close(const std::optional<engine::WindowPlace>& now) {
    if (now && now != m_saved) {
        write_window_place(m_store, *now, m_saved);
        m_saved = now;
    }
}

}  // namespace app
