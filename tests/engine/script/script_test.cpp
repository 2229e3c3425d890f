// The script language on its own: words, references, every command's form, values and comparison.
#include "engine/script/script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::script;

namespace {

// Stands in for the game's settings table. The parser asks it for a key's type, and that type
// decides how the value word is read: Coins refuses 2.5, Volume takes 1 as a float, Name keeps 42
// as text. A key answered with nullopt is reported as unknown, which the Gold rows below rely on,
// so Gold must not be added here.
std::optional<SettingType> keys(const std::string& key) {
    if (key == "Coins") return SettingType::Int;
    if (key == "Volume") return SettingType::Float;
    if (key == "Name") return SettingType::String;
    return std::nullopt;
}

// Parses with the same key table and drops the commands, for tests that look only at what was
// refused.
std::vector<ParseError> errors_of(const std::string& text) {
    std::vector<ParseError> errors;
    parse_script(text, "t.ludo", keys, &errors);
    return errors;
}

}  // namespace

// Each row pairs a raw line with the words it splits into. A word counts as quoted only when all
// of it stood in quotes: "" is an empty quoted word, while "Spin Button".Wheel.speed is a plain
// one although it holds a space.
TEST(ScriptWords, SplitOnSpacesWithQuotesEscapesAndComments) {
    struct Case {
        std::string line;
        std::vector<Token> words;
        // The line without its comment and outer spaces, quotes and escapes left as written. An
        // empty string means the row does not check it.
        std::string code;
    };
    const Case cases[] = {
        {"  tap \t Play   ", {{"tap", false}, {"Play", false}}, "tap \t Play"},
        {R"(type Name "Ann \"Bo\" C:\\x")", {{"type", false}, {"Name", false}, {R"(Ann "Bo" C:\x)", true}},
         R"(type Name "Ann \"Bo\" C:\\x")"},
        // Other backslashes stay, so a regular expression reads as written.
        {R"(expect x ~ "Player\d{4}")", {{"expect", false}, {"x", false}, {"~", false}, {R"(Player\d{4})", true}}, ""},
        // '#' starts a comment only at the start of a word; inside one it is a child index.
        {"tap Board#2 # the third child", {{"tap", false}, {"Board#2", false}}, "tap Board#2"},
        {"print \"# no comment\" #comment", {{"print", false}, {"# no comment", true}}, "print \"# no comment\""},
        // Quoted and plain parts join into one word (a name with a space in a reference).
        {"\"Spin Button\".Wheel.speed", {{"Spin Button.Wheel.speed", false}}, ""},
        {"print \"\"", {{"print", false}, {"", true}}, ""},
        {"   # only a comment", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<Token> words;
        std::string error, code;
        ASSERT_TRUE(tokenize(c.line, &words, &error, &code)) << c.line << ": " << error;
        // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(words.size(), c.words.size()) << c.line;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.words[i].text) << c.line;
            EXPECT_EQ(words[i].quoted, c.words[i].quoted) << c.line << " word " << i;
        }
        if (!c.code.empty()) { EXPECT_EQ(code, c.code); }
    }
}

TEST(ScriptWords, ATextWithoutItsClosingQuoteIsAnError) {
    // The second line ends in an escaped quote, which belongs to the text and so does not close
    // it. In the third the quote opens in the middle of a word and must be closed all the same.
    for (std::string line : {"print \"abc", R"(type Name "ends in \")", "x\"y"}) {
        std::vector<Token> words;
        std::string error;
        EXPECT_FALSE(tokenize(line, &words, &error)) << line;
        EXPECT_NE(error.find("closing"), std::string::npos) << line;
    }
}

