// The wheel's payout: the prize amount onto its type's counter, the counter's new total into the
// balance, the spin control hidden; a prize that matches no counter pays nothing.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/graphic.hpp"
#include "game/rewards/resource_tracker.hpp"
#include "game/rewards/wheel_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

using game::ITEM_TYPES;

class Tracker : public testing_support::EngineFixture, public testing::Test {
public:
    game::ResourceTracker& make(const std::string& counter_text) {
        load([&](engine::Scene& s) {
            spin = &s.create("SpinButton");
            auto& t = s.create("ResourceTracker").add<game::ResourceTracker>();
            t.SpinButton = spin;
            for (int i = 0; i < 5; ++i)
                t.textMeshes.push_back(&s.create("textMeshes" + std::to_string(i)).add<engine::Text>(counter_text));
            tracker = &t;
        });
        return *tracker;
    }
    std::string counter(int i) { return tracker->textMeshes[i]->text; }

    engine::GameObject* spin = nullptr;
    game::ResourceTracker* tracker = nullptr;
};

TEST_F(Tracker, APrizeGoesOntoItsCounterAndTheCounterTotalIntoTheBalance) {
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* counter;  // what the counters show before
        int coins_before;
        ITEM_TYPES type;
        int value;
        const char* after;  // the prize's counter after, or nullptr when none matches
        int coins_after;
    } cases[] = {
        {"0", 1000, ITEM_TYPES::Coin, 50, "50", 1050},
        {"100", 1000, ITEM_TYPES::Gem, 10, "110", 1110},  // the counter's total, not the prize, is paid
        {"abc", 0, ITEM_TYPES::Hammer, 3, "3", 3},       // not a whole number: counts as 0
        {"12abc", 0, ITEM_TYPES::Brush, 2, "2", 2},
        {"0", kMax - 10, ITEM_TYPES::Heart, 50, "50", kMax},  // the balance saturates
        {"2147483600", 0, ITEM_TYPES::Coin, 100, "2147483647", kMax},
        {"0", 1000, ITEM_TYPES::None, 50, nullptr, 1000},
    };
    for (const auto& c : cases) {
        make(c.counter);
        store.set_int("Coins", c.coins_before);
        game::WheelItem item;
        item.itemType = c.type;
        item.itemValue = c.value;
        tracker->AddResources(item);
        int index = static_cast<int>(c.type) - 1;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(counter(i), i == index ? std::string(c.after) : c.counter) << i;
        EXPECT_EQ(store.get_int("Coins"), c.coins_after);
        EXPECT_EQ(spin->active_self(), c.after == nullptr) << "hidden only by a payout";
    }
}

}  // namespace
