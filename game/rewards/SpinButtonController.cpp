/*
 * Decides once, when the scene starts, whether the spin control shows, by setting the stored
 * weekday name against today's.
 */
#include "game/rewards/SpinButtonController.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/settings_store.hpp"
#include "game/hub/match_entry.hpp"
#include "game/hub/settings_keys.hpp"

namespace game {

void SpinButtonController::start() {
    auto& store = engine().store();
    auto show = [this](bool shown) {
        if (SpinButton) SpinButton->set_active(shown);
    };
    // With no key yet the wheel shows, and the placeholder is stored so that later starts go on to
    // the comparison below.
    if (!store.has(keys::Day)) {
        show(true);
        store.set_string(keys::Day, kNoSpinYet);
        return;
    }
    std::string today = engine::weekday_name(engine().platform().local_time().weekday);
    // A name stored on a Monday hides the control on Mondays and shows it on other days; this
    // branch writes nothing.
    if (store.get_string(keys::Day) == today) {
        Toast(engine(), "Already Spin.Try Next Day.");
        show(false);
    } else {
        show(true);
    }
}

void SpinButtonController::inspect(engine::Inspector& in) { in.field("SpinButton", SpinButton); }

}  // namespace game
