// [SECTION] the commands
// [SECTION] finding a command
#include "engine/script/commands.hpp"

#include <cctype>
#include <cstring>

#include "engine/runtime/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/replace_file.hpp"
#include "engine/script/runner.hpp"
#include "engine/store/settings_store.hpp"

namespace engine::script {

namespace {
// A scripted drag moves over this many frames between its press and its release.
constexpr int kDragFrames = 8;
}  // namespace

// The entries are written inside a member of the runner's friend, so that what they do may use the
// runner's own steps (a frame, the first scene's start, a failed line).
struct Language {
    using Failure = ScriptRunner::Failure;
    using In = LineReader;
    using R = ScriptRunner;

    // The built-in commands. Each entry pairs a reader, which checks the words and fills a
    // Command, with an action, which later gets that filled Command and relies on those checks.
    static const std::vector<CommandDef>& commands();
    // The shared entry for commands that the host brings along, kept out of the table above.
    static const CommandDef& extra();

    // For commands with exactly one word, which is kept as the name. The form is what the user
    // should have written, for the error about a wrong count.
    static bool word(LineReader& in, Command* c, const char* form) {
        if (!in.count(1, form)) return false;
        c->name = in[0].text;
        return true;
    }
    // Reads a duration and refuses negative ones. The text in after is put into the message, so
    // that until can say which number it means.
    static bool within(LineReader& in, const Token& t, double* seconds, const char* what, const char* after) {
        if (!in.number(t, seconds, what)) return false;
        // The value has already been written by then, so after a false result *seconds must not be
        // used.
        if (*seconds < 0)
            return in.fail(std::string("expected seconds of 0 or more") + after + ", found " + in.shown(t));
        return true;
    }
    static bool flag(LineReader& in, Command* c, const char* form, const char* yes, const char* no) {
        if (!in.count(1, form)) return false;
        // An exact comparison: other spellings or capitals are errors and do not count as no.
        if (in[0].text != yes && in[0].text != no)
            return in.fail(std::string("expected ") + yes + " or " + no + ", found " + in.shown(in[0]));
        c->flag = in[0].text == yes;
        return true;
    }
    static bool condition(LineReader& in, const std::vector<Token>& words, Command* c) {
        // Parsed into a local first, so a failed reading leaves the command's condition untouched.
        Condition parsed;
        if (!in.condition(words, &parsed)) return false;
        // Shared and const: copies of a Command refer to one parsed condition, which none of them
        // can alter.
        c->condition = std::make_shared<const Condition>(std::move(parsed));
        return true;
    }
    // Used by both setting and unset, which differ in the number of words they allow.
    static bool setting_key(LineReader& in, Command* c, std::size_t words, const char* form) {
        if (!in.count(words, form)) return false;
        c->name = in[0].text;
        // The type is looked up while the line is read, so a wrong key is reported then and not in
        // the middle of a run. Without a lookup function each key counts as unknown.
        auto type = in.type_of() ? in.type_of()(c->name) : std::nullopt;
        if (!type) return in.fail("unknown settings key \"" + c->name + "\"");
        c->setting_type = *type;
        return true;
    }

