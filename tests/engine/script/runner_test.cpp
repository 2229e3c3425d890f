// The script runner in-process, on a small scene: a probe component with fields and operations,
// screen controls, a blocking panel, a delayed flag, and a second scene to load.
#include "engine/script/runner.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "support/engine_fixture.hpp"
#include "support/probe_controls.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Gives scripts something to read, set and call: inspect() publishes the members under the names
// the test scripts use, and start() and update() change some of them as frames run, so a script
// can tell when the scene started, how much time passed and which input arrived.
struct ScriptProbe : Behaviour {
    // Being static, it outlives scenes and tests; the Runner constructor puts it back to 0 so that
    // no test sees another's value.
    static inline int Total = 0;  // class-wide

    int count = 0;
    // The -1 marks a probe that has not started, which a Total of 0 could not.
    int seen_total = -1;  // Total as it was when the scene started
    float speed = 0.5f;
    std::string label = "idle";
    bool ready = false;
    bool explode = false;
    int backs = 0;
    // Not owned. build_probe_scene sets it for the Board probe only; on a probe where it is still
    // null, Block must not be called.
    GameObject* blocker = nullptr;

    void start() override {
        seen_total = Total;
        // Thirty frames at 60 per second: a probe started in frame 1 becomes ready in frame 31,
        // the number the until test prints.
        invoke_after(0.5, [this] { ready = true; });
    }
    void update() override {
        // Nothing in the probe catches this, so it leaves through the engine's frame and reaches
        // the script runner.
        if (explode) throw std::runtime_error("boom");
        if (engine().input().back_pressed()) ++backs;
    }
    // Fields are bound by reference, so a script's `set` writes straight to the member. The order
    // of registration shows in error messages, and the tests look for lists starting "count," and
    // "Add, Reset,", so new entries belong after those.
    void inspect(Inspector& in) override {
        in.field("count", count);
        in.field("seen_total", seen_total);
        in.field("speed", speed);
        in.field("label", label);
        in.field("ready", ready);
        in.field("explode", explode);
        in.field("backs", backs);
        // Computed at each read and without a setter, which is why `set Board.ScriptProbe.frame 3`
        // is an error.
        in.read_only("frame", [this] { return Value(static_cast<int>(engine().clock().frame())); });
        // The lambda's parameter decides the arity: this one needs an argument, while Reset below
        // refuses one.
        in.op("Add", [this](const Value& v) { count += as_int(v); });
        in.op("Reset", [this] { count = 0; });
        // The upper bound is excluded, so a roll gives 1 to 6 and a queued 7 does not fit.
        in.op("Roll", [this] { count = engine().random().range_int(1, 7); });
        in.op("Block", [this] { blocker->set_active(true); });
        in.op("Toast", [this](const Value& v) { engine().toasts().show(as_string(v)); });
        in.op("Quit", [this] { engine().request_quit(); });
        // Changes to what names find: a root made or removed, the active token renamed.
        in.op("Spawn", [this] { object().scene().create("Spawned"); });
        // Does nothing when no Spawned object is there. A destroyed object can still be found
        // until the end of the frame.
        in.op("Vanish", [this] {
            if (GameObject* o = engine().scenes().find("Spawned")) o->destroy();
        });
        // Goes by position, not by name: child 1 is the active Token, and the inactive one at
        // index 0 keeps its name.
        in.op("Rename", [this](const Value& v) { object().child(1)->set_name(as_string(v)); });
        in.op("Chatter", [](const Value& v) {
            for (int i = 0; i < as_int(v); ++i) log_info("probe", "chatter " + std::to_string(i));
        });
    }
};

// Sets up ambiguous names on purpose. Board has an inactive Token before an active one, and a
// second ScriptProbe sits on an inactive object, so a lookup that merely took the first match, or
// ignored the active state, would give a different answer.
void build_probe_scene(Scene& s) {
    GameObject& board = s.create("Board");
    ScriptProbe& probe = board.add<ScriptProbe>();
    board.add_child("Token").set_active(false);
    board.add_child("Token").add_child("Marker");
    GameObject& hidden = s.create("Hidden");
    hidden.set_active(false);
    // The 99 tells this probe from Board's, whose count starts at 0.
    hidden.add<ScriptProbe>().count = 99;

    GameObject& ui = testing_support::add_probe_controls(s, probe);
    // A full-screen panel over everything: it takes every tap and handles none.
    GameObject& blocker = ui.add_child("Blocker");
    blocker.add<RectTransform>(RectTransform::Stretch{});
    blocker.add<Image>();
    // Inactive until the Block operation, so taps reach the controls in the tests that do not call
    // it.
    blocker.set_active(false);
    probe.blocker = &blocker;
}