// The last dot cuts off the member and the one before it the component; whatever is left is the
// object, dots included. So v1.2.Probe.count names the object v1.2, and Dice.DiceClick leaves the
// object empty. A single part, an empty part beside a dot, or a component that starts with a digit
// is refused.
TEST(ScriptReferences, ReadFromTheEnd) {
    struct Case {
        std::string text;
        bool ok;
        MemberRef ref;
    };
    const Case cases[] = {
        {"Dice.DiceClick", true, {"", "Dice", "DiceClick"}},
        {"Board.Dice.timeLeft", true, {"Board", "Dice", "timeLeft"}},
        {"Canvas/Panel#1.Text.text", true, {"Canvas/Panel#1", "Text", "text"}},
        {"v1.2.Probe.count", true, {"v1.2", "Probe", "count"}},
        {"Dice", false, {}},
        {".Dice.x", false, {}},
        {"Board.Dice.", false, {}},
        {"Board.3D.x", false, {}},
    };
    for (const Case& c : cases) {
        MemberRef r;
        ASSERT_EQ(parse_member_ref(c.text, &r), c.ok) << c.text;
        // A refused reference has no parts worth comparing.
        if (!c.ok) continue;
        EXPECT_EQ(r.object, c.ref.object) << c.text;
        EXPECT_EQ(r.component, c.ref.component) << c.text;
        EXPECT_EQ(r.member, c.ref.member) << c.text;
    }
}

TEST(ScriptParse, WellFormedLinesGiveTheirCommands) {
    std::vector<ParseError> errors;
    Script s = parse_script(
        "load \"Daily Rewards Landscape\"\n"
        "\n"
        "frames 3   # three\n"
        "until Dice.DiceClick == true within 2.5\n"
        "until active Panel\n"
        "tapat 960 540.5\n"
        "setting Volume 1\n"
        "setting Name 42\n"
        "clock 2024-02-29T23:59:58\n"
        "random float 0.25 1\n"
        "set Board.Probe.label hello\n"
        "call Probe.Add 3\n",
        "t.ludo", keys, &errors);
    // The message is evaluated only when the check fails, so errors[0] is not touched while the
    // list is empty.
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    // Twelve lines give eleven commands, since the blank one makes none. The checks below index by
    // command, so a line added in the middle of the script shifts them.
    ASSERT_EQ(s.commands.size(), 11u);
    const Command& load = s.commands[0];
    EXPECT_EQ(load.verb(), "load");
    EXPECT_EQ(load.name, "Daily Rewards Landscape");
    EXPECT_EQ(s.commands[1].line, 3);
    EXPECT_EQ(s.commands[1].source, "frames 3");
    EXPECT_EQ(s.commands[1].count, 3);
    EXPECT_EQ(s.commands[2].seconds, 2.5);
    EXPECT_EQ(s.commands[2].condition->op, CompareOp::Equal);
    // Without a within part the wait gets the default limit.
    EXPECT_EQ(s.commands[3].seconds, kDefaultUntilSeconds);
    // A condition such as active Panel has no comparison, so the whole of it sits in the left
    // expression.
    EXPECT_EQ(s.commands[3].condition->left.kind, Expr::Kind::Active);
    EXPECT_FLOAT_EQ(s.commands[4].point.y, 540.5f);
    // The type comes from the key table, not from how the value is written: 1 looks whole, yet
    // Volume is a float.
    EXPECT_EQ(s.commands[5].setting_type, SettingType::Float);
    // A string key takes the word as its text, digits and all.
    EXPECT_EQ(*s.commands[6].argument, Value(std::string("42")));
    // The line gives no weekday, so it is worked out from the date. 29 February passes because
    // 2024 is a leap year; the malformed lines below hold the same day in 2023.
    EXPECT_EQ(s.commands[7].time.weekday, 4);  // a Thursday
    EXPECT_EQ(s.commands[8].values, (std::vector<double>{0.25, 1}));
    // A field or an operation has no settings key to give its type, so the word's own form
    // decides: hello becomes a text, and 3 below a number.
    EXPECT_EQ(*s.commands[9].argument, Value(std::string("hello")));
    EXPECT_EQ(*s.commands[10].argument, Value(3));
    EXPECT_EQ(s.commands[10].ref.object, "");
}