    // Failure is thrown before the store is touched, so a run without one gets a failed line with
    // a clear message.
    static SettingsStore& store(ScriptRunner& r) {
        if (!r.m_engine.has_store()) throw Failure{"this run has no settings store"};
        return r.m_engine.store();
    }
    // Input that a person gives: pushed, then one frame runs.
    template <class Push>
    static void give(ScriptRunner& r, Push push) {
        // The scene must be running before the input is pushed, or there would be nothing for it
        // to act on.
        r.ensure_started();
        push(r.m_engine.input());
        // The frame lets the scene take the input in, so that the next line of the script already
        // sees its effect.
        r.step();
    }
    // Tests, then checks the time, then runs a frame. A condition that already holds thus costs no
    // frame, and a limit of 0 seconds still gets one test.
    static void wait_until(ScriptRunner& r, const Command& c) {
        r.ensure_started();
        // Counts from here on the engine's own clock, which the frames below move on, so a script
        // does not depend on how fast the machine runs it.
        double start = r.m_engine.clock().real_time();
        for (;;) {
            // Made new in each round, so the message at the end gives the reason of the last test
            // and not of an earlier one.
            std::string why_not;
            try {
                if (r.holds(*c.condition, &why_not)) return;
            } catch (const Failure& f) {
                why_not = f.message;  // an object that is not there yet: keep waiting
            }
            // The small allowance keeps rounding in the summed frame times from costing one frame
            // too many. As this comes after the test, the condition has had its chance at the
            // deadline too.
            if (r.m_engine.clock().real_time() - start >= c.seconds - Clock::kEpsilon)
                throw Failure{"not within " + plain_text(Value(c.seconds)) + " s: " + why_not};
            // When step() returns false there are no more frames to wait for, and the wait ends
            // without reporting a failure.
            if (!r.step()) return;
        }
    }
    // A press where the object is drawn, a steady move, a release: the way a finger drags.
    static void drag_finger(ScriptRunner& r, const Command& c) {
        Vec2 from = r.drawn_point_of(c.name, "dragged");
        r.ensure_started();
        Input& input = r.m_engine.input();
        // The press gets a frame to itself, so that the object sees it before the first move.
        input.push_press(from);
        if (!r.step()) return;
        bool open = true;
        for (int i = 1; i <= kDragFrames && open; ++i) {
            // Equal parts of the way: a drag of 80 along x moves to 10, 20 and so on up to 80. The
            // last part is exactly 1, so the finger is already at the end point when it lifts.
            float t = static_cast<float>(i) / kDragFrames;
            input.push_move({from.x + c.point.x * t, from.y + c.point.y * t});
            open = r.step();
        }
        // Remembered as the pointer's place, so a later hold presses where the drag ended.
        r.m_pointer = {from.x + c.point.x, from.y + c.point.y};
        // The release is pushed even if the moves were cut short, but gets a frame only if the run
        // goes on. An undisturbed drag takes 10 frames: one for the press, 8 for the moves, one
        // for the release.
        input.push_release(r.m_pointer);
        if (open) r.step();
    }
    static void take_screenshot(ScriptRunner& r, const Command& c) {
        r.ensure_started();
        // The host's function is optional, so it is tested before it is called.
        if (!r.m_host.screenshot) throw Failure{"this run cannot take screenshots"};
        // An empty string means that the file may be written. The question comes before the call
        // to the host, so a refused file is left as it is.
        if (std::string refusal = refusal_to_replace(c.name); !refusal.empty())
            throw Failure{"the screenshot is not taken: " + refusal};
        if (!r.m_host.screenshot(c.name)) throw Failure{"cannot write the screenshot " + describe(Value(c.name))};
    }

    // [SECTION] the commands, one function each: its name, the reading of its words, its action

    static CommandDef load() {
        return {"load", [](In& in, Command* c) { return word(in, c, "load SCENE"); },
                [](R& r, const Command& c) {
                    // Scene names are checked when the command runs, since the reader has no
                    // engine to ask.
                    if (!r.m_engine.scenes().has_scene(c.name))
                        throw Failure{"no scene named " + describe(Value(c.name))};
                    // Before the start the name is only noted as the first scene, so no other
                    // scene has to be started just to be replaced. With several such lines the
                    // last one counts.
                    if (!r.m_started) {
                        r.m_first_scene = c.name;
                    } else {
                        r.m_engine.scenes().load(c.name);
                        // One frame follows the load, before the next line of the script runs.
                        r.step();
                    }
                }};
    }

    static CommandDef frames() {
        return {"frames",
                [](In& in, Command* c) {
                    if (!in.count(1, "frames N")) return false;
                    // A negative number reads as a whole one, so it needs its own test; 0 is
                    // allowed.
                    if (!in.whole(in[0], &c->count) || c->count < 0)
                        return in.fail("expected a whole number of frames, found " + in.shown(in[0]));
                    return true;
                },
                [](R& r, const Command& c) { r.run_frames(c.count); }};
    }

