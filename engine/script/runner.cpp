// [SECTION] running a script
// [SECTION] frames
// [SECTION] commands
// [SECTION] objects and members
// [SECTION] expressions and conditions
#include "engine/script/runner.hpp"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <re2/re2.h>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/script/commands.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/toast.hpp"

namespace engine {

using script::Command;
using script::CompareOp;
using script::Expr;
using script::describe;

namespace {
// The texts of a script's `logged` are watched while it runs: the log keeps only its last lines,
// and a watch still finds a line that many others followed.
class LoggedTexts {
public:
    LoggedTexts() = default;
    // Looks at both sides of the condition and at the command's own expression, since `logged` can
    // stand in each of them. A text used by two lines is kept twice, so start() and the destructor
    // make equal numbers of watch and unwatch calls for it.
    void add(const Command& c) {
        for (const Expr* e : {c.condition ? &c.condition->left : nullptr, c.condition ? &c.condition->right : nullptr,
                              c.expr.get()})
            if (e && e->kind == Expr::Kind::Logged) m_texts.push_back(e->name);
    }
    // Kept apart from add() so that a script with parse errors, which returns before this call,
    // registers no watches in the shared Log.
    void start() {
        for (const std::string& t : m_texts) Log::instance().watch(t);
        m_watching = true;
    }
    // Unwatches only what start() watched. The object lives on run_text's stack, so this happens
    // on each way out of it, after finish() has written the totals.
    ~LoggedTexts() {
        if (m_watching)
            for (const std::string& t : m_texts) Log::instance().unwatch(t);
    }
    // A copy would unwatch the same texts a second time when it is destroyed.
    LoggedTexts(const LoggedTexts&) = delete;
    LoggedTexts& operator=(const LoggedTexts&) = delete;

private:
    std::vector<std::string> m_texts;
    bool m_watching = false;
};
}  // namespace

// The engine and the report stream are held by reference and must outlive the runner. The first
// scene is read from m_host because `host` has been moved from by then, so m_host must be declared
// before m_first_scene: members are initialized in the order of their declaration.
ScriptRunner::ScriptRunner(Engine& engine, ScriptHost host, std::ostream& report)
    : m_engine(engine), m_host(std::move(host)), m_out(report), m_first_scene(m_host.first_scene) {}

// [SECTION] running a script

ScriptResult ScriptRunner::run_file(const std::string& path) {
    // A folder opens like a file on Linux and reads as nothing: that is no script, not an empty one.
    std::error_code ec;
    // With `ec` given, a path that does not exist yields false instead of an exception and ends in
    // the "cannot read" message below.
    bool regular = std::filesystem::is_regular_file(path, ec) || std::filesystem::is_fifo(path, ec);
    std::ifstream in(path, std::ios::binary);
    // Read up to one byte past the limit, so that a script too large is told so without reading
    // all of it (a FIFO has no size to look at first).
    std::string text;
    bool read = regular && in;
    if (read) {
        char buf[65536];
        // The last chunk is usually short: read() then sets the fail state, yet gcount() still
        // tells how many bytes arrived, so the loop goes by the count and not by the stream's
        // state. The size is tested before each read, so `text` ends at most one buffer past the
        // limit.
        while (text.size() <= script::kMaxScriptBytes && in.read(buf, sizeof buf).gcount() > 0)
            text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Stopping because of the size counts as read too: run_text then reports the script as too
        // large, which says more than "cannot read".
        read = !in.bad() && (in.eof() || text.size() > script::kMaxScriptBytes);
    }
    if (!read) {
        m_out << path << ": cannot read the script" << (std::filesystem::is_directory(path, ec) ? " (it is a folder)" : "")
              << "\n0 passed, 1 failed\n";
        return {0, 1};
    }
    return run_text(text, path);
}

// Goes through the text twice with the same parser settings: the first pass gathers errors and
// watched texts, the second runs the commands. One bad line anywhere therefore keeps the whole
// script from running. The second pass ends at the first command for which run_one returns false.
ScriptResult ScriptRunner::run_text(std::string_view text, const std::string& file) {
    m_file = file;
    if (text.size() > script::kMaxScriptBytes) {
        m_out << file << ": the script is larger than " << script::kMaxScriptBytes / (1024 * 1024)
              << " MB, the most a script may be; nothing runs\n0 passed, 1 failed\n";
        m_result = {0, 1};
        return m_result;
    }
    // Every line is checked first, and only the texts that `logged` watches are kept; then each
    // line is parsed again as its turn comes.
    std::vector<script::ParseError> errors;
    // Hands the parser a pointer into m_host.commands, or null for a name the host does not add,
    // so that map must stay as it is while a pass is under way.
    auto extra = [this](const std::string& name) -> const script::ExtraCommand* {
        auto it = m_host.commands.find(name);
        return it == m_host.commands.end() ? nullptr : &it->second.syntax;
    };
    LoggedTexts watched;
    script::for_each_command(text, m_host.setting_type, [&](Command&& c) {
        watched.add(c);
        return true;
    }, &errors, extra);
    // Each parse error counts as one failure: three of them give "0 passed, 3 failed".
    if (!errors.empty()) {
        for (const auto& e : errors) m_out << file << ":" << e.line << ": " << e.source << ": " << e.message << "\n";
        m_result = {0, static_cast<int>(errors.size())};
        m_out << m_result.passed << " passed, " << m_result.failed << " failed\n";
        return m_result;
    }
    // The counts start afresh for each text, but m_started and m_quit are not reset here, so a
    // second text on the same runner goes on with the engine as the first one left it.
    m_result = {};
    // Must come before the second pass, so that what the very first command logs is already being
    // watched for.
    watched.start();
    script::for_each_command(text, m_host.setting_type, [&](Command&& c) { return run_one(c); }, &errors, extra);
    return finish();
}

// Turns whatever a command throws into one report line and tells the parser's loop whether to go
// on. An empty `error` stands for success, so a Failure must carry a message that is not empty.
bool ScriptRunner::run_one(const Command& c) {
    m_current = &c;
    std::string error;
    try {
        execute(c);
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = std::string("an exception escaped: ") + e.what();
    } catch (...) {
        error = "an exception escaped";
    }
    // The command belongs to the parser's callback and may be gone after it, so the pointer is
    // dropped before returning.
    m_current = nullptr;
    // Tested before m_quit, so a command that fails and also ends the game is reported as a
    // failure.
    if (!error.empty()) {
        fail_line(c, error);
        return false;
    }
    // A quit ends the script without counting as a failure; the lines after it do not run.
    if (m_quit) {
        m_out << m_file << ":" << c.line << ": the game quit, so the script ends here\n";
        return false;
    }
    return true;
}

ScriptResult ScriptRunner::finish() {
    m_current = nullptr;
    m_out << m_result.passed << " passed, " << m_result.failed << " failed\n";
    m_out.flush();
    return m_result;
}

void ScriptRunner::fail_line(const Command& c, const std::string& message) {
    ++m_result.failed;
    m_out << m_file << ":" << c.line << ": " << c.source << ": " << message << "\n";
}

// [SECTION] frames

void ScriptRunner::ensure_started() {
    if (m_started) return;
    // Set before the scene is looked up and loaded, so a start that fails is not tried again by
    // the next call.
    m_started = true;
    // A host that names no first scene gets none loaded here; the script or the host has to bring
    // one in.
    if (m_first_scene.empty()) return;
    if (!m_engine.scenes().has_scene(m_first_scene)) throw Failure{"no scene named " + describe(Value(m_first_scene))};
    m_engine.scenes().load_now(m_first_scene);
}

// Runs one frame and returns false once the game has quit, which the loops below take as their
// sign to stop. The host's own frame function is used if there is one, else the engine advances by
// a fixed 1/60 second, so the step does not depend on how fast the machine is.
bool ScriptRunner::step() {
    if (m_quit) return false;
    ensure_started();
    bool go_on = true;
    try {
        if (m_host.frame)
            go_on = m_host.frame();
        else
            m_engine.frame(1.0 / 60.0);
    } catch (const std::exception& e) {
        // Rethrown as a Failure so that the message says the frame threw, not the command that
        // asked for it.
        throw Failure{std::string("an exception escaped the frame: ") + e.what()};
    } catch (...) {
        throw Failure{"an exception escaped the frame"};
    }
    std::string draw_error;
    // Comes before the quit test, so a bad queued draw in the last frame still fails the command.
    if (m_engine.random().take_error(&draw_error)) throw Failure{draw_error};
    if (!go_on || m_engine.quit_requested()) m_quit = true;
    return !m_quit;
}

bool ScriptRunner::run_frames(std::int64_t n) {
    // Zero or a negative count runs no frame and returns true, without loading the first scene
    // either.
    for (std::int64_t i = 0; i < n; ++i)
        if (!step()) return false;
    return true;
}

bool ScriptRunner::run_for(double seconds) {
    ensure_started();
    // Taken after ensure_started(), so time that passes on the clock during the start is not
    // counted as part of the wait.
    double end = m_engine.clock().real_time() + seconds;
    // Sums of 1/60 are not exact and can end a hair below `end`. With frames of 1/60 second, 0.5
    // seconds should take 30 frames; without the epsilon, rounding could add a 31st.
    while (m_engine.clock().real_time() < end - Clock::kEpsilon)
        if (!step()) return false;
    return true;
}

// [SECTION] commands

// What the command's entry does (commands.cpp).
void ScriptRunner::execute(const Command& c) {
    // The parser must have set `def`. What the entry throws passes through here to run_one.
    c.def->run(*this, c);
    // An operation may have drawn a queued value that did not fit.
    std::string draw_error;
    if (m_engine.random().take_error(&draw_error)) throw Failure{draw_error};
}

// [SECTION] objects and members

namespace {

// One part of an object reference between slashes: a name to match, then child indexes to follow
// from the object that matched.
struct Segment {
    std::string name;
    std::vector<std::size_t> children;  // A#2#0: child 2 of A, then its child 0
};

// "Menu/List#2#0" becomes {Menu, no indexes} and {List, 2, 0}. The result holds at least one
// segment, even for an empty reference, and search_object relies on that when it reads path[0].
std::vector<Segment> split_reference(const std::string& ref) {
    std::vector<Segment> out;
    std::size_t start = 0;
    // The `<=` lets an empty reference or a trailing slash yield a last segment with an empty
    // name: "A/" gives "A" and "".
    while (start <= ref.size()) {
        std::size_t slash = ref.find('/', start);
        if (slash == std::string::npos) slash = ref.size();
        std::string part = ref.substr(start, slash - start);
        Segment seg;
        std::size_t hash = part.find('#');
        seg.name = part.substr(0, hash);
        // Indexes need a name before them, so "#1" is taken as a plain name.
        bool indexes_ok = hash != std::string::npos && hash > 0;
        while (indexes_ok && hash != std::string::npos) {
            std::size_t next = part.find('#', hash + 1);
            std::string digits = part.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
            // At most nine digits are read as an index: 999999999 fits in 32 bits, so std::stoul
            // below cannot go out of range.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
                indexes_ok = false;
                break;
            }
            seg.children.push_back(std::stoul(digits));
            hash = next;
        }
        // One bad index makes the whole part a name: "A#1#x" has already collected child 1 when
        // "x" fails, so the list is cleared as well. Parts without a '#' also come through here.
        if (!indexes_ok) {  // a name that merely contains '#'
            seg.name = part;
            seg.children.clear();
        }
        out.push_back(std::move(seg));
        start = slash + 1;
    }
    return out;
}

// Without indexes this is the object itself. Null in, or null from a step on the way, gives null
// out.
GameObject* follow(GameObject* o, const std::vector<std::size_t>& children) {
    for (std::size_t i : children) {
        if (!o) return nullptr;
        o = o->child(i);
    }
    return o;
}

// For messages: the names joined with ", ", or "none", so that the sentence around them still
// reads well when the list is empty.
std::string component_names(const GameObject& o) {
    std::string names;
    for (const auto& c : o.components()) names += (names.empty() ? "" : ", ") + c->type_name();
    return names.empty() ? "none" : names;
}

std::string member_names(const Inspector& in, bool ops) {
    std::string names;
    if (ops)
        for (const auto& o : in.ops()) names += (names.empty() ? "" : ", ") + o.name;
    else
        for (const auto& f : in.fields()) names += (names.empty() ? "" : ", ") + f.name;
    return names.empty() ? "none" : names;
}

}  // namespace