// Tells the runner the type of each setting key, so the 1000 in `setting Coins 1000` is stored as
// an integer and the 0.3 for Volume as a float. Other keys have no type.
std::optional<script::SettingType> keys(const std::string& key) {
    if (key == "Coins") return script::SettingType::Int;
    if (key == "Volume") return script::SettingType::Float;
    if (key == "Name") return script::SettingType::String;
    return std::nullopt;
}

// Holds one engine and one host for the whole test. Each run() makes a new ScriptRunner over them,
// so stored settings, the clock and held input carry over from one script to the next, while the
// scene is built anew.
class Runner : public ::testing::Test {
protected:
    Runner() {
        // Registers the class-wide field apart from any object, so a script can reach
        // ScriptProbe.Total before a scene exists.
        f.engine.classes().add("ScriptProbe", [](Inspector& in) { in.field("Total", ScriptProbe::Total); });
        ScriptProbe::Total = 0;
        f.engine.scenes().register_scene("Probe", build_probe_scene);
        f.engine.scenes().register_scene("Other", [](Scene& s) { s.create("Elsewhere"); });
        // Scripts without a load line play in this scene.
        host.first_scene = "Probe";
        host.setting_type = keys;
        // These hooks only record what they are given; the optionals stay empty until a script
        // calls them, so a test can tell "never called" from "called with false".
        host.set_online = [this](bool b) { online = b; };
        host.set_clock = [this](const LocalTime& t) { clock = t; };
    }

    ScriptResult run(const std::string& text) {
        // Clears the report of the run before, so `out` holds just this script's lines and its
        // summary.
        out.str("");
        ScriptRunner runner(f.engine, host, out);
        return runner.run_text(text, "t.ludo");
    }
    // For "a\nb\n" the final newline is dropped, the last remaining one is at index 1, and
    // substr(2) gives "b". A text of a single line has no newline left and is returned whole.
    std::string last_line() const {
        std::string text = out.str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    }
    // Valid only while a scene with Board is loaded, since neither the object nor the component is
    // checked for null. Look it up again after each run, because a new run rebuilds the scene.
    ScriptProbe& probe() { return *f.engine.scenes().find("Board")->get<ScriptProbe>(); }

    EngineFixture f;
    ScriptHost host;
    std::ostringstream out;
    std::optional<bool> online;
    std::optional<LocalTime> clock;
};

}  // namespace

TEST_F(Runner, AFailedExpectIsReportedWithItsLineAndTheScriptGoesOn) {
    ScriptResult r = run("setting Coins 1000\n"
                         "expect settings.Coins == 1000\n"
                         "expect settings.Coins == 800\n"
                         "expect settings.Coins > 999\n");
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(out.str(), "t.ludo:3: expect settings.Coins == 800: settings.Coins is 1000\n2 passed, 1 failed\n");
}

