#pragma once
// The script language: one command a line, parsed whole before anything runs.
//
//   # a comment, from a '#' that starts a word to the end of the line
//   load SCENE | frames N | wait SECONDS | until CONDITION [within SECONDS]
//   tap OBJECT | tapat X Y | drag OBJECT DX DY | key NAME | pad BUTTON | hold on|off
//   type OBJECT TEXT | slide OBJECT VALUE
//   call REF [ARG] | set REF VALUE            REF: OBJECT.Component.member or Component.member
//   setting KEY VALUE | unset KEY
//   online yes|no | clock YYYY-MM-DDTHH:MM:SS | random int N... | random float X... | seed N
//   expect CONDITION | print EXPR | screenshot FILE.png
//
// Each command is one entry of commands.cpp: its name, the reading of its words, its action.
//
// Words split on spaces and tabs. A double quote starts a text that runs to the next unescaped
// double quote (\" and \\ are the escapes; a backslash before any other character stays as it is,
// so regular expressions read naturally). Quoted and plain parts of one word join into one word,
// as in a shell: "Spin Button".Wheel.speed names the object "Spin Button".
//
// A condition is EXPR OP EXPR (== != < <= > >= and ~, a whole-text regular expression match) or a
// bare boolean EXPR. An expression is a literal (number, "text", true, false), settings.KEY,
// has settings.KEY, active OBJECT, exists OBJECT, text OBJECT, a REF to a field, scene, timescale,
// focus (the name of what the keyboard's focus shows on, "" while it shows nowhere), toast or
// logged TEXT.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"
#include "engine/platform/platform.hpp"

namespace re2 {
class RE2;
}

namespace engine::script {

enum class SettingType { Int, Float, String };
// The type a settings key is used with, or nothing for a key the program does not know.
using SettingTypeOf = std::function<std::optional<SettingType>(const std::string& key)>;

struct Token {
    std::string text;
    bool quoted = false;  // the whole word was one quoted text
};

// Splits a line into words. False, with a message, for a line that cannot be split (a text
// without its closing quote). `code` receives the line without its comment, trimmed.
bool tokenize(std::string_view line, std::vector<Token>* out, std::string* error, std::string* code = nullptr);

// OBJECT.Component.member, or Component.member when `object` is empty.
struct MemberRef {
    std::string object;
    std::string component;
    std::string member;
};
// Reads a reference from its end: the last two dot-separated parts are the component and the
// member, everything before them is the object (a name, a path A/B, or A#N for a child by index).
bool parse_member_ref(const std::string& text, MemberRef* out);

struct Expr {
    enum class Kind { Literal, Setting, HasSetting, Active, Exists, Text, Field, Scene, TimeScale, Focus, Toast, Logged };
    Kind kind = Kind::Literal;
    Value literal;
    std::string name;  // the key, object or logged text
    SettingType setting_type = SettingType::Int;
    MemberRef ref;
    std::string source;  // as written, for messages
};

enum class CompareOp { None, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Match };

struct Condition {
    Expr left;
    CompareOp op = CompareOp::None;
    Expr right;
    // Compiled once when the pattern of a ~ is a literal.
    std::shared_ptr<const re2::RE2> pattern;
    std::string source;
};

// A command the program running scripts adds to the language: its form for messages and how
// many words may follow its name.
struct ExtraCommand {
    std::string form;  // "host SEATS"
    std::size_t min_words = 0, max_words = 0;
};
using ExtraCommands = std::function<const ExtraCommand*(const std::string& name)>;

struct CommandDef;  // commands.hpp

struct Command {
    const CommandDef* def = nullptr;  // which command the line is: its name, reading and action
    int line = 0;
    std::string source;  // the line without its comment

    std::string name;  // scene, object, settings key, key, gamepad button or file
    MemberRef ref;
    std::optional<Value> argument;  // of call, set, slide, type and setting
    SettingType setting_type = SettingType::Int;
    std::int64_t count = 0;      // frames
    double seconds = 0;          // wait, until's within
    Vec2 point{};                // tapat; drag's move
    bool flag = false;           // hold on, online yes, random int
    std::uint64_t seed = 0;
    LocalTime time;              // clock
    std::vector<double> values;  // random
    // Only the commands that have them hold these (until and expect, print): most lines of a long
    // script are frames, waits and taps, and a command stays small.
    std::shared_ptr<const Condition> condition;  // until, expect
    std::shared_ptr<const Expr> expr;            // print
    std::vector<std::string> words;  // an extra command's words after its name (in `name`)

    // The name of the command ("tap"; an extra command's own name).
    std::string_view verb() const;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string source;
    std::string message;
};

inline constexpr double kDefaultUntilSeconds = 60;
// The largest script that is run: far beyond any script written by hand, and small enough that its
// parsed commands take a few tens of megabytes at most.
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

// Parses a whole script. Every malformed line is listed in `errors`; the script is only fit to run
// when there are none.
// `extra` names the commands the program adds (none without it).
Script parse_script(std::string_view text, const std::string& file, const SettingTypeOf& type_of,
                    std::vector<ParseError>* errors, const ExtraCommands& extra = {});
// The same, one command at a time: `each` gets each well-formed line's command in order, and
// parsing stops when it returns false. Nothing is kept, so a long script takes no more memory
// than its text (the runner checks every line this way, then parses each again as it runs it).
void for_each_command(std::string_view text, const SettingTypeOf& type_of, const std::function<bool(Command&&)>& each,
                      std::vector<ParseError>* errors, const ExtraCommands& extra = {});

// A value as messages show it: texts quoted, floats in their shortest exact form (0.3, not
// 0.300000012), whole numbers without a point.
std::string describe(const Value& v);
// The same without quotes around texts (what a regular expression sees, what print shows).
std::string plain_text(const Value& v);

// Compares two values: numbers as numbers (equal within a millionth, as fields hold 32-bit
// floats), true/false with each other, everything else as texts. False with a message when the two
// cannot be compared (a boolean with a number, an order of booleans).
bool compare(const Value& a, CompareOp op, const Value& b, bool* result, std::string* error);

const char* op_text(CompareOp op);

// The pattern of a ~, compiled; nullptr with a message for one that is not a regular expression.
// Matching takes time linear in the text and never recurses, whatever the pattern (RE2), so a
// long text or a pattern like (a*)*b cannot hang or overflow the stack.
std::shared_ptr<const re2::RE2> compile_pattern(const std::string& pattern, std::string* error);
// Whether the whole of `text` matches.
bool whole_match(const std::string& text, const re2::RE2& pattern);

}  // namespace engine::script
