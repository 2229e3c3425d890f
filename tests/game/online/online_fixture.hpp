#pragma once
// A headless "OnlinePlayer" with the hub beside it, a platform whose network the test unplugs, and
// helpers that drive the match as the person would (tap where an object is drawn, then let frames
// run) and that queue the device's draws. The board's helpers are those of every mode's fixture.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/match/match_fixture.hpp"
#include "game/online/dice_online.hpp"
#include "game/online/panels_script_online.hpp"
#include "game/online/pins_online.hpp"

namespace online_testing {

class OnlineFixture : public match_testing::BoardFixture<game::DiceOnline, game::PinsOnline> {
public:
    // Each roll is used at once; the record only keeps the turn's first three.
    static constexpr bool kRollsWaitInTheRecord = false;
    static constexpr bool kCaptureRestartsTheTimer = false;

    OnlineFixture() : BoardFixture("OnlinePlayer", match_testing::Seating{true, true, false, false}) {
        store.set_string("username", "Zed");
        store.set_int("userpic", 3);
        store.set_int("Coins", 1234);
        store.set_string("oppname", "NeonKatana");
        store.set_string("opppic", "17");
    }

    game::PanelsScriptOnline& panels() { return get("Panels").require<game::PanelsScriptOnline>(); }
    std::string picture(const std::string& path) { return get(path).require<engine::Image>().sprite.name; }
    float timescale() { return static_cast<float>(engine.clock().time_scale()); }
    void set_text(const std::string& path, const std::string& value) { get(path).require<engine::Text>().text = value; }

    // YELLOW rolls a value nothing can play; the turn is RED's 1.5 s later. `threshold` is RED's
    // first reaction threshold (it then rolls once `timeLeft` falls below it). Returns the time
    // of the pass.
    double pass_to_red(float threshold = 9.0f) {
        roll(2);
        engine.random().queue_float(threshold);
        return run_until([this] { return current() == "RED"; }, 2);
    }
};

}  // namespace online_testing