TEST_F(Runner, MessagesNameEachSideThatIsNotALiteral) {
    // The `~` operator has to match the whole text, so "Pro" does not match the scene name
    // "Probe". With literals on both sides there is no value to name, hence "it does not hold".
    run("setting Name \"Ann\"\n"
        "expect text Title == settings.Name\n"
        "expect scene ~ \"Pro\"\n"
        "expect active Hidden\n"
        "expect 1 == 2\n");
    EXPECT_NE(out.str().find("t.ludo:2: expect text Title == settings.Name: text Title is \"Welcome\", "
                             "settings.Name is \"Ann\"\n"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("t.ludo:3: expect scene ~ \"Pro\": scene is \"Probe\"\n"), std::string::npos);
    EXPECT_NE(out.str().find("t.ludo:4: expect active Hidden: active Hidden is false\n"), std::string::npos);
    EXPECT_NE(out.str().find("t.ludo:5: expect 1 == 2: it does not hold\n"), std::string::npos);
    EXPECT_EQ(last_line(), "0 passed, 4 failed");
}

TEST_F(Runner, ExpressionsReadWhatTheGameShows) {
    // Each condition holds on the probe scene after these lines.
    const std::string setup =
        "setting Volume 0.3\n"
        "setting Name \"Player4821\"\n"
        "call Board.ScriptProbe.Toast \"Not enough coins\"\n"
        "frames 2\n";
    // Each condition runs as a script of its own, so a failure names just that one. `#` picks a
    // child by index from 0: Board#0 is the inactive Token, Board#1 the active one, Board#1#0 its
    // Marker, and Board#7 does not exist.
    const char* holding[] = {
        "scene == \"Probe\"",
        "timescale == 1",
        "toast == \"Not enough coins\"",
        "text Title == \"Welcome\"",
        "settings.Volume == 0.3",  // a 32-bit float equals its literal
        "settings.Name ~ \"Player\\d{4}\"",
        "settings.Coins == 0",  // absent: reads as 0
        "has settings.Name",
        "has settings.Coins == false",
        "exists Hidden",  // inactive objects exist
        "active Hidden == false",
        "exists Nowhere == false",
        "Hidden.ScriptProbe.count == 99",
        "Board.ScriptProbe.count == 0",  // the active Board, not the hidden probe
        "ScriptProbe.count == 0",        // the first active carrier
        "Board.ScriptProbe.label == \"idle\"",
        "Board.ScriptProbe.speed == 0.5",
        "active Board/Token",  // of two children named Token, the active one
        "active Board#0 == false",
        "active Board#1/Marker",
        "exists Board#1#0",
        "exists Board#7 == false",
        "UI/Title.Text.text == \"Welcome\"",
        "Title.Text.text ~ \"W.*e\"",
    };
    for (const char* condition : holding) {
        ScriptResult r = run(setup + "expect " + condition + "\n");
        // ok() alone is not enough, as it also holds for a script that counted no expect; passed
        // == 1 shows the condition was really checked.
        EXPECT_TRUE(r.ok() && r.passed == 1) << condition << "\n" << out.str();
    }
}

TEST_F(Runner, AnErrorEndsTheScriptAtItsLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Messages are matched by their beginning, so the long ones stop before the rest of a list.
    // Numbers that do not fit are refused, not wrapped: 3000000000 is above the int maximum of
    // 2147483647, and the message shows count still at 0.
    const Case cases[] = {
        {"tap Nowhere", "no object \"Nowhere\" in the loaded scenes"},
        {"expect active Nowhere", "no object \"Nowhere\" in the loaded scenes"},
        {"expect text Board", "\"Board\" shows no text (its components are ScriptProbe)"},
        {"expect Board.Dice.count == 1", "\"Board\" has no component Dice (it has ScriptProbe)"},
        {"expect Board.ScriptProbe.cuont == 1", "Board.ScriptProbe has no field cuont (its fields are count,"},
        {"expect Board.ScriptProbe.Reset == 1", "Board.ScriptProbe.Reset is an operation, not a field: use call"},
        {"expect NoSuchThing.flag", "no active object carries a NoSuchThing"},
        {"expect ScriptProbe.Totl == 0", "Board.ScriptProbe has no field Totl"},
        {"expect Board.ScriptProbe.label", "Board.ScriptProbe.label is \"idle\", not true or false"},
        {"expect Board.ScriptProbe.ready == 1", "cannot compare false with 1"},
        {"call Board.ScriptProbe.Jump", "Board.ScriptProbe has no operation Jump (its operations are Add, Reset,"},
        {"call Board.ScriptProbe.count", "Board.ScriptProbe.count is a field, not an operation: use set"},
        {"call Board.ScriptProbe.Add", "Board.ScriptProbe.Add takes an argument"},
        {"call Board.ScriptProbe.Reset 1", "Board.ScriptProbe.Reset takes no argument, found 1"},
        {"set Board.ScriptProbe.count lots", "cannot set Board.ScriptProbe.count (now 0) to \"lots\""},
        {"set Board.ScriptProbe.count 2e125", "cannot set Board.ScriptProbe.count (now 0) to "},  // no int
        {"set Board.ScriptProbe.count 3000000000", "cannot set Board.ScriptProbe.count (now 0) to "},
        {"set Board.ScriptProbe.frame 3", "cannot set Board.ScriptProbe.frame"},
        {"type Title \"x\"", "\"Title\" is not an input field (its components are RectTransform, Text)"},
        {"slide NameField 1", "\"NameField\" is not a slider"},
        {"tap Hidden", "\"Hidden\" is not active, so it cannot be tapped"},
        {"tap Board", "\"Board\" is not drawn where it can be tapped"},
        {"load Nowhere", "no scene named \"Nowhere\""},
        {"screenshot shot.png", "this run cannot take screenshots"},
    };
    for (const Case& c : cases) {
        ScriptResult r = run("expect true\n" + c.line + "\nexpect true\n");
        EXPECT_EQ(r.passed, 1) << c.line;  // the line after the error did not run
        EXPECT_EQ(r.failed, 1) << c.line;
        std::string wanted = "t.ludo:2: " + c.line + ": " + c.message;
        EXPECT_NE(out.str().find(wanted), std::string::npos) << "wanted: " << wanted << "\nfound:  " << out.str();
        EXPECT_EQ(last_line(), "1 passed, 1 failed") << c.line;
    }
}

TEST_F(Runner, MalformedLinesAreAllReportedBeforeAnythingRuns) {
    ScriptResult r = run("setting Coins 5\nframes many\nexpect true\nfly away\n");
    EXPECT_EQ(r.passed, 0);
    EXPECT_EQ(r.failed, 2);
    EXPECT_FALSE(f.store.has("Coins"));  // line 1 never ran
    // Not even the first scene was built.
    EXPECT_EQ(f.engine.scenes().active(), nullptr);
    EXPECT_NE(out.str().find("t.ludo:2: frames many: expected a whole number of frames, found many\n"), std::string::npos);
    EXPECT_NE(out.str().find("t.ludo:4: fly away: unknown command fly"), std::string::npos);
    EXPECT_EQ(last_line(), "0 passed, 2 failed");
}

TEST_F(Runner, UntilRunsFramesUntilItHoldsOrFailsOnceItsTimeIsOut) {
    // ready turns true 0.5 s after the scene starts.
    ScriptResult held = run("until Board.ScriptProbe.ready within 1\nprint Board.ScriptProbe.frame\n");
    EXPECT_TRUE(held.ok());
    // The scene starts in frame 1 and the delay of 0.5 s takes 30 more frames, so the condition
    // first holds in frame 31.
    EXPECT_NE(out.str().find("t.ludo:2: Board.ScriptProbe.frame = 31\n"), std::string::npos) << out.str();

    // The clock runs on from script to script, so time is measured as a difference.
    double before = f.engine.clock().real_time();
    // ready was true at the end of the previous run; it is false again because this run builds the
    // scene afresh. The limit of 0.25 s is 15 frames, half of what ready needs, and a failed until
    // ends the script before `expect true`.
    ScriptResult late = run("until Board.ScriptProbe.ready within 0.25\nexpect true\n");
    EXPECT_EQ(late.failed, 1);
    EXPECT_EQ(late.passed, 0);
    EXPECT_NE(out.str().find("t.ludo:1: until Board.ScriptProbe.ready within 0.25: not within 0.25 s: "
                             "Board.ScriptProbe.ready is false\n"),
              std::string::npos)
        << out.str();
    EXPECT_NEAR(f.engine.clock().real_time() - before, 0.25, 1e-6);  // it gave up right at its time

    // Without within, 60 s; an object that never comes is the reason given.
    before = f.engine.clock().real_time();
    // Where expect stops at once on a missing object, until keeps trying, since the object may
    // still appear. The 60 s are simulated: 3600 frames of 1/60 s.
    run("until active Elsewhere\n");
    EXPECT_NEAR(f.engine.clock().real_time() - before, 60, 1e-6);
    EXPECT_NE(out.str().find("not within 60 s: no object \"Elsewhere\" in the loaded scenes"), std::string::npos) << out.str();

    // A condition that already holds runs no frame.
    std::uint64_t frame = f.engine.clock().frame();
    // The condition is checked before time is, so even a limit of 0 succeeds.
    EXPECT_TRUE(run("until scene == \"Probe\" within 0\n").ok());
    EXPECT_EQ(f.engine.clock().frame(), frame);
}

TEST_F(Runner, NamesFindWhatIsThereNowAsObjectsComeGoAndChangeNames) {
    // Each line looks at the same names again after a change of the structure.
    ScriptResult r = run(
        "frames 1\n"
        "expect exists Spawned == false\n"
        "call Board.ScriptProbe.Spawn\n"
        "expect exists Spawned\n"
        "expect active Board/Token\n"  // the second, active token goes before the inactive first
        "call Board.ScriptProbe.Rename Renamed\n"
        "expect active Board/Renamed\n"
        "expect active Board/Token == false\n"  // only the inactive one is left with that name
        "call Board.ScriptProbe.Vanish\n"
        "expect exists Spawned\n"  // removed at the end of the frame
        "frames 1\n"
        "expect exists Spawned == false\n"
        "until exists Spawned within 0.1\n");
    // The seven expects all hold, including the one that still finds Spawned right after Vanish.
    // The one failure is the until, which looks for the removed object for its 0.1 s, about 6
    // frames.
    EXPECT_EQ(r.passed, 7) << out.str();
    EXPECT_EQ(r.failed, 1) << "the last until waits in vain";
}

TEST_F(Runner, WaitAndFramesRunSimulatedTime) {
    // At 60 frames per second, 2 s are 120 frames, three more make 123, and `wait 0` adds none;
    // 123 / 60 is the 2.05 s checked below.
    ScriptResult r = run("wait 2\nexpect Board.ScriptProbe.frame == 120\nframes 3\nexpect Board.ScriptProbe.frame == 123\n"
                         "wait 0\nexpect Board.ScriptProbe.frame == 123\n");
    EXPECT_TRUE(r.ok()) << out.str();
    EXPECT_NEAR(f.engine.clock().real_time(), 2.05, 1e-9);
}

TEST_F(Runner, TapsGoThroughTheNormalTapPathSoBlockersApply) {
    // The button's handler raises count, so count shows which taps arrived. The tap after Block is
    // swallowed by the panel and leaves count at 2, yet it is no script error, unlike tapping an
    // inactive object: all four expects are reached.
    ScriptResult r = run("tap PlayButton\n"
                         "expect Board.ScriptProbe.count == 1\n"
                         "tapat 960 540\n"  // the button's centre
                         "expect Board.ScriptProbe.count == 2\n"
                         "tapat 10 10\n"
                         "expect Board.ScriptProbe.count == 2\n"
                         "call Board.ScriptProbe.Block\n"
                         "tap PlayButton\n"
                         "expect Board.ScriptProbe.count == 2\n");
    EXPECT_TRUE(r.ok()) << out.str();
    EXPECT_EQ(r.passed, 4);
}

TEST_F(Runner, ControlsAreDrivenThroughTheirHandlers) {
    // After C++ unescaping the script reads "Ann \"Bo\"", and its own escapes then give the value
    // Ann "Bo". Both the field and the probe's label must show it, which proves the change handler
    // ran. The two Add calls reach the same probe: 5 + 2 = 7.
    ScriptResult r = run("type NameField \"Ann \\\"Bo\\\"\"\n"
                         "expect Board.ScriptProbe.label == \"Ann \\\"Bo\\\"\"\n"
                         "expect NameField.InputField.text == \"Ann \\\"Bo\\\"\"\n"
                         "slide Volume 0.25\n"
                         "expect Board.ScriptProbe.speed == 0.25\n"
                         "set Board.ScriptProbe.label busy\n"
                         "expect Board.ScriptProbe.label == \"busy\"\n"
                         "call Board.ScriptProbe.Add 5\n"
                         "call ScriptProbe.Add 2\n"
                         "expect Board.ScriptProbe.count == 7\n");
    EXPECT_TRUE(r.ok()) << out.str();
    EXPECT_EQ(r.passed, 5);
}

TEST_F(Runner, ClassWideFieldsCanBeSetBeforeTheSceneIsBuilt) {
    // Total is set while no scene exists, and start() copies it in the first frame. Had the scene
    // started before the set line, seen_total would be 0.
    ScriptResult r = run("set ScriptProbe.Total 7\n"
                         "expect ScriptProbe.Total == 7\n"
                         "frames 1\n"
                         "expect Board.ScriptProbe.seen_total == 7\n");
    EXPECT_TRUE(r.ok()) << out.str();
    EXPECT_EQ(ScriptProbe::Total, 7);
}

TEST_F(Runner, SettingsWrittenBeforeTheFirstFrameAreThereWhenTheSceneStarts) {
    // The scene is built lazily, after the lines that only prepare it.
    f.engine.scenes().register_scene("Reader", [](Scene& s) {
        s.create("R").add<ScriptProbe>().count = s.engine().store().get_int("Coins");
    });
    // The setting line comes after load and still reaches the builder, because load only notes the
    // scene until something needs it. Built at once, the scene would have read the absent Coins as
    // 0.
    ScriptResult r = run("load Reader\nsetting Coins 750\nexpect R.ScriptProbe.count == 750\nunset Coins\n"
                         "expect has settings.Coins == false\n");
    EXPECT_TRUE(r.ok()) << out.str();
}

TEST_F(Runner, ALaterLoadSwapsScenesLikeTheGame) {
    // The leading `frames 1` matters: it gets the Probe scene running, so that load has to replace
    // a live scene instead of just choosing the first one.
    ScriptResult r = run("frames 1\nexpect scene == \"Probe\"\nload Other\nexpect scene == \"Other\"\n"
                         "expect exists Board == false\n");
    EXPECT_TRUE(r.ok()) << out.str();
}

TEST_F(Runner, InputCommandsReachTheEngine) {
    // `key back` runs the frame that sees the press, so backs is 1 on the next line. It stays 1
    // after another frame, because the press lasts for one frame only.
    ScriptResult r = run("key back\nexpect Board.ScriptProbe.backs == 1\nframes 1\nexpect Board.ScriptProbe.backs == 1\n"
                         "hold on\n");
    EXPECT_TRUE(r.ok()) << out.str();
    // A hold outlasts the script that set it, until some script says `hold off`.
    EXPECT_TRUE(f.engine.input().pointer_held());
    run("hold off\n");
    EXPECT_FALSE(f.engine.input().pointer_held());
}

TEST_F(Runner, HostHooksTakeTheNetworkStateTheClockAndScreenshots) {
    std::string shot;
    host.screenshot = [&](const std::string& path) {
        shot = path;
        return path != "fail.png";
    };
    ScriptResult r = run("online no\nclock 2026-12-22T22:29:31\nscreenshot out/a.png\n");
    EXPECT_TRUE(r.ok()) << out.str();
    // An empty optional is not equal to false, so this also proves that the hook was called.
    EXPECT_EQ(online, false);
    ASSERT_TRUE(clock.has_value());
    EXPECT_EQ(clock->year, 2026);
    EXPECT_EQ(clock->second, 31);
    // The script gives only the date and time; the weekday is worked out from them, with Monday as
    // 1.
    EXPECT_EQ(clock->weekday, 2);  // a Tuesday
    EXPECT_EQ(shot, "out/a.png");

    EXPECT_FALSE(run("screenshot fail.png\n").ok());
    EXPECT_NE(out.str().find("t.ludo:1: screenshot fail.png: cannot write the screenshot \"fail.png\""), std::string::npos);
}

TEST_F(Runner, QueuedDrawsAndSeeds) {
    // Queued values are handed out in order, one to each draw: the first Roll gets 4, the second
    // 2.
    EXPECT_TRUE(run("random int 4 2\ncall Board.ScriptProbe.Roll\nexpect Board.ScriptProbe.count == 4\n"
                    "call Board.ScriptProbe.Roll\nexpect Board.ScriptProbe.count == 2\n")
                    .ok())
        << out.str();

    ScriptResult bad = run("random int 7\ncall Board.ScriptProbe.Roll\nexpect true\n");
    EXPECT_EQ(bad.failed, 1);
    EXPECT_EQ(bad.passed, 0);
    EXPECT_NE(out.str().find("t.ludo:2: call Board.ScriptProbe.Roll: queued value 7 does not fit an integer draw in [1, 7)"),
              std::string::npos)
        << out.str();

    run("seed 42\ncall Board.ScriptProbe.Roll\n");
    // Kept as a plain number, because the second run replaces the probe it came from.
    int first = probe().count;
    run("seed 42\ncall Board.ScriptProbe.Roll\n");
    EXPECT_EQ(probe().count, first);
}

TEST_F(Runner, AnExceptionEscapingAFrameIsAnErrorAtTheCurrentLine) {
    ScriptResult r = run("frames 1\nset Board.ScriptProbe.explode true\nwait 1\nexpect true\n");
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.passed, 0);
    EXPECT_NE(out.str().find("t.ludo:3: wait 1: an exception escaped the frame: boom\n"), std::string::npos) << out.str();
}