// `what` completes the messages ("is not active, so it cannot be ..."), so it has to be a
// participle. Inactivity is tested first because it is the plainer reason for an object that is
// not drawn.
Vec2 ScriptRunner::drawn_point_of(const std::string& name, const char* what) {
    GameObject* o = find_object(name, true);
    if (!o->active_in_scene()) throw Failure{describe(Value(name)) + " is not active, so it cannot be " + what};
    Vec2 point;
    if (!m_engine.screen_point_of(*o, &point))
        throw Failure{describe(Value(name)) + " is not drawn where it can be " + what};
    return point;
}

GameObject* ScriptRunner::find_object(const std::string& name, bool must_exist) {
    // Loading the first scene changes what names find, so it has to happen before the version is
    // read.
    ensure_started();
    // What a name finds changes only with the structure (names, parents, order, active flags,
    // objects made or removed, scenes swapped): kept until then, so an `until` that looks at an
    // object in every frame does not walk the scene in every frame.
    const std::uint64_t version = m_engine.structure_version();
    // The cached pointers are only good for the structure they were found in, so a new version
    // drops all of them at once.
    if (version != m_found_version) {
        m_found.clear();
        m_found_version = version;
    }
    // Misses are cached too, as null. `must_exist` is no part of the key, so it is applied both
    // here and after a fresh search: the same cached null can answer `exists` with false and make
    // another command fail.
    if (auto it = m_found.find(name); it != m_found.end()) {
        if (!it->second && must_exist) throw Failure{"no object " + describe(Value(name)) + " in the loaded scenes"};
        return it->second;
    }
    GameObject* found = search_object(name);
    m_found.emplace(name, found);
    if (!found && must_exist) throw Failure{"no object " + describe(Value(name)) + " in the loaded scenes"};
    return found;
}

