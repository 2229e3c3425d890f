#pragma once
// The script runner: drives an engine from a script (see script.hpp for the language), the way a
// person would, and reports every failed check with its file and line.
//
// - The whole file is parsed first; malformed lines are reported and nothing runs.
// - The first scene (the host's, or the one a `load` names before any frame has run) is built just
//   before the first command that runs frames or looks at scene objects, so that settings, seeds,
//   queued draws and class-wide fields written before it are in place when it starts. A later
//   `load` requests the scene as the game would and runs the frame at whose end it swaps.
// - `tap`, `tapat`, `key` and `pad` push their input and run one frame.
// - A failed `expect` is counted and the script goes on; a failed `until`, an error (an unknown
//   object, field, key...), a queued draw that did not fit, or an exception escaping a frame ends
//   it. When the game quits itself (or its window is closed) the script ends there too.
// - The last line of the report is "N passed, N failed": expects that held, and failures.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/platform.hpp"
#include "engine/script/script.hpp"

namespace engine {

class Engine;
class GameObject;
class Inspector;
namespace script {
struct Language;
}

struct ScriptHost {
    // The scene a script starts with when it has no `load` before its first frame.
    std::string first_scene;
    // Runs one frame; false when no more can run (the window was closed). Without it, frames of
    // 1/60 s of simulated time.
    std::function<bool()> frame;
    // Writes the current frame as a PNG file; false when it cannot.
    std::function<bool(const std::string& path)> screenshot;
    // The type of a settings key (`setting`, `settings.KEY`); without it every key is unknown.
    script::SettingTypeOf setting_type;
    std::function<void(bool online)> set_online;
    std::function<void(const LocalTime& at)> set_clock;
    // Commands the program adds to the language, by name: their form, and what they do with their
    // words (the message of a failure, empty when it went well).
    struct Command {
        script::ExtraCommand syntax;
        std::function<std::string(const std::vector<std::string>& words)> run;
    };
    std::map<std::string, Command> commands;
};

struct ScriptResult {
    int passed = 0;
    int failed = 0;
    bool ok() const { return failed == 0; }
};

class ScriptRunner {
public:
    ScriptRunner(Engine& engine, ScriptHost host, std::ostream& report);

    ScriptResult run_file(const std::string& path);
    // `file` names the script in messages.
    ScriptResult run_text(std::string_view text, const std::string& file);

private:
    // The commands' actions (commands.cpp) run through the runner's own steps below.
    friend struct script::Language;
    // An error at the line being run: it ends the script.
    struct Failure {
        std::string message;
    };

    // Runs one command; false when the script ends there (a failure that stops it, or a quit).
    bool run_one(const script::Command& c);
    ScriptResult finish();
    void execute(const script::Command& c);
    void fail_line(const script::Command& c, const std::string& message);

    void ensure_started();
    bool step();  // one frame; false once the game has quit
    bool run_frames(std::int64_t n);
    bool run_for(double seconds);

    Value evaluate(const script::Expr& e);
    bool holds(const script::Condition& c, std::string* why_not);
    GameObject* find_object(const std::string& name, bool must_exist);
    GameObject* search_object(const std::string& name);  // the walk behind find_object
    // Where an active object is drawn; `what` names the deed in the failure ("tapped").
    Vec2 drawn_point_of(const std::string& name, const char* what);
    void resolve(const script::MemberRef& r, bool want_op, Inspector* in, std::string* where);
    Value read_member(const script::MemberRef& r);
    void write_member(const script::MemberRef& r, const Value& v);
    void call_member(const script::MemberRef& r, const std::optional<Value>& arg);
    void call_object_op(const std::string& object, const char* op, const Value& arg, const char* what);

    Engine& m_engine;
    ScriptHost m_host;
    std::ostream& m_out;
    std::string m_file;
    std::string m_first_scene;
    const script::Command* m_current = nullptr;
    bool m_started = false;
    bool m_quit = false;
    Vec2 m_pointer{};
    ScriptResult m_result;
    // What names found, as of the engine's structure version m_found_version.
    std::unordered_map<std::string, GameObject*> m_found;
    std::uint64_t m_found_version = ~std::uint64_t{0};
};

}  // namespace engine
