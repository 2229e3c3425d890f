/*
 * Decides at scene start whether the spin control is offered, by comparing the stored claim with
 * the device's local weekday and date. The claims it reads are written by
 * WheelManager::ClaimReward through the same date_text, so both sides must keep one format.
 */
#include "game/rewards/spin_button_controller.hpp"

#include <cstdio>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/match_entry.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

void SpinButtonController::start() {
    auto& store = engine().store();
    auto show = [this](bool shown) {
        if (SpinButton) SpinButton->set_active(shown);
    };
    if (!store.has(keys::Day)) {
        show(true);
        // The placeholder matches no weekday, so until a prize is claimed each later start reaches
        // the comparison below and shows the control.
        store.set_string(keys::Day, kNoSpinYet);
        return;
    }
    const engine::LocalTime now = engine().platform().local_time();
    const bool claimed_today = store.get_string(keys::Day) == engine::weekday_name(now.weekday) &&
                               (!store.has(keys::SpinDate) || store.get_string(keys::SpinDate) == date_text(now));
    if (claimed_today) {
        Toast(engine(), engine::tr("Already Spin.Try Next Day."));
        show(false);
    } else {
        show(true);
    }
}

std::string SpinButtonController::date_text(const engine::LocalTime& t) {
    char buf[32];
    // Zero padding gives each day one fixed text, which the gate needs because it tests for
    // equality.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

const engine::Members<SpinButtonController> SpinButtonController::members{
    engine::field("SpinButton", &SpinButtonController::SpinButton),
};

void SpinButtonController::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