TEST_F(Runner, WhenTheGameQuitsTheScriptEnds) {
    // Quitting is not a failure: the remaining lines are skipped, so `expect false` is never
    // judged and the result stays ok with one pass.
    ScriptResult r = run("expect true\ncall Board.ScriptProbe.Quit\nwait 5\nexpect false\n");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(f.engine.clock().frame(), 1u);  // the frame in which it asked to quit, no more
    EXPECT_NE(out.str().find("t.ludo:3: the game quit, so the script ends here\n"), std::string::npos) << out.str();

    // A host whose frames cannot go on (a closed window) ends it the same way.
    EngineFixture other;
    other.engine.scenes().register_scene("Probe", build_probe_scene);
    int frames = 0;
    // When the host supplies this hook, it is the hook that advances the engine, and its return
    // value says whether frames can go on. Here the third call returns false, so `frames 10` stops
    // after 3 and `expect false` is not reached.
    host.frame = [&] {
        other.engine.frame(1.0 / 60);
        return ++frames < 3;
    };
    std::ostringstream report;
    ScriptRunner runner(other.engine, host, report);
    EXPECT_TRUE(runner.run_text("frames 10\nexpect false\n", "w.ludo").ok());
    EXPECT_EQ(frames, 3);
}

TEST_F(Runner, LoggedLooksAtTheLinesSinceTheStart) {
    // The log is shared by the whole process, so lines from earlier tests are dropped before the
    // script searches it.
    Log::instance().clear_history();
    log_info("test", "the probe woke up");
    EXPECT_TRUE(run("expect logged \"probe woke\"\nexpect logged \"never said\" == false\n").ok()) << out.str();
}

