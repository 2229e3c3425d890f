/*
 * Pays a wheel prize out: AddResources finds the counter for the prize's type, raises it, adds the
 * new total to the coin balance and hides the spin control.
 */
#include "game/rewards/resource_tracker.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/coins.hpp"
#include "game/rewards/wheel_manager.hpp"

namespace game {

namespace {
// A counter's text as a whole number; 0 when it is not one.
std::int64_t whole_number(const std::string& text) {
    std::int64_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number: "12" gives 12, while "12x", an empty text or a value
    // beyond 64 bits gives 0.
    return error == std::errc{} && end == text.data() + text.size() ? v : 0;
}
}  // namespace

void ResourceTracker::AddResources(const WheelItem& winningItem) {
    const int type = static_cast<int>(winningItem.itemType);
    for (std::size_t i = 0; i < textMeshes.size(); ++i) {
        // Type 3 matches only i = 2, so at most one counter pays; an unwired counter pays nothing.
        if (static_cast<int>(i) + 1 != type || !textMeshes[i]) continue;
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        // Added in 64 bits and then held to the 32-bit range, so a counter at 2147483647 stays
        // there instead of wrapping round.
        std::int64_t sum = std::clamp(whole_number(textMeshes[i]->text) + winningItem.itemValue, lo, hi);
        textMeshes[i]->text = std::to_string(sum);
        engine::log_info("wheel", "Value Added");
        coins::add(engine().store(), sum);
        if (SpinButton) SpinButton->set_active(false);
    }
}

const engine::Members<ResourceTracker> ResourceTracker::members{
    engine::field("SpinButton", &ResourceTracker::SpinButton),
};

void ResourceTracker::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
