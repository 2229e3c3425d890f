// Any bytes as a script, run on a small scene of buttons, a field, a slider, a text and a probe
// component: the runner never crashes and never runs more than a fixed number of frames per input
// (a `wait 1e9` ends at the cap, as if the window had been closed).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflect.hpp"
#include "engine/script/runner.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/toast.hpp"
#include "fuzz/fuzz_keys.hpp"
#include "tests/support/probe_controls.hpp"

namespace {

// At the fixed step of 1/60 s this is 10 seconds of game time.
constexpr int kFrameCap = 600;

// Gives scripts a field of each common type to read and operations that reach into the engine:
// random numbers, toasts, a scene change and a quit.
struct Probe : engine::Behaviour {
    // Shared by all probes and outlives an input, so each run sets it back to 0 to keep inputs
    // independent.
    static inline int Total = 0;
    int count = 0;
    float speed = 0.5f;
    std::string label = "idle";
    bool ready = false;

    void start() override {
        // Half a second is about 30 frames, well within the cap, so a script can wait for this to
        // turn true.
        invoke_after(0.5, [this] { ready = true; });
    }
    void inspect(engine::Inspector& in) override {
        in.field("count", count);
        in.field("speed", speed);
        in.field("label", label);
        in.field("ready", ready);
        in.op("Add", [this](const engine::Value& v) { count += engine::as_int(v); });
        in.op("Roll", [this] { count = engine().random().range_int(1, 7); });
        in.op("Pick", [this] { speed = engine().random().range_float(0, 1); });
        in.op("Toast", [this](const engine::Value& v) { engine().toasts().show(engine::as_string(v)); });
        in.op("Load", [this] { engine().scenes().load("Other"); });
        in.op("Quit", [this] { engine().request_quit(); });
    }
};

void build_scene(engine::Scene& s) {
    using namespace engine;
    GameObject& board = s.create("Board");
    Probe& probe = board.add<Probe>();
    // Two children share a name: the first is inactive and only the second has a Marker, so
    // lookups meet both a duplicate and an inactive object.
    board.add_child("Token").set_active(false);
    board.add_child("Token").add_child("Marker");
    testing_support::add_probe_controls(s, probe);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().set_echo_stderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Probe::Total = 0;
    // Declared before the engine, which is handed its address, so that it is destroyed after it.
    engine::MemoryStore store;
    engine::Engine engine;
    engine.set_store(&store);
    engine.classes().add("Probe", [](engine::Inspector& in) { in.field("Total", Probe::Total); });
    engine.scenes().register_scene("Probe", build_scene);
    // Holds neither the board nor the controls, so commands that follow a load of this scene look
    // for objects that are gone.
    engine.scenes().register_scene("Other", [](engine::Scene& s) { s.create("Elsewhere"); });

    int frames = 0;
    engine::ScriptHost host;
    host.first_scene = "Probe";
    host.setting_type = fuzz::setting_type;
    host.frame = [&] {
        // Call 601 is refused without running a frame, so at most 600 run.
        if (++frames > kFrameCap) return false;
        engine.frame(1.0 / 60.0);
        return true;
    };
    // Online and clock changes asked for by a script do nothing here.
    host.set_online = [](bool) {};
    host.set_clock = [](const engine::LocalTime&) {};

    std::ostringstream report;
    engine::ScriptRunner runner(engine, host, report);
    runner.run_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ludo");
    // One refused call brings the count to 601, which is allowed; a higher count means the runner
    // asked for another frame after being told to stop.
    if (frames > kFrameCap + 1) __builtin_trap();
    // The log is one instance for the whole process, so its history would otherwise carry over
    // into the next input.
    engine::Log::instance().clear_history();
    return 0;
}