// The log keeps only its last lines; what a script asks about is found however many followed it,
// from before the script started (a line of the game's start) to its last frame.
TEST_F(Runner, LoggedFindsLinesThatManyOthersFollowed) {
    // Switched off because the Chatter call below logs thousands of lines at least when kKeptLines
    // is in the hundreds; it is process-wide, so the test turns it on again at its end.
    Log::instance().set_echo_stderr(false);
    Log::instance().clear_history();
    log_info("test", "the probe woke up");
    // Ten times what the log keeps, so both "the probe woke up" and "chatter 0" are long gone from
    // it when the expects ask. Chatter counts from 0, so `lines - 1` is the last number logged and
    // `lines` itself never appears.
    const int lines = 10 * static_cast<int>(Log::kKeptLines);
    ScriptResult r = run("call Board.ScriptProbe.Chatter " + std::to_string(lines) +
                         "\nexpect logged \"probe woke\"\nexpect logged \"chatter 0\"\n"
                         "expect logged \"chatter " + std::to_string(lines - 1) + "\"\n"
                         "expect logged \"chatter " + std::to_string(lines) + "\" == false\n");
    EXPECT_TRUE(r.ok()) << out.str();
    EXPECT_EQ(r.passed, 4);
    EXPECT_EQ(Log::instance().lines().size(), Log::kKeptLines);
    // The run's watches end with it.
    EXPECT_FALSE(Log::instance().contains("chatter 0"));
    Log::instance().set_echo_stderr(true);
    Log::instance().clear_history();
}

