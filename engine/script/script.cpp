// [SECTION] words
// [SECTION] values and comparison
// [SECTION] expressions and conditions
// [SECTION] commands
#include "engine/script/script.hpp"

#include <functional>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <re2/re2.h>

#include "engine/platform/local_time.hpp"
#include "engine/script/commands.hpp"

namespace engine::script {

// [SECTION] words

bool tokenize(std::string_view line, std::vector<Token>* out, std::string* error, std::string* code) {
    // The word list is emptied first, so a caller may pass the same vector again. After a failure
    // it still holds the words read before the open quote.
    out->clear();
    // `code_end` stays at the line's length unless a `#` that starts a word moves it back.
    std::size_t i = 0, n = line.size(), code_end = n;
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        if (is_space(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') {  // a comment starts a word; inside a word (Board#2) it is a child index
            code_end = i;
            break;
        }
        Token word;
        // These two counts decide at the end whether the word was written as one quoted text or
        // was put together from pieces.
        int quoted_parts = 0, plain_chars = 0;
        // A word ends only at a space outside quotes, so touching parts join: a"b c"d is the
        // single word `ab cd`. A `#` met in here is an ordinary character.
        while (i < n && !is_space(line[i])) {
            if (line[i] != '"') {
                word.text += line[i++];
                ++plain_chars;
                continue;
            }
            ++quoted_parts;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i];
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word.text += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word.text += c;
                    ++i;
                }
            }
            if (!closed) {
                *error = "a text has no closing \"";
                return false;
            }
        }
        // Quoted means exactly one quoted part with nothing around it: "12" and the empty ""
        // qualify, while Board."x" and "a""b" count as plain words. Later steps rely on this flag
        // to keep "12" a text instead of a number.
        word.quoted = quoted_parts == 1 && plain_chars == 0;
        out->push_back(std::move(word));
    }
    // The code is the line up to its comment with the outer spaces trimmed, but with quotes and
    // inner spacing as written. It is set only when the whole line could be split, and a null
    // `code` skips it.
    if (code) {
        std::string_view c = line.substr(0, code_end);
        while (!c.empty() && is_space(c.front())) c.remove_prefix(1);
        while (!c.empty() && is_space(c.back())) c.remove_suffix(1);
        *code = std::string(c);
    }
    return true;
}