TEST(ScriptParse, MalformedLinesSayWhatWasExpectedAndWhatWasFound) {
    struct Case {
        std::string line;
        // A part of the message is enough, as it is searched for inside the whole one.
        std::string message;
    };
    // The word after "found" is repeated as written, quotes included. A value of the wrong kind
    // and one out of range get different messages: wait soon is no number, wait -2 is one but
    // below 0. A clock line with a space instead of the T fails earlier, on its form, because it
    // splits into two words.
    const Case cases[] = {
        {"jump 3", "unknown command jump"},
        {"\"tap\" Play", "expected a command, found \"tap\""},
        {"frames", "expected frames N"},
        {"frames 2 3", "expected frames N, found more after it"},
        {"frames -1", "expected a whole number of frames, found -1"},
        {"frames 1.5", "expected a whole number of frames, found 1.5"},
        {"wait soon", "expected seconds, found soon"},
        {"wait -2", "expected seconds of 0 or more"},
        {"until", "expected a condition after until"},
        {"until scene == \"A\" within x", "expected seconds after within, found x"},
        {"tapat 1", "expected tapat X Y"},
        {"drag Card 10", "expected drag OBJECT DX DY"},
        {"drag Card left 0", "expected a move along x, found left"},
        {"key f13", "expected a key (back, tab, shift+tab, up, down, left, right, home, end, enter, space, backspace, "
                    "delete, 1 to 9, ctrl+a, ctrl+c, ctrl+x, ctrl+v), found f13"},
        {"key 0", "expected a key (back, tab, shift+tab, up, down, left, right, home, end, enter, space, backspace, "
                  "delete, 1 to 9, ctrl+a, ctrl+c, ctrl+x, ctrl+v), found 0"},
        {"pad x", "expected a gamepad button (a, b, start, up, down, left, right), found x"},
        {"pad", "expected pad BUTTON"},
        {"hold up", "expected on or off, found up"},
        {"type Name", "expected type OBJECT \"TEXT\""},
        {"slide Volume loud", "expected a slider value, found loud"},
        {"call Probe", "expected OBJECT.Component.member or Component.member, found Probe"},
        {"call a.b.c 1 2", "expected call OBJECT.Component.Operation [ARG]"},
        {"set Probe.count", "expected set OBJECT.Component.field VALUE"},
        {"setting Gold 5", "unknown settings key \"Gold\""},
        {"unset Gold", "unknown settings key \"Gold\""},
        {"setting Coins lots", "\"Coins\" holds a whole number, found lots"},
        {"setting Coins 2.5", "\"Coins\" holds a whole number, found 2.5"},
        {"setting Volume \"x\"", "\"Volume\" holds a number, found \"x\""},
        {"online maybe", "expected yes or no, found maybe"},
        {"clock 2023-02-29T10:00:00", "expected a local time YYYY-MM-DDTHH:MM:SS"},
        {"clock 2023-01-01 10:00:00", "expected clock YYYY-MM-DDTHH:MM:SS"},
        {"clock 2023-01-01T24:00:00", "expected a local time"},
        {"random int 1 2.5", "expected a whole number, found 2.5"},
        {"random dice 3", "expected random int N... or random float X..."},
        {"random float", "expected at least one value after random float"},
        {"seed -4", "expected a whole number of 0 or more, found -4"},
        {"expect", "expected a condition after expect"},
        {"expect settings.Coins = 5", "expected one of == != < <= > >= ~ after settings.Coins, found ="},
        {"expect settings.Coins ==", "expected an expression after =="},
        {"expect settings.Gold == 5", "unknown settings key \"Gold\""},
        {"expect has Coins", "expected settings.KEY, found Coins"},
        {"expect scene == \"A\" extra", "unexpected extra after the condition"},
        {"expect 1 == 1 == 1", "unexpected == after the condition"},
        {"expect active", "expected an object after active"},
        {"expect frobnicate", "expected an expression"},
        {"expect toast ~ \"([\"", "not a regular expression"},
        {"print", "expected an expression after print"},
        {"print scene toast", "unexpected toast after the expression"},
        {"screenshot shot.jpg", "expected a file name ending in .png, found shot.jpg"},
        {"print \"open", "a text has no closing \""},
    };
    for (const Case& c : cases) {
        // The good first line shows that the error carries the number of its own line, and that a
        // valid line adds no error.
        std::vector<ParseError> errors = errors_of("expect true\n" + c.line + "\n");
        // Exactly one: a bad line must not cause follow-up errors, and errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].line, 2) << c.line;
        // Holds because no row has a comment or outer spaces, which would be missing from the
        // source.
        EXPECT_EQ(errors[0].source, c.line);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
            << c.line << "\n  message: " << errors[0].message << "\n  wanted:  " << c.message;
    }
}