TEST_F(Runner, AScriptThatCannotBeReadIsAFailure) {
    testing_support::TempDir dir("ludo-runner");
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"/nonexistent/dir/x.ludo", "/nonexistent/dir/x.ludo: cannot read the script\n"},
        {dir.path, dir.path + ": cannot read the script (it is a folder)\n"},
    };
    for (const Case& c : cases) {
        // run() is bypassed here because run_file() is under test, so the report has to be cleared
        // by hand.
        out.str("");
        ScriptRunner runner(f.engine, host, out);
        ScriptResult r = runner.run_file(c.path);
        EXPECT_EQ(r.failed, 1) << c.path;
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(out.str(), c.message + "0 passed, 1 failed\n");
    }
}

// A script over the size a script may have is refused as a whole, before any of it runs, whether
// it comes as a file, through a FIFO (which has no size to look at first) or as text; one just
// within the size runs.
TEST_F(Runner, AScriptLargerThanAScriptMayBeIsRefusedAndNothingRuns) {
    testing_support::TempDir dir("ludo-runner");
    // Builds a script of exactly `bytes` bytes: 16 for the setting line, then as many 9-byte
    // `frames 0` lines as fit, then '#' for the rest. For 35 bytes that is 16 + 9 + 9 and one '#'.
    // Do not ask for fewer than 16, or the subtraction wraps around.
    auto script_of = [](std::size_t bytes) {
        std::string text = "setting Coins 5\n";
        while (text.size() + 9 <= bytes) text += "frames 0\n";
        text.append(bytes - text.size(), '#');
        return text;
    };
    const std::string refused = "t.ludo: the script is larger than 4 MB, the most a script may be; nothing runs\n"
                                "0 passed, 1 failed\n";
    // The script's first line would change this to 5, so a value still at 1 shows that nothing
    // ran.
    f.store.set_int("Coins", 1);
    for (std::size_t bytes : {script::kMaxScriptBytes + 1, script::kMaxScriptBytes * 3}) {
        EXPECT_EQ(run(script_of(bytes)).failed, 1);
        EXPECT_EQ(out.str(), refused);
        EXPECT_EQ(f.store.get_int("Coins"), 1) << "nothing ran";
    }
    const std::string file = dir.file("t.ludo"), fifo = dir.file("fifo.ludo");
    std::ofstream(file, std::ios::binary) << script_of(script::kMaxScriptBytes + 1);
    // ASSERT is used only before the thread starts: returning from the test with an unjoined
    // thread would end the whole process.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // One byte over: the reader takes every byte the writer has, so the writer ends too.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << script_of(script::kMaxScriptBytes + 1); });
    for (const std::string& path : {file, fifo}) {
        out.str("");
        ScriptRunner runner(f.engine, host, out);
        EXPECT_EQ(runner.run_file(path).failed, 1) << path;
        EXPECT_EQ(out.str(), path + ": the script is larger than 4 MB, the most a script may be; nothing runs\n0 passed, 1 failed\n");
    }
    writer.join();
    EXPECT_EQ(f.store.get_int("Coins"), 1);
    // Exactly the maximum is allowed. The `frames 0` lines advance nothing, so even a script this
    // long costs little simulated time.
    EXPECT_TRUE(run(script_of(script::kMaxScriptBytes)).ok()) << last_line();
    EXPECT_EQ(f.store.get_int("Coins"), 5);
}