// The first segment may match any object the visit reaches; each later one matches direct children
// of what was found so far. The active scene is searched before the persistent one, and that order
// decides between equal matches.
GameObject* ScriptRunner::search_object(const std::string& name) {
    std::vector<Segment> path = split_reference(name);
    std::vector<GameObject*> matches;
    auto search = [&](Scene& scene) {
        scene.visit_all([&](GameObject& o) {
            if (o.name() != path[0].name) return;
            // Siblings can share a name, so all candidates are carried along. For "Menu/Row#1"
            // that is each child named Row of this Menu, replaced by its own child 1; the index
            // counts the children of Row, not the Rows.
            std::vector<GameObject*> at{follow(&o, path[0].children)};
            for (std::size_t s = 1; s < path.size(); ++s) {
                std::vector<GameObject*> next;
                for (GameObject* p : at) {
                    // An index that led to no object leaves a null among the candidates.
                    if (!p) continue;
                    for (std::size_t i = 0; i < p->child_count(); ++i)
                        if (p->child(i)->name() == path[s].name) next.push_back(follow(p->child(i), path[s].children));
                }
                at = std::move(next);
            }
            for (GameObject* m : at)
                if (m) matches.push_back(m);
        });
    };
    if (Scene* active = m_engine.scenes().active()) search(*active);
    search(m_engine.scenes().persistent());
    // An object active in its scene wins over an inactive one found earlier; with none active, the
    // first match is returned, so inactive objects can still be named.
    for (GameObject* m : matches)
        if (m->active_in_scene()) return m;
    return matches.empty() ? nullptr : matches.front();
}

