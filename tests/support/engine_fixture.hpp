#pragma once
// A headless engine for tests: a memory store, frames of 1/60 s, and a scene built by a lambda.

#include <functional>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/store/settings_store.hpp"

namespace testing_support {

class EngineFixture {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() { engine.set_store(&store); }

    // Registers and loads a scene built by `build`.
    engine::Scene& load(const std::function<void(engine::Scene&)>& build, const std::string& name = "Test") {
        engine.scenes().register_scene(name, build);
        engine.scenes().load_now(name);
        return *engine.scenes().active();
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Runs frames until `seconds` of real time have passed.
    void run(double seconds, double dt = kFrame) {
        double end = engine.clock().real_time() + seconds;
        while (engine.clock().real_time() < end - 1e-9) engine.frame(dt);
    }

    engine::MemoryStore store;
    engine::Engine engine;
};

}  // namespace testing_support