    static CommandDef wait() {
        return {"wait",
                [](In& in, Command* c) {
                    // The count is tested first, and && stops there, so in[0] is not touched on a
                    // line without words.
                    return in.count(1, "wait SECONDS") && within(in, in[0], &c->seconds, "seconds", "");
                },
                [](R& r, const Command& c) { r.run_for(c.seconds); }};
    }

    static CommandDef until() {
        return {
            "until",
            [](In& in, Command* c) {
                // Set before the words are looked at; a within at the end overwrites it.
                c->seconds = kDefaultUntilSeconds;
                std::vector<Token> words = in.args();
                // Only an unquoted within as the last word but one is the time limit, so a
                // condition may still compare with the text "within" in quotes.
                if (words.size() >= 2 && !words[words.size() - 2].quoted && words[words.size() - 2].text == "within") {
                    if (!within(in, words.back(), &c->seconds, "seconds after within", " after within")) return false;
                    // Cuts off the word within and its number, so that the rest is read just as
                    // expect reads its condition. A line ending in "within 3" waits for up to 3
                    // seconds.
                    words.resize(words.size() - 2);
                }
                return condition(in, words, c);
            },
            wait_until};
    }

    static CommandDef tap() {
        return {"tap", [](In& in, Command* c) { return word(in, c, "tap OBJECT"); },
                [](R& r, const Command& c) {
                    Vec2 point = r.drawn_point_of(c.name, "tapped");
                    // The point is stored in m_pointer and pushed in one expression, so a later
                    // hold presses at the place of this tap.
                    give(r, [&](Input& input) { input.push_tap(r.m_pointer = point); });
                }};
    }

    static CommandDef tapat() {
        return {"tapat",
                [](In& in, Command* c) {
                    // Left without a value on purpose of the chain below: || stops at the first
                    // failed reading, so both are set whenever the code gets past it.
                    double x, y;
                    if (!in.count(2, "tapat X Y") || !in.number(in[0], &x, "a screen x") ||
                        !in.number(in[1], &y, "a screen y"))
                        return false;
                    // A place on the screen, taken as it stands, without an object being looked
                    // up.
                    c->point = {static_cast<float>(x), static_cast<float>(y)};
                    return true;
                },
                [](R& r, const Command& c) { give(r, [&](Input& input) { input.push_tap(r.m_pointer = c.point); }); }};
    }

    static CommandDef drag() {
        return {"drag",
                [](In& in, Command* c) {
                    // Set by the readings below; a failure among them returns before either is
                    // used.
                    double dx, dy;
                    if (!in.count(3, "drag OBJECT DX DY") || !in.number(in[1], &dx, "a move along x") ||
                        !in.number(in[2], &dy, "a move along y"))
                        return false;
                    c->name = in[0].text;
                    // For a drag this field holds the distance to move, not a place; drag_finger
                    // adds it to the point where it pressed.
                    c->point = {static_cast<float>(dx), static_cast<float>(dy)};
                    return true;
                },
                drag_finger};
    }

    static CommandDef key() {
        return {"key",
                [](In& in, Command* c) {
                    if (!word(in, c, "key NAME")) return false;
                    // The name is looked up here so that the action can dereference key_named()
                    // without a test. Key names are bare words, so a quoted one is refused even if
                    // its text fits.
                    if (in[0].quoted || !key_named(c->name))
                        return in.fail(std::string("expected a key (") + key_names() + "), found " + in.shown(in[0]));
                    return true;
                },
                [](R& r, const Command& c) { give(r, [&](Input& input) { input.push_key(*key_named(c.name)); }); }};
    }

    static CommandDef pad() {
        return {
            "pad",
            [](In& in, Command* c) {
                if (!word(in, c, "pad BUTTON")) return false;
                // As with keys, this check is what lets the action dereference the looked-up
                // button.
                if (in[0].quoted || !pad_button_named(c->name))
                    return in.fail(std::string("expected a gamepad button (") + pad_button_names() + "), found " +
                                   in.shown(in[0]));
                return true;
            },
            [](R& r, const Command& c) { give(r, [&](Input& input) { input.push_pad(*pad_button_named(c.name)); }); }};
    }