TEST(ScriptParse, EveryMalformedLineIsListed) {
    std::vector<ParseError> errors = errors_of("frames x\nwait 1\nhold maybe\r\nexpect true\nnope\n");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_EQ(errors[1].source, "hold maybe");  // a Windows line end is not part of the line
    EXPECT_EQ(errors[2].line, 5);
}

TEST(ScriptValues, DescribedAsAPersonReadsThem) {
    // Widened to double, 0.3f is about 0.300000012, yet it must read as 0.3. The next line shows
    // that this is not plain rounding: a true double such as 1.0 / 3.0 keeps its sixteen digits.
    EXPECT_EQ(describe(Value(static_cast<double>(0.3f))), "0.3");
    EXPECT_EQ(describe(Value(1.0 / 3.0)), "0.3333333333333333");
    EXPECT_EQ(describe(Value(10.0)), "10");
    EXPECT_EQ(describe(Value(1000)), "1000");
    EXPECT_EQ(describe(Value(true)), "true");
    EXPECT_EQ(describe(Value(std::string("say \"hi\""))), R"("say \"hi\"")");
    EXPECT_EQ(describe(Value(std::string())), "\"\"");
    // Unlike describe, plain_text adds no quotes around a text.
    EXPECT_EQ(plain_text(Value(std::string("abc"))), "abc");
}

TEST(ScriptValues, NumbersCompareAsNumbersAndTextsAsTexts) {
    // Lies about 0.000000012 above 0.3, so Equal and LessEqual against 0.3 hold only through the
    // tolerance. 0.30001 is off by 0.00001, more than a millionth, and stays different.
    const Value f03 = static_cast<double>(0.3f);  // a float field read back
    struct Case {
        Value a;
        CompareOp op;
        Value b;
        bool result;
    };
    const Case cases[] = {
        {1000, CompareOp::Equal, 1000, true},
        {1000, CompareOp::Equal, 1000.0, true},
        {f03, CompareOp::Equal, 0.3, true},  // equal within a millionth
        {f03, CompareOp::LessEqual, 0.3, true},
        {f03, CompareOp::Less, 0.3, false},
        {0.30001, CompareOp::Equal, 0.3, false},
        {9, CompareOp::Less, 10, true},  // as numbers, 9 < 10; as texts it would not be
        {std::string("9"), CompareOp::Less, std::string("10"), false},  // two texts: as texts
        {std::string("12"), CompareOp::Equal, 12, true},  // a text holding a number, with a number
        {std::string("abc"), CompareOp::Equal, 12, false},
        {std::string("abc"), CompareOp::Less, std::string("abd"), true},
        {std::string("b"), CompareOp::GreaterEqual, std::string("a"), true},
        {std::string("x"), CompareOp::NotEqual, std::string("x"), false},
        {true, CompareOp::Equal, true, true},
        {false, CompareOp::NotEqual, true, true},
        {true, CompareOp::Equal, std::string("true"), true},
        {-5, CompareOp::Greater, -6.5, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the wanted answer, so a compare that succeeds without writing
        // its result fails the test.
        bool result = !c.result;
        std::string error;
        // The return value tells whether the two can be compared at all, the result how it came
        // out: "abc" against 12 is a valid comparison that yields false.
        ASSERT_TRUE(compare(c.a, c.op, c.b, &result, &error)) << describe(c.a) << op_text(c.op) << describe(c.b);
        EXPECT_EQ(result, c.result) << describe(c.a) << " " << op_text(c.op) << " " << describe(c.b);
    }
}

TEST(ScriptValues, BooleansDoNotCompareWithNumbersOrOrder) {
    bool result;
    std::string error;
    EXPECT_FALSE(compare(true, CompareOp::Equal, 1, &result, &error));
    EXPECT_EQ(error, "cannot compare true with 1");
    // Two booleans may be tested for equality, as the table above does, but not for which is less.
    EXPECT_FALSE(compare(true, CompareOp::Less, false, &result, &error));
    EXPECT_NE(error.find("no order"), std::string::npos);
}