// Fills `in` with the members to choose from and `where` with their owner's name for messages, or
// throws. It does not promise that the member exists: the callers look it up and word their own
// failure.
void ScriptRunner::resolve(const script::MemberRef& r, bool want_op, Inspector* in, std::string* where) {
    if (!r.object.empty()) {
        GameObject* o = find_object(r.object, true);
        Behaviour* b = o->component(r.component);
        if (!b)
            throw Failure{describe(Value(r.object)) + " has no component " + r.component + " (it has " +
                          component_names(*o) + ")"};
        b->inspect(*in);
        *where = r.object + "." + r.component;
        return;
    }
    // Component.member: a class-wide member first (no scene needed), else the first active carrier.
    ClassRegistry& classes = m_engine.classes();
    if (classes.knows(r.component)) {
        // A separate Inspector, so that `in` receives nothing class-wide when the search goes on
        // to the carriers.
        Inspector class_wide;
        classes.inspect(r.component, class_wide);
        // The member must be of the wanted kind: a class-wide field does not satisfy a call, which
        // then looks for an object carrying the component.
        if (want_op ? class_wide.find_op(r.member) != nullptr : class_wide.find_field(r.member) != nullptr) {
            *in = std::move(class_wide);
            *where = r.component;
            return;
        }
    }
    ensure_started();
    Behaviour* carrier = nullptr;
    m_engine.scenes().visit_active([&](GameObject& o) {
        // The visit goes on after a match; the test on `carrier` keeps the first one.
        if (!carrier) carrier = o.component(r.component);
    });
    if (!carrier) {
        std::string message = "no active object carries a " + r.component;
        if (classes.knows(r.component)) message = "the class-wide members of " + r.component + " have no " + r.member + ", and " + message;
        throw Failure{message};
    }
    carrier->inspect(*in);
    *where = carrier->object().name() + "." + r.component;
}