// Whole-text matches stay linear in the text and never recurse, whatever the pattern; a pattern
// that cannot be compiled is an error at its line, also when it is only known while running.
TEST_F(Runner, PatternMatchesNeitherHangNorOverflowAndBadPatternsAreErrors) {
    // Long enough that a matcher recursing once per character could exhaust the stack.
    const std::string long_text(50000, 'x');
    // With no b in the text, (a*)*b cannot match, and a backtracking matcher would try
    // exponentially many ways of splitting the thirty letters before giving up.
    const std::string thirty_a(30, 'a');
    struct Case {
        std::string lines;
        int passed;
        int failed;
        std::string message;
    };
    const Case cases[] = {
        {"setting Name \"" + long_text + "\"\nexpect settings.Name ~ \".*\"\n", 1, 0, ""},
        {"setting Name \"" + long_text + "\"\nexpect settings.Name ~ \"(x|y)*\"\n", 1, 0, ""},
        {"setting Name \"" + thirty_a + "\"\nexpect settings.Name ~ \"(a*)*b\"\n", 0, 1,
         "t.ludo:2: expect settings.Name ~ \"(a*)*b\": settings.Name is"},
        {"expect settings.Name ~ \"a{100000}\"\n", 0, 1, "t.ludo:1: expect settings.Name ~ \"a{100000}\": not a regular expression"},
        {"setting Name \"(\"\nexpect \"x\" ~ settings.Name\n", 0, 1,
         "t.ludo:2: expect \"x\" ~ settings.Name: not a regular expression: \"(\" (missing )"},
    };
    for (const Case& c : cases) {
        ScriptResult r = run(c.lines);
        // The scripts can hold 50000 characters, so only the start of the script and of the report
        // goes into a failure message.
        EXPECT_EQ(r.passed, c.passed) << c.lines.substr(0, 60) << "\n" << out.str().substr(0, 300);
        EXPECT_EQ(r.failed, c.failed) << c.lines.substr(0, 60);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.message << "\n" << out.str().substr(0, 300);
    }
}

