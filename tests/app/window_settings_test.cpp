// The window's place in the settings: read back as written, an unreadable one ignored, and a move
// written once it has stood, not on every step of a drag.
#include "app/window_settings.hpp"

#include <gtest/gtest.h>

#include "engine/store/settings_store.hpp"

namespace {

using engine::WindowPlace;

// A place needs exactly four whole numbers: three or five of them, letters, a width of 0, a number
// too large and even a trailing space give none. Negative x and y are fine, as in "-1200 -40 1280
// 720".
TEST(WindowSettings, ThePlaceReadsBackAsWrittenAndAnUnreadableOneIsNone) {
    const struct {
        const char* stored;
        int fullscreen;
        std::optional<WindowPlace> read;
    } cases[] = {
        {"100 80 900 506", 0, WindowPlace{{100, 80, 900, 506}, false}},
        {"-1200 -40 1280 720", 1, WindowPlace{{-1200, -40, 1280, 720}, true}},
        {"100 80 900", 0, std::nullopt},
        {"100 80 900 506 7", 0, std::nullopt},
        {"100 80 0 506", 0, std::nullopt},
        {"a b c d", 0, std::nullopt},
        {"100 80 99999999999 506", 0, std::nullopt},  // past what a number of the window can be
        {"100 80 900 506 ", 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, so none can read what the one before it wrote.
        engine::MemoryStore store;
        store.set_string("WindowPlace", c.stored);
        store.set_int("WindowFullScreen", c.fullscreen);
        EXPECT_EQ(app::read_window_place(store), c.read) << c.stored;
    }
    engine::MemoryStore store;
    EXPECT_EQ(app::read_window_place(store), std::nullopt) << "the first time";
    const WindowPlace place{{-5, 7, 1067, 600}, true};
    app::write_window_place(store, place, std::nullopt);
    EXPECT_EQ(store.get_string("WindowPlace"), "-5 7 1067 600");
    EXPECT_EQ(app::read_window_place(store), place);
}

// A store that counts its writes.
struct CountingStore : engine::MemoryStore {
    // Counts calls, not changes: setting the same value again still adds one, so a needless write
    // shows.
    int writes = 0;
    void set_int(const std::string& k, std::int32_t v) override {
        ++writes;
        MemoryStore::set_int(k, v);
    }
    void set_string(const std::string& k, const std::string& v) override {
        ++writes;
        MemoryStore::set_string(k, v);
    }
};

TEST(WindowSettings, AMoveIsWrittenOnceItHasStoodAndTheLastPlaceWhenTheGameCloses) {
    CountingStore store;
    const WindowPlace kept{{100, 80, 900, 506}, false};
    app::WindowPlaceKeeper keeper(store, kept);
    double t = 0;
    // One second of frames at the kept place, 60 steps of 1/60 s: a place equal to the kept one is
    // no move.
    for (int i = 0; i < 60; ++i, t += 1.0 / 60) keeper.seen(kept, t);
    EXPECT_EQ(store.writes, 0) << "where it was kept";
    // 30 steps from x = 100 to 390, each place seen for a single frame, so none stands long enough
    // to be written.
    for (int x = 100; x < 400; x += 10, t += 1.0 / 60) keeper.seen(WindowPlace{{x, 80, 900, 506}, false}, t);  // a drag
    EXPECT_EQ(store.writes, 0);
    const WindowPlace moved{{400, 80, 900, 506}, false};
    keeper.seen(moved, t);
    // The wait counts from the first sight of x = 400 at t: 0.01 s before it is over nothing is
    // written, and at the full time the place is.
    keeper.seen(moved, t + app::WindowPlaceKeeper::kSettleSeconds - 0.01);
    EXPECT_EQ(store.writes, 0);
    keeper.seen(moved, t + app::WindowPlaceKeeper::kSettleSeconds);
    EXPECT_EQ(store.writes, 1) << "the place only";
    EXPECT_EQ(app::read_window_place(store), moved);
    keeper.seen(WindowPlace{moved.rect, true}, t + 1);
    // Closing writes at once a place that was first seen just before. The rectangle is unchanged,
    // so only the flag is written and the count goes from 1 to 2.
    keeper.close(WindowPlace{moved.rect, true});
    EXPECT_EQ(store.writes, 2) << "full screen only, when the game closes";
    EXPECT_EQ(store.get_int("WindowFullScreen"), 1);
    keeper.close(WindowPlace{moved.rect, true});
    EXPECT_EQ(store.writes, 2);
}

}  // namespace