    static CommandDef hold() {
        return {"hold", [](In& in, Command* c) { return flag(in, c, "hold on or hold off", "on", "off"); },
                [](R& r, const Command& c) {
                    // Pushes the press or release without running a frame, so the finger stays
                    // down through the commands between hold on and hold off. It uses the
                    // pointer's last place, which tap, tapat and drag set.
                    if (c.flag)
                        r.m_engine.input().push_press(r.m_pointer);
                    else
                        r.m_engine.input().push_release(r.m_pointer);
                }};
    }

    static CommandDef type() {
        return {"type",
                [](In& in, Command* c) {
                    if (!in.count(2, "type OBJECT \"TEXT\"")) return false;
                    c->name = in[0].text;
                    // The word is taken as text without being interpreted, so typing 42 enters the
                    // characters and not a number.
                    c->argument = Value(in[1].text);
                    return true;
                },
                [](R& r, const Command& c) { r.call_object_op(c.name, "type", *c.argument, "an input field"); }};
    }

    static CommandDef slide() {
        return {"slide",
                [](In& in, Command* c) {
                    double v;
                    if (!in.count(2, "slide OBJECT VALUE") || !in.number(in[1], &v, "a slider value")) return false;
                    c->name = in[0].text;
                    // Stored as a double even when the script has a whole number.
                    c->argument = Value(v);
                    return true;
                },
                [](R& r, const Command& c) { r.call_object_op(c.name, "slide", *c.argument, "a slider"); }};
    }

    static CommandDef call() {
        return {"call",
                [](In& in, Command* c) {
                    // Counted by hand because the argument is optional, which in.count() with its
                    // single number does not cover.
                    if (in.size() == 0 || in.size() > 2)
                        return in.fail("expected call OBJECT.Component.Operation [ARG]");
                    if (!in.ref(in[0], &c->ref)) return false;
                    // Without a second word the argument stays empty and goes to call_member that
                    // way, so a call without an argument differs from one with an empty text.
                    if (in.size() == 2) c->argument = In::value(in[1]);
                    return true;
                },
                [](R& r, const Command& c) { r.call_member(c.ref, c.argument); }};
    }

    static CommandDef set() {
        return {"set",
                [](In& in, Command* c) {
                    // The value is required here, unlike in call, which is why the action may
                    // dereference the argument unchecked.
                    if (!in.count(2, "set OBJECT.Component.field VALUE") || !in.ref(in[0], &c->ref)) return false;
                    c->argument = In::value(in[1]);
                    return true;
                },
                [](R& r, const Command& c) { r.write_member(c.ref, *c.argument); }};
    }

    static CommandDef setting() {
        return {"setting",
                [](In& in, Command* c) {
                    // Fills in the name and the type, which the checks below depend on.
                    if (!setting_key(in, c, 2, "setting KEY VALUE")) return false;
                    Value v = In::value(in[1]);
                    // A text setting takes the word as written, so 5 is stored as the text 5. This
                    // replaces whatever In::value made of it.
                    if (c->setting_type == SettingType::String) {
                        v = in[1].text;
                    } else if (c->setting_type == SettingType::Int && !std::holds_alternative<int>(v)) {
                        // No rounding: a value that was not read as an int is refused for a
                        // whole-number key.
                        return in.fail("\"" + c->name + "\" holds a whole number, found " + in.shown(in[1]));
                    } else if (c->setting_type == SettingType::Float && !std::holds_alternative<int>(v) &&
                               !std::holds_alternative<double>(v)) {
                        // A number key accepts whole numbers as well as fractions; the action
                        // turns both into a float.
                        return in.fail("\"" + c->name + "\" holds a number, found " + in.shown(in[1]));
                    }
                    c->argument = v;
                    return true;
                },
                [](R& r, const Command& c) {
                    // Fetched first, so a run without a store fails before anything is converted.
                    SettingsStore& s = store(r);
                    // The same type that the reader checked against picks the setter, so the
                    // conversions here meet a value of the right kind.
                    if (c.setting_type == SettingType::Int)
                        s.set_int(c.name, as_int(*c.argument));
                    else if (c.setting_type == SettingType::Float)
                        s.set_float(c.name, static_cast<float>(as_double(*c.argument)));
                    else
                        s.set_string(c.name, as_string(*c.argument));
                }};
    }