Value ScriptRunner::read_member(const script::MemberRef& r) {
    Inspector in;
    std::string where;
    resolve(r, false, &in, &where);
    if (const Inspector::Field* f = in.find_field(r.member)) return f->get();
    // The name exists but is of the other kind, so the message points to the right command instead
    // of listing the fields.
    if (in.find_op(r.member)) throw Failure{where + "." + r.member + " is an operation, not a field: use call"};
    throw Failure{where + " has no field " + r.member + " (its fields are " + member_names(in, false) + ")"};
}

void ScriptRunner::write_member(const script::MemberRef& r, const Value& v) {
    Inspector in;
    std::string where;
    resolve(r, false, &in, &where);
    const Inspector::Field* f = in.find_field(r.member);
    if (!f) {
        if (in.find_op(r.member)) throw Failure{where + "." + r.member + " is an operation, not a field: use call"};
        throw Failure{where + " has no field " + r.member + " (its fields are " + member_names(in, false) + ")"};
    }
    // set() returns false for a value the field does not take; the message shows the present value
    // as a hint to what would fit.
    if (!f->set(v))
        throw Failure{"cannot set " + where + "." + r.member + " (now " + describe(f->get()) + ") to " + describe(v)};
}

void ScriptRunner::call_member(const script::MemberRef& r, const std::optional<Value>& arg) {
    Inspector in;
    std::string where;
    resolve(r, true, &in, &where);
    const Inspector::Operation* op = in.find_op(r.member);
    std::string name = where + "." + r.member;
    if (!op) {
        if (in.find_field(r.member)) throw Failure{name + " is a field, not an operation: use set"};
        throw Failure{where + " has no operation " + r.member + " (its operations are " + member_names(in, true) + ")"};
    }
    // A missing argument and a surplus one both fail before the operation runs, so a wrong call
    // changes nothing.
    if (op->takes_argument && !arg) throw Failure{name + " takes an argument"};
    if (!op->takes_argument && arg) throw Failure{name + " takes no argument, found " + describe(*arg)};
    op->call(arg ? *arg : Value{});
}

// The first component, in the object's order, that has the operation gets the call, and the ones
// after it are not asked. `what` completes "is not ..." in the message for an object where none
// has it.
void ScriptRunner::call_object_op(const std::string& object, const char* op_name, const Value& arg, const char* what) {
    GameObject* o = find_object(object, true);
    for (const auto& c : o->components()) {
        Inspector in;
        c->inspect(in);
        if (const Inspector::Operation* op = in.find_op(op_name)) {
            op->call(arg);
            return;
        }
    }
    throw Failure{describe(Value(object)) + " is not " + what + " (its components are " + component_names(*o) + ")"};
}

// [SECTION] expressions and conditions

