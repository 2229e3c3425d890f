#pragma once
// The window's place as the settings keep it: "WindowPlace" holds "X Y WIDTH HEIGHT" of the window
// (its place in a window while it is full screen), "WindowFullScreen" 1 while it is full screen.
// A value that cannot be read is logged and the window opens as the first time.

#include <optional>

#include "engine/gfx/window_place.hpp"

namespace engine {
class SettingsStore;
}

namespace app {

std::optional<engine::WindowPlace> read_window_place(const engine::SettingsStore& store);
// Writes what differs from `before` (the place last read or written).
void write_window_place(engine::SettingsStore& store, const engine::WindowPlace& place,
                        const std::optional<engine::WindowPlace>& before);

// Keeps the settings up to date with the window: a new place is written once it has stood for
// half a second (a drag of the window writes once, at its end), and the last one when the game closes.
class WindowPlaceKeeper {
public:
    WindowPlaceKeeper(engine::SettingsStore& store, std::optional<engine::WindowPlace> stored)
        : m_store(store), m_saved(stored) {}
    // Each frame, with the window's place now and the real time.
    void seen(const std::optional<engine::WindowPlace>& now, double seconds);
    void close(const std::optional<engine::WindowPlace>& now);

    static constexpr double kSettleSeconds = 0.5;

private:
    engine::SettingsStore& m_store;
    std::optional<engine::WindowPlace> m_saved, m_seen;
    double m_seen_since = 0;
};

}  // namespace app