    static CommandDef unset() {
        // Checks the key against the known settings as setting does, so a misspelt key is an error
        // and not a removal without effect.
        return {"unset", [](In& in, Command* c) { return setting_key(in, c, 1, "unset KEY"); },
                [](R& r, const Command& c) { store(r).remove(c.name); }};
    }

    static CommandDef online() {
        return {"online", [](In& in, Command* c) { return flag(in, c, "online yes or online no", "yes", "no"); },
                [](R& r, const Command& c) {
                    // Changing the network state is the host's business, and a host may leave this
                    // function out.
                    if (!r.m_host.set_online) throw Failure{"this run cannot change the network state"};
                    r.m_host.set_online(c.flag);
                }};
    }

    static CommandDef clock() {
        return {"clock",
                [](In& in, Command* c) {
                    if (!in.count(1, "clock YYYY-MM-DDTHH:MM:SS")) return false;
                    // The time is parsed while reading, so a malformed one is reported before the
                    // command runs.
                    if (!in.clock(in[0], &c->time))
                        return in.fail("expected a local time YYYY-MM-DDTHH:MM:SS, found " + in.shown(in[0]));
                    return true;
                },
                [](R& r, const Command& c) {
                    // Tested when the command runs, as only the runner knows its host.
                    if (!r.m_host.set_clock) throw Failure{"this run cannot set the clock"};
                    r.m_host.set_clock(c.time);
                }};
    }

    // random int N... (flag) or random float X...
    static CommandDef random() {
        return {"random",
                [](In& in, Command* c) {
                    // The empty line is tested first, so in[0] exists when it is compared.
                    if (in.size() == 0 || (in[0].text != "int" && in[0].text != "float"))
                        return in.fail("expected random int N... or random float X...");
                    // The flag is remembered for the action, which picks the queue by it.
                    c->flag = in[0].text == "int";
                    if (in.size() < 2) return in.fail("expected at least one value after random " + in[0].text);
                    // Starts at 1, past the word int or float. Each value is checked alone, so the
                    // message names the one that is wrong.
                    for (std::size_t i = 1; i < in.size(); ++i) {
                        Value v;
                        if (!in.number_value(in[i], &v) || (c->flag && !std::holds_alternative<int>(v)))
                            return in.fail(std::string("expected ") + (c->flag ? "a whole number" : "a number") +
                                           ", found " + in.shown(in[i]));
                        // One list of doubles serves both kinds; an int of the usual 32 bits goes
                        // into a double and back without loss.
                        c->values.push_back(as_double(v));
                    }
                    return true;
                },
                [](R& r, const Command& c) {
                    // Queued in the order written. Nothing is drawn here.
                    for (double v : c.values)
                        if (c.flag)
                            r.m_engine.random().queue_int(static_cast<int>(v));
                        else
                            r.m_engine.random().queue_float(static_cast<float>(v));
                }};
    }

    static CommandDef seed() {
        return {"seed",
                [](In& in, Command* c) {
                    if (!in.count(1, "seed N")) return false;
                    // A seed of 0 is allowed.
                    if (!in.whole(in[0], &c->seed))
                        return in.fail("expected a whole number of 0 or more, found " + in.shown(in[0]));
                    return true;
                },
                [](R& r, const Command& c) { r.m_engine.random().seed(c.seed); }};
    }