namespace {

// The casts matter: the <cctype> functions are undefined for negative values, which bytes of a
// UTF-8 name can have where char is signed.
bool is_identifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Digits with an optional sign, point and exponent; no "inf", "nan" or hexadecimal.
bool read_number(const std::string& s, Value* out) {
    // The form is walked by hand before any conversion, because strtod alone would also take
    // "inf", "nan" and hexadecimal. Digits on both sides of the point share one count, so "5." and
    // ".5" pass, while "-", "." and an empty word do not.
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    bool fraction = false;
    if (i < n && s[i] == '.') {
        fraction = true;
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    bool exponent = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
        std::size_t exp_digits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp_digits;
        // An exponent without digits, as in "1e" or "2e+", makes the word no number at all.
        if (exp_digits == 0) return false;
    }
    // Every character must have been used, so "12px" is refused rather than read as 12.
    if (i != n) return false;
    // The spelling picks the type: "3" becomes an int, "3.0" and "3e0" become doubles. from_chars
    // does not accept a leading plus, so it is stepped over here.
    if (!fraction && !exponent) {
        const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
        int v = 0;
        auto [p, ec] = std::from_chars(begin, s.data() + n, v);
        // A whole number too large for an int, such as 3000000000 with a 32-bit int, fails this
        // test and is read as a double below.
        if (ec == std::errc() && p == s.data() + n) {
            *out = v;
            return true;
        }
    }
    *out = std::strtod(s.c_str(), nullptr);
    return true;
}

// Succeeds only when the entire text is one integer in range. Unlike `read_number` it refuses a
// leading plus, a point and an exponent.
bool read_int64(const std::string& s, std::int64_t* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// from_chars takes a minus sign for signed types only, so "-1" fails here instead of wrapping
// around to a huge number.
bool read_uint64(const std::string& s, std::uint64_t* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// A plain word is read as true, false, a number or else a text; a quoted word is always a text.
Value word_value(const Token& t) {
    if (t.quoted) return t.text;
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    Value v;
    if (read_number(t.text, &v)) return v;
    return t.text;
}

// Puts the quotes and escapes back around a quoted word, so a message tells the text "12" from the
// number 12.
std::string shown(const Token& t) { return t.quoted ? describe(Value(t.text)) : t.text; }

}  // namespace

// Splits from the right, because an object's name may itself hold dots: `UI.Panel#2.Button.label`
// gives object `UI.Panel#2`, component `Button` and member `label`. `*out` is written only on
// success.
bool parse_member_ref(const std::string& text, MemberRef* out) {
    std::size_t last = text.rfind('.');
    if (last == std::string::npos) return false;
    MemberRef r;
    r.member = text.substr(last + 1);
    std::string rest = text.substr(0, last);
    std::size_t second = rest.rfind('.');
    // With a single dot, as in `Score.value`, the object stays empty, which marks a reference that
    // names no object.
    if (second == std::string::npos) {
        r.component = rest;
    } else {
        r.component = rest.substr(second + 1);
        r.object = rest.substr(0, second);
        // `.Button.label` has to be refused, since its empty object would look the same as the
        // form without one.
        if (r.object.empty()) return false;
    }
    // Only the component and the member must be identifiers; the object's name is taken as it
    // stands.
    if (!is_identifier(r.component) || !is_identifier(r.member)) return false;
    *out = std::move(r);
    return true;
}

// [SECTION] values and comparison

namespace {

std::string shortest(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[64];
    // A value that is exactly a 32-bit float is shown as the shortest text that reads back as
    // that float; other doubles as the shortest text that reads back as the double.
    float f = static_cast<float>(d);
    // The float test keeps rounding noise out of the text: 0.1f widened to a double is
    // 0.100000001490116..., yet one digit already reads back as the same float, so it shows as
    // 0.1.
    bool is_float = static_cast<double>(f) == d;
    // Digits are added until the text reads back as the same value. 17 significant digits are
    // enough for every double, so the last round succeeds if no earlier one did.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        double back = std::strtod(buf, nullptr);
        if (is_float ? static_cast<float>(back) == f : back == d) break;
    }
    // Whole numbers read better without an exponent (10, not 1e+01).
    if (std::floor(d) == d && std::fabs(d) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
}

// A bool is not a number here, and on false `*out` is left as it was.
bool numeric(const Value& v, double* out) {
    if (auto i = std::get_if<int>(&v)) {
        *out = *i;
        return true;
    }
    if (auto d = std::get_if<double>(&v)) {
        *out = *d;
        return true;
    }
    return false;
}

// Also accepts a text in the form `read_number` takes, so "12" counts as 12 but "12px" does not.
bool numeric_text(const Value& v, double* out) {
    if (numeric(v, out)) return true;
    if (auto s = std::get_if<std::string>(&v)) {
        Value n;
        if (read_number(*s, &n)) return numeric(n, out);
    }
    return false;
}

// Accepts a bool or exactly the texts "true" and "false". The numbers 0 and 1 are not taken as
// truth values.
bool boolean(const Value& v, bool* out) {
    if (auto b = std::get_if<bool>(&v)) {
        *out = *b;
        return true;
    }
    if (auto s = std::get_if<std::string>(&v)) {
        if (*s == "true" || *s == "false") {
            *out = *s == "true";
            return true;
        }
    }
    return false;
}

// The caller decides what equal means, and all the orders follow it: two numbers within the
// tolerance are neither less nor greater, but satisfy <= and >=. Match and None have no case here
// and give false.
template <class T>
bool ordered(CompareOp op, const T& a, const T& b, bool equal) {
    switch (op) {
        case CompareOp::Equal: return equal;
        case CompareOp::NotEqual: return !equal;
        case CompareOp::Less: return !equal && a < b;
        case CompareOp::LessEqual: return equal || a < b;
        case CompareOp::Greater: return !equal && b < a;
        case CompareOp::GreaterEqual: return equal || b < a;
        default: return false;
    }
}

}  // namespace

std::string plain_text(const Value& v) {
    if (auto d = std::get_if<double>(&v)) return shortest(*d);
    return to_text(v);
}

// Escapes the same two characters that `tokenize` unescapes, so a described text of one line can
// be pasted back into a script and reads as the same text.
std::string describe(const Value& v) {
    auto s = std::get_if<std::string>(&v);
    if (!s) return plain_text(v);
    std::string out = "\"";
    for (char c : *s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Returns null with the library's message in `*error` when the pattern is refused. Logging is
// turned off because the caller reports that message itself.
std::shared_ptr<const re2::RE2> compile_pattern(const std::string& pattern, std::string* error) {
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(4 << 20);  // a pattern whose program would need more is refused, not run
    auto compiled = std::make_shared<const re2::RE2>(pattern, options);
    if (compiled->ok()) return compiled;
    *error = compiled->error();
    return nullptr;
}

// FullMatch ties the pattern to both ends: `12` does not match "123", and finding a part takes
// something like `.*12.*`.
bool whole_match(const std::string& text, const re2::RE2& pattern) { return RE2::FullMatch(text, pattern); }

// The spellings must stay the same as those in the table of `Parser::condition`, since they
// rebuild a condition's source for messages.
const char* op_text(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
        case CompareOp::Match: return "~";
        case CompareOp::None: break;
    }
    return "";
}

// The kinds are tried in a fixed order: truth values, then numbers, then texts. False means the
// two cannot be compared, with the reason in `*error`; the outcome of the comparison itself goes
// to `*result`, which is left alone on an error.
bool compare(const Value& a, CompareOp op, const Value& b, bool* result, std::string* error) {
    bool a_bool = std::holds_alternative<bool>(a), b_bool = std::holds_alternative<bool>(b);
    if (a_bool || b_bool) {
        bool x = false, y = false;
        // One bool forces the other side to be a bool or the text "true" or "false", so `true ==
        // 1` is an error and not merely false.
        if (!boolean(a, &x) || !boolean(b, &y)) {
            *error = "cannot compare " + describe(a) + " with " + describe(b);
            return false;
        }
        if (op != CompareOp::Equal && op != CompareOp::NotEqual) {
            *error = std::string("true and false have no order: use == or != with ") + describe(a) + " and " + describe(b);
            return false;
        }
        *result = (x == y) == (op == CompareOp::Equal);
        return true;
    }
    double x = 0, y = 0;
    // At least one side must be a real number for the numeric path. Two texts that both hold
    // numbers go on to the text comparison.
    bool a_num = numeric(a, &x), b_num = numeric(b, &y);
    // A text that holds a number compares as a number with a number ("12" == 12).
    if ((a_num && numeric_text(b, &y)) || (b_num && numeric_text(a, &x))) {
        // Two ints compare exactly; otherwise the tolerance is relative, with a floor of 1e-6 for
        // small values. So 1000000 and 1000001 differ, but 1000000 and 1000001.0 are equal: the
        // gap of 1 is within 1e-6 * 1000001 = 1.000001.
        bool equal;
        if (std::holds_alternative<int>(a) && std::holds_alternative<int>(b))
            equal = x == y;
        else
            equal = std::fabs(x - y) <= 1e-6 * std::max({1.0, std::fabs(x), std::fabs(y)});
        *result = ordered(op, x, y, equal);
        return true;
    }
    // What is left compares as text, byte by byte: "10" comes before "9", and the number 5 beside
    // "abc" is taken as "5".
    std::string s = plain_text(a), t = plain_text(b);
    *result = ordered(op, s, t, s == t);
    return true;
}

// [SECTION] expressions and conditions

namespace {

// Reads words from left to right with no backtracking; `pos` is the next unread word. The tokens
// and the settings lookup are held by reference, so a parser must not outlive them.
struct Parser {
    const std::vector<Token>& tokens;
    std::size_t pos = 0;
    const SettingTypeOf& type_of;
    std::string error;

    bool at_end() const { return pos >= tokens.size(); }
    // The first message is kept, since it lies closest to the cause. Returning false lets a caller
    // fail and leave in one statement.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // The next word is taken as the name whatever it looks like, so an object called `true` or
    // `scene` can still be named here.
    bool object_word(const char* keyword, std::string* name) {
        if (at_end()) return fail(std::string("expected an object after ") + keyword);
        *name = tokens[pos++].text;
        return true;
    }

    // The key is looked up while parsing, so a misspelt one is an error of its line before any
    // command runs.
    bool setting_key(const Token& t, std::string* key, SettingType* type) {
        if (t.quoted || t.text.rfind("settings.", 0) != 0)
            return fail("expected settings.KEY, found " + shown(t));
        *key = t.text.substr(9);
        // An empty lookup function makes every key unknown instead of being called, which would
        // throw.
        auto known = type_of ? type_of(*key) : std::nullopt;
        if (!known) return fail("unknown settings key \"" + *key + "\"");
        *type = *known;
        return true;
    }

    // The order of the tests settles words that fit several forms. Quoted words come first, so
    // "scene" in quotes is a text. The `settings.` prefix must come before the member reference,
    // because `settings.volume` would also parse as component `settings` with member `volume`.
    bool expression(Expr* e) {
        if (at_end()) return fail("expected an expression");
        std::size_t start = pos;
        const Token& t = tokens[pos++];
        bool ok = true;
        if (t.quoted) {
            e->kind = Expr::Kind::Literal;
            e->literal = t.text;
        } else if (t.text == "true" || t.text == "false") {
            e->kind = Expr::Kind::Literal;
            e->literal = t.text == "true";
        } else if (Value v; read_number(t.text, &v)) {
            e->kind = Expr::Kind::Literal;
            e->literal = v;
        } else if (t.text == "scene") {
            e->kind = Expr::Kind::Scene;
        } else if (t.text == "timescale") {
            e->kind = Expr::Kind::TimeScale;
        } else if (t.text == "focus") {
            e->kind = Expr::Kind::Focus;
        } else if (t.text == "toast") {
            e->kind = Expr::Kind::Toast;
        } else if (t.text == "has") {
            e->kind = Expr::Kind::HasSetting;
            if (at_end()) return fail("expected settings.KEY after has");
            ok = setting_key(tokens[pos++], &e->name, &e->setting_type);
        } else if (t.text == "active" || t.text == "exists" || t.text == "text") {
            e->kind = t.text == "active" ? Expr::Kind::Active : t.text == "exists" ? Expr::Kind::Exists : Expr::Kind::Text;
            ok = object_word(t.text.c_str(), &e->name);
        } else if (t.text == "logged") {
            e->kind = Expr::Kind::Logged;
            if (at_end()) return fail("expected a text after logged");
            e->name = tokens[pos++].text;
        } else if (t.text.rfind("settings.", 0) == 0) {
            e->kind = Expr::Kind::Setting;
            ok = setting_key(t, &e->name, &e->setting_type);
        } else if (parse_member_ref(t.text, &e->ref)) {
            e->kind = Expr::Kind::Field;
        } else {
            return fail("expected an expression (a number, a \"text\", true, false, settings.KEY, has, active, "
                        "exists, text, OBJECT.Component.field, Component.field, scene, timescale, toast or "
                        "logged), found " + shown(t));
        }
        // The source is rebuilt from the words used, one space apart, so messages look the same
        // however the line was spaced.
        for (std::size_t i = start; i < pos; ++i) e->source += (i > start ? " " : "") + shown(tokens[i]);
        return ok;
    }

    // Either one expression alone, leaving `op` at None, or two with an operator between them.
    // Operators are separate words: `a==1` without spaces is never split.
    bool condition(Condition* c) {
        if (!expression(&c->left)) return false;
        if (!at_end()) {
            static const struct {
                const char* text;
                CompareOp op;
            } ops[] = {{"==", CompareOp::Equal},       {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
                       {"<=", CompareOp::LessEqual},   {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
                       {"~", CompareOp::Match}};
            const Token& t = tokens[pos];
            // A quoted "==" is a text and not an operator, so it ends in the error below.
            for (const auto& o : ops)
                if (!t.quoted && t.text == o.text) c->op = o.op;
            if (c->op == CompareOp::None)
                return fail("expected one of == != < <= > >= ~ after " + c->left.source + ", found " + shown(t));
            ++pos;
            if (at_end()) return fail(std::string("expected an expression after ") + op_text(c->op));
            if (!expression(&c->right)) return false;
            // A literal pattern is compiled now, so a bad one is reported with its line while
            // parsing. When the right side is an expression its text is not known yet, and
            // `pattern` is not set here.
            if (c->op == CompareOp::Match && c->right.kind == Expr::Kind::Literal) {
                std::string error;
                // An unquoted number is turned back into text from its value: `~ 1.50` matches
                // against the pattern `1.5`. Quotes keep the pattern as written.
                c->pattern = compile_pattern(plain_text(c->right.literal), &error);
                if (!c->pattern) return fail("not a regular expression: " + describe(c->right.literal) + " (" + error + ")");
            }
        }
        if (!at_end()) return fail("unexpected " + shown(tokens[pos]) + " after the condition");
        c->source = c->left.source;
        if (c->op != CompareOp::None) c->source += std::string(" ") + op_text(c->op) + " " + c->right.source;
        return true;
    }
};

}  // namespace

// [SECTION] commands

bool LineReader::fail(std::string message) {
    *m_error = std::move(message);
    return false;
}

// The count must be exact. The message shows the expected form and adds a note only when there
// were too many words.
bool LineReader::count(std::size_t n, const char* form) {
    if (m_args.size() == n) return true;
    return fail(std::string("expected ") + form + (m_args.size() < n ? "" : ", found more after it"));
}

bool LineReader::number(const Token& t, double* out, const char* what) {
    Value v;
    if (t.quoted || !read_number(t.text, &v)) return fail(std::string("expected ") + what + ", found " + shown(t));
    *out = as_double(v);
    return true;
}

// Gives no message of its own, so the caller has to report a failure. It takes whole digits only:
// `3.0` and `1e3` are refused although `number` accepts them.
bool LineReader::whole(const Token& t, std::int64_t* out) { return !t.quoted && read_int64(t.text, out); }

bool LineReader::whole(const Token& t, std::uint64_t* out) { return !t.quoted && read_uint64(t.text, out); }

// Keeps the int or double type that the spelling gave, where `number` turns both into a double.
bool LineReader::number_value(const Token& t, Value* out) { return !t.quoted && read_number(t.text, out); }

bool LineReader::ref(const Token& t, MemberRef* out) {
    if (!parse_member_ref(t.text, out)) return fail("expected OBJECT.Component.member or Component.member, found " + shown(t));
    return true;
}

bool LineReader::clock(const Token& t, LocalTime* out) {
    const std::string& s = t.text;
    int y, mo, d, h, mi, se;
    char tail;
    // The form is 19 characters, like 2024-05-01T09:30:00. The final %c would catch a character
    // after the seconds and raise the count to 7, so exactly 6 means nothing follows.
    if (s.size() != 19 || std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
        return false;
    // %4d and %2d also accept fewer digits than their width, so the separators are pinned to their
    // columns as well.
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
    // The month is tested before `days_in_month` is asked about it. The day depends on the year
    // too: 2023-02-29 is refused and 2024-02-29 passes.
    if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || se > 59) return false;
    LocalTime at;
    at.year = y, at.month = mo, at.day = d, at.hour = h, at.minute = mi, at.second = se;
    *out = with_weekday(at);
    return true;
}

// Takes its own word list instead of the line's arguments, so a command can parse just a part of
// its line as a condition.
bool LineReader::condition(const std::vector<Token>& tokens, Condition* out) {
    if (tokens.empty()) return fail("expected a condition after " + m_head.text);
    Parser p{tokens, 0, m_type_of, {}};
    if (!p.condition(out)) return fail(p.error);
    return true;
}

// Must use up all the arguments; a word left over is an error rather than being ignored.
bool LineReader::expression(Expr* out) {
    Parser p{m_args, 0, m_type_of, {}};
    if (!p.expression(out)) return fail(p.error);
    if (!p.at_end()) return fail("unexpected " + shown(m_args[p.pos]) + " after the expression");
    return true;
}

Value LineReader::value(const Token& t) { return word_value(t); }

// The `script::` prefix is needed: a plain `shown` would find this member and call itself without
// end.
std::string LineReader::shown(const Token& t) { return script::shown(t); }

// Commands added by the host share one definition, recognised by its address, so their verb is the
// stored name. That view points into this command and is valid only while the command lives
// unchanged.
std::string_view Command::verb() const { return def == &extra_command() ? std::string_view(name) : def->name; }

namespace {

// Reads the words of one line into a command; false with a message.
bool parse_command(const std::vector<Token>& words, const SettingTypeOf& type_of, const ExtraCommands& extra, Command* c,
                   std::string* error) {
    // `words` must hold at least one word; blank and comment lines are filtered out by the caller.
    const Token& head = words[0];
    LineReader line(head, std::vector<Token>(words.begin() + 1, words.end()), type_of, error);
    if (head.quoted) return line.fail("expected a command, found " + shown(head));
    // The language's own commands are looked up first, so an added command with the same name is
    // never reached.
    if (const CommandDef* def = find_command(head.text)) {
        c->def = def;
        return def->parse(line, c);
    }
    if (const ExtraCommand* x = extra ? extra(head.text) : nullptr) {
        c->def = &extra_command();
        c->name = head.text;
        // Both limits are inclusive and count the words after the command's name.
        if (line.size() < x->min_words || line.size() > x->max_words) return line.fail("expected " + x->form);
        // Only the texts are passed on, so an added command cannot tell "12" in quotes from a
        // plain 12.
        for (const Token& t : line.args()) c->words.push_back(t.text);
        return true;
    }
    return line.fail("unknown command " + shown(head) + " (the commands are " + command_names() + ")");
}

}  // namespace

Script parse_script(std::string_view text, const std::string& file, const SettingTypeOf& type_of,
                    std::vector<ParseError>* errors, const ExtraCommands& extra) {
    Script script;
    script.file = file;
    // The callback always asks for more, so the whole text is read and `errors` gathers every
    // malformed line, not just the first.
    for_each_command(text, type_of, [&](Command&& c) {
        script.commands.push_back(std::move(c));
        return true;
    }, errors, extra);
    return script;
}

void for_each_command(std::string_view text, const SettingTypeOf& type_of, const std::function<bool(Command&&)>& each,
                      std::vector<ParseError>* errors, const ExtraCommands& extra) {
    // Commands are handed over one at a time as they are parsed, so `each` may act on one before
    // later lines are read. A malformed line adds an error and reading goes on; `errors` must not
    // be null.
    int line_number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before the line is looked at, so blank and comment lines keep the numbers in
        // step with an editor's.
        ++line_number;
        std::vector<Token> words;
        std::string error, code;
        if (!tokenize(line, &words, &error, &code)) {
            // `tokenize` sets `code` only on success, so the message shows the raw line, trimmed
            // here and with any comment still in it.
            std::string src(line);
            while (!src.empty() && (src.back() == '\r' || src.back() == ' ')) src.pop_back();
            errors->push_back({line_number, src.substr(src.find_first_not_of(" \t") == std::string::npos ? 0 : src.find_first_not_of(" \t")), error});
        } else if (!words.empty()) {
            Command c;
            c.line = line_number;
            c.source = code;
            // A command that failed to parse never reaches `each`. When `each` returns false,
            // reading stops at once and later lines are not even checked for errors.
            if (!parse_command(words, type_of, extra, &c, &error))
                errors->push_back({line_number, code, error});
            else if (!each(std::move(c)))
                return;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
}

}  // namespace engine::script