// Commands the program adds: parsed with their word counts, run with their words, and a failure
// they report ends the script at their line.
TEST_F(Runner, CommandsTheProgramAddsRunWithTheirWordsAndReportFailures) {
    std::vector<std::vector<std::string>> ran;
    // The numbers are the fewest and the most words allowed after the command name. The name
    // itself is not passed on and quotes are taken off, so `open 3 "a b"` arrives as {"3", "a b"};
    // with at least one word guaranteed, w[0] exists.
    host.commands["open"] = {{"open SEATS [NAME]", 1, 2}, [&](const std::vector<std::string>& w) -> std::string {
                                 ran.push_back(w);
                                 return w[0] == "9" ? "no room has 9 seats" : "";
                             }};
    EXPECT_TRUE(run("open 2\nopen 3 \"a b\"\nexpect ScriptProbe.Total == 0").ok()) << out.str();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], (std::vector<std::string>{"3", "a b"}));

    ran.clear();
    // One failure for each line: no words where one is needed, three where two are the most, and a
    // command that was not added.
    ScriptResult malformed = run("open\nopen 1 2 3\nclose 4");
    EXPECT_EQ(malformed.failed, 3) << out.str();
    EXPECT_NE(out.str().find("expected open SEATS [NAME]"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("unknown command close"), std::string::npos) << out.str();
    EXPECT_TRUE(ran.empty()) << "nothing runs from a script with a malformed line";

    // The handler records its words before it reports the failure, so `ran` holds the one entry
    // for `open 9` and none for `open 2`.
    ScriptResult failed = run("open 9\nopen 2");
    EXPECT_EQ(failed.failed, 1);
    EXPECT_NE(out.str().find("t.ludo:1: open 9: no room has 9 seats"), std::string::npos) << out.str();
    EXPECT_EQ(ran.size(), 1u) << "the failure ends the script";
}