    static CommandDef expect() {
        return {"expect", [](In& in, Command* c) { return condition(in, in.args(), c); },
                [](R& r, const Command& c) {
                    std::string why_not;
                    // An unmet condition goes to fail_line and is not thrown from here. A Failure
                    // thrown by holds() is not caught, whereas until takes it as a reason to keep
                    // waiting.
                    if (r.holds(*c.condition, &why_not))
                        ++r.m_result.passed;
                    else
                        r.fail_line(c, why_not);
                }};
    }

    static CommandDef print() {
        return {"print",
                [](In& in, Command* c) {
                    // There is no upper limit on the words, since an expression may be made of
                    // several.
                    if (in.size() == 0) return in.fail("expected an expression after print");
                    Expr parsed;
                    if (!in.expression(&parsed)) return false;
                    // Shared and const like a condition, so copying the Command does not copy the
                    // expression.
                    c->expr = std::make_shared<const Expr>(std::move(parsed));
                    return true;
                },
                [](R& r, const Command& c) {
                    Value v = r.evaluate(*c.expr);
                    // Prints the file and line, then the expression as written and its value, so
                    // that output from several print lines can be told apart.
                    r.m_out << r.m_file << ":" << c.line << ": " << c.expr->source << " = " << describe(v) << "\n";
                }};
    }

    static CommandDef screenshot() {
        return {"screenshot",
                [](In& in, Command* c) {
                    if (!word(in, c, "screenshot FILE.png")) return false;
                    // A name shorter than four characters gives an empty ending, which the test
                    // below refuses; substr is not asked to start before the text.
                    std::string ext = c->name.size() >= 4 ? c->name.substr(c->name.size() - 4) : "";
                    // Changes only the copied ending, so shot.PNG is accepted and keeps its
                    // capitals as a file name. The cast matters because tolower is undefined for
                    // negative values other than EOF.
                    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                    // The second test refuses a bare .png, which is an ending without a name.
                    if (ext != ".png" || c->name.size() == 4)
                        return in.fail("expected a file name ending in .png, found " + in.shown(in[0]));
                    return true;
                },
                take_screenshot};
    }
};

// The table is built on the first call and stays unchanged, so pointers to its entries remain
// valid until the program ends. A new command needs both its function and an entry here.
const std::vector<CommandDef>& Language::commands() {
    // In the order the message of an unknown command lists them.
    static const std::vector<CommandDef> table = {
        load(),   frames(), wait(),   until(), tap(),    tapat(), drag(),       key(),
        pad(),    hold(),   type(),   slide(), call(),   set(),   setting(),    unset(),
        online(), clock(),  random(), seed(),  expect(), print(), screenshot(),
    };
    return table;
}

const CommandDef& Language::extra() {
    // The name is empty and the reader null, so the caller must fill c.name and c.words itself and
    // must not call the reader.
    static const CommandDef entry{"", nullptr, [](ScriptRunner& r, const Command& c) {
                                      r.ensure_started();
                                      // at() throws std::out_of_range for an unknown name, which
                                      // is not a Failure, so the name has to be matched against
                                      // the host's commands beforehand.
                                      const std::string failure = r.m_host.commands.at(c.name).run(c.words);
                                      // The host's command answers with an empty string for
                                      // success and with the message otherwise.
                                      if (!failure.empty()) throw Failure{failure};
                                  }};
    return entry;
}

// [SECTION] finding a command

const CommandDef* find_command(std::string_view name) {
    // A plain search of a short table, by exact name.
    for (const CommandDef& def : Language::commands())
        if (name == def.name) return &def;
    // Null tells the caller that this is no built-in command; the host's own commands are not
    // looked for here.
    return nullptr;
}

// Kept apart from find_command, which does not return this entry.
const CommandDef& extra_command() { return Language::extra(); }

const std::string& command_names() {
    // Joined once on the first call and then reused.
    static const std::string names = [] {
        std::string s;
        // The separator goes before each name but the first, so the list begins "load, frames,
        // wait" and has no comma at its end.
        for (const CommandDef& def : Language::commands()) s += (s.empty() ? "" : ", ") + std::string(def.name);
        return s;
    }();
    return names;
}

}  // namespace engine::script