Value ScriptRunner::evaluate(const Expr& e) {
    using K = Expr::Kind;
    switch (e.kind) {
        case K::Literal: return e.literal;
        case K::Setting:
        case K::HasSetting: {
            if (!m_engine.has_store()) throw Failure{"this run has no settings store"};
            const SettingsStore& store = m_engine.store();
            if (e.kind == K::HasSetting) return store.has(e.name);
            // The setting's type was settled when the line was parsed. The casts decide which kind
            // of Value comes out, and with it how the value compares; a type other than Int or
            // Float is read as a string.
            if (e.setting_type == script::SettingType::Int) return static_cast<int>(store.get_int(e.name));
            if (e.setting_type == script::SettingType::Float) return static_cast<double>(store.get_float(e.name));
            return store.get_string(e.name);
        }
        // A missing object is a failure here and not false; only `exists` below answers for an
        // object that is not there.
        case K::Active: return find_object(e.name, true)->active_in_scene();
        case K::Exists: return find_object(e.name, false) != nullptr;
        case K::Text: {
            GameObject* o = find_object(e.name, true);
            Behaviour* text = o->component("Text");
            if (!text) throw Failure{describe(Value(e.name)) + " shows no text (its components are " + component_names(*o) + ")"};
            Inspector in;
            text->inspect(in);
            const Inspector::Field* f = in.find_field("text");
            if (!f) throw Failure{describe(Value(e.name)) + ": its Text has no text field"};
            return f->get();
        }
        case K::Field: return read_member(e.ref);
        // Started first, so that a script whose first line asks for the scene sees the first scene
        // and not the state before it.
        case K::Scene: ensure_started(); return m_engine.scenes().active_name();
        case K::TimeScale: return m_engine.clock().time_scale();
        case K::Focus: {
            ensure_started();
            // Gives an empty text when the focus is not showing, when nothing has it, or when the
            // object that has it is inactive.
            GameObject* o = m_engine.focus().visible() ? m_engine.focus().focused() : nullptr;
            return std::string(o && o->active_in_scene() ? o->name() : "");
        }
        case K::Toast: return m_engine.toasts().last();
        case K::Logged: return Log::instance().contains(e.name);
    }
    return {};
}

// False means the condition was judged and does not hold, with the reason in `why_not`; a
// condition that cannot be judged throws instead. `why_not` is left untouched when the result is
// true.
bool ScriptRunner::holds(const script::Condition& c, std::string* why_not) {
    Value left = evaluate(c.left);
    if (c.op == CompareOp::None) {
        auto b = std::get_if<bool>(&left);
        // A condition without an operator must be a real bool: a number such as 1 is not taken as
        // true.
        if (!b) throw Failure{c.left.source + " is " + describe(left) + ", not true or false"};
        if (!*b) *why_not = c.left.source + " is false";
        return *b;
    }
    Value right = evaluate(c.right);
    bool result = false;
    if (c.op == CompareOp::Match) {
        // A pattern that came with the condition is reused; otherwise the right side's present
        // value is compiled anew at each evaluation, so it may change between frames.
        std::shared_ptr<const re2::RE2> pattern = c.pattern;
        if (!pattern) {
            std::string error;
            pattern = script::compile_pattern(script::plain_text(right), &error);
            if (!pattern) throw Failure{"not a regular expression: " + describe(right) + " (" + error + ")"};
        }
        result = script::whole_match(script::plain_text(left), *pattern);
    } else {
        std::string error;
        // The return value says whether the two values can be compared at all; the outcome itself
        // goes to `result`.
        if (!script::compare(left, c.op, right, &result, &error)) throw Failure{error};
    }
    if (!result) {
        // Literals are left out because the reported source line already shows them: for a field
        // compared with 3, only the field's present value is told. With a literal on both sides
        // the general text is used.
        std::string parts;
        if (c.left.kind != Expr::Kind::Literal) parts = c.left.source + " is " + describe(left);
        if (c.right.kind != Expr::Kind::Literal)
            parts += (parts.empty() ? "" : ", ") + c.right.source + " is " + describe(right);
        *why_not = parts.empty() ? "it does not hold" : parts;
    }
    return result;
}

}  // namespace engine
