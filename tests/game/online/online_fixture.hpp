#pragma once
// A headless "OnlinePlayer" with the hub beside it, a platform whose network the test unplugs, and
// helpers that drive the match as the person would (tap where an object is drawn, then let frames
// run) and that queue the device's draws.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/gfx/animator.hpp"
#include "game/hub/loadingBarControl.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/online/DiceOnline.hpp"
#include "game/online/PanelsScriptOnline.hpp"
#include "game/online/PinsOnline.hpp"
#include "scenes/scenes.hpp"

namespace online_testing {

class OnlineFixture : public testing_support::HubFixture {
public:
    OnlineFixture() {
        scenes::register_online_scene(engine.scenes());
        engine::ClassRegistry::instance().reset_all();
        store.set_string("username", "Zed");
        store.set_int("userpic", 3);
        store.set_int("Coins", 1234);
        store.set_string("oppname", "NeonKatana");
        store.set_string("opppic", "17");
    }
    ~OnlineFixture() { engine::ClassRegistry::instance().reset_all(); }

    // Loads the match and runs its first frame (the scene-start steps).
    void start_match() {
        engine.scenes().load_now("OnlinePlayer");
        frames(1);
    }
    game::PanelsScriptOnline& panels() { return get("Panels").require<game::PanelsScriptOnline>(); }
    game::DiceOnline& dice() { return get("Dice").require<game::DiceOnline>(); }
    game::PinsOnline& pin(const std::string& name) { return get(name).require<game::PinsOnline>(); }
    std::string current() { return dice().CurrentPlayer; }
    std::string record() { return store.get_string("DatabaseforDice"); }
    std::string picture(const std::string& path) { return get(path).require<engine::Image>().sprite.name; }
    float timescale() { return static_cast<float>(engine.clock().time_scale()); }
    bool rolling() { return get("Dice").require<engine::Animator>().enabled(); }
    void set_text(const std::string& path, const std::string& value) { get(path).require<engine::Text>().text = value; }

    // The person taps the die with the value queued, and the roll's half second passes.
    void roll(int value) {
        engine.random().queue_int(value);
        tap("Dice");
        run(0.5);
    }
    // Puts a token at rest on its path square, as if it had walked there.
    void put(const std::string& name, int square) {
        game::PinsOnline& p = pin(name);
        p.pinAtHome = false;
        p.PinisMoving = false;
        p.PinCurrentNumber = p.PinFinalvalue = square;
        p.transform().set_position(p.Path->child(static_cast<std::size_t>(square))->transform().position());
    }
    // The square of `colour`'s path ("RedPath") that lies where square `index` of `other` does.
    int same_spot(const std::string& path, const std::string& other_path, int index) {
        engine::Vec3 at = get(other_path).child(static_cast<std::size_t>(index))->transform().position();
        engine::GameObject& p = get(path);
        for (std::size_t i = 0; i < p.child_count(); ++i) {
            engine::Vec3 q = p.child(i)->transform().position();
            if (std::abs(q.x - at.x) < 1e-4f && std::abs(q.y - at.y) < 1e-4f) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no square of " << path << " at square " << index << " of " << other_path;
        return -1;
    }
    // Runs frames until `done` holds (at most `limit` seconds); the real time of that frame.
    double run_until(const std::function<bool()>& done, double limit = 30) {
        const double end = engine.clock().real_time() + limit;
        while (!done() && engine.clock().real_time() < end) frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return engine.clock().real_time();
    }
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
