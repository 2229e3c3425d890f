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

#include "engine/core/input.hpp"
#include "engine/platform/local_time.hpp"

namespace engine::script {

// [SECTION] words

bool tokenize(std::string_view line, std::vector<Token>* out, std::string* error, std::string* code) {
    out->clear();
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
        int quoted_parts = 0, plain_chars = 0;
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
        word.quoted = quoted_parts == 1 && plain_chars == 0;
        out->push_back(std::move(word));
    }
    if (code) {
        std::string_view c = line.substr(0, code_end);
        while (!c.empty() && is_space(c.front())) c.remove_prefix(1);
        while (!c.empty() && is_space(c.back())) c.remove_suffix(1);
        *code = std::string(c);
    }
    return true;
}

namespace {

bool is_identifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Digits with an optional sign, point and exponent; no "inf", "nan" or hexadecimal.
bool read_number(const std::string& s, Value* out) {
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
        if (exp_digits == 0) return false;
    }
    if (i != n) return false;
    if (!fraction && !exponent) {
        const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
        int v = 0;
        auto [p, ec] = std::from_chars(begin, s.data() + n, v);
        if (ec == std::errc() && p == s.data() + n) {
            *out = v;
            return true;
        }
    }
    *out = std::strtod(s.c_str(), nullptr);
    return true;
}

bool read_int64(const std::string& s, std::int64_t* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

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

std::string shown(const Token& t) { return t.quoted ? describe(Value(t.text)) : t.text; }

}  // namespace

bool parse_member_ref(const std::string& text, MemberRef* out) {
    std::size_t last = text.rfind('.');
    if (last == std::string::npos) return false;
    MemberRef r;
    r.member = text.substr(last + 1);
    std::string rest = text.substr(0, last);
    std::size_t second = rest.rfind('.');
    if (second == std::string::npos) {
        r.component = rest;
    } else {
        r.component = rest.substr(second + 1);
        r.object = rest.substr(0, second);
        if (r.object.empty()) return false;
    }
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
    bool is_float = static_cast<double>(f) == d;
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        double back = std::strtod(buf, nullptr);
        if (is_float ? static_cast<float>(back) == f : back == d) break;
    }
    // Whole numbers read better without an exponent (10, not 1e+01).
    if (std::floor(d) == d && std::fabs(d) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
}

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

bool numeric_text(const Value& v, double* out) {
    if (numeric(v, out)) return true;
    if (auto s = std::get_if<std::string>(&v)) {
        Value n;
        if (read_number(*s, &n)) return numeric(n, out);
    }
    return false;
}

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

std::shared_ptr<const re2::RE2> compile_pattern(const std::string& pattern, std::string* error) {
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(4 << 20);  // a pattern whose program would need more is refused, not run
    auto compiled = std::make_shared<const re2::RE2>(pattern, options);
    if (compiled->ok()) return compiled;
    *error = compiled->error();
    return nullptr;
}

bool whole_match(const std::string& text, const re2::RE2& pattern) { return RE2::FullMatch(text, pattern); }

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

bool compare(const Value& a, CompareOp op, const Value& b, bool* result, std::string* error) {
    bool a_bool = std::holds_alternative<bool>(a), b_bool = std::holds_alternative<bool>(b);
    if (a_bool || b_bool) {
        bool x = false, y = false;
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
    bool a_num = numeric(a, &x), b_num = numeric(b, &y);
    // A text that holds a number compares as a number with a number ("12" == 12).
    if ((a_num && numeric_text(b, &y)) || (b_num && numeric_text(a, &x))) {
        bool equal;
        if (std::holds_alternative<int>(a) && std::holds_alternative<int>(b))
            equal = x == y;
        else
            equal = std::fabs(x - y) <= 1e-6 * std::max({1.0, std::fabs(x), std::fabs(y)});
        *result = ordered(op, x, y, equal);
        return true;
    }
    std::string s = plain_text(a), t = plain_text(b);
    *result = ordered(op, s, t, s == t);
    return true;
}

// [SECTION] expressions and conditions

namespace {

struct Parser {
    const std::vector<Token>& tokens;
    std::size_t pos = 0;
    const SettingTypeOf& type_of;
    std::string error;

    bool at_end() const { return pos >= tokens.size(); }
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    bool object_word(const char* keyword, std::string* name) {
        if (at_end()) return fail(std::string("expected an object after ") + keyword);
        *name = tokens[pos++].text;
        return true;
    }

    bool setting_key(const Token& t, std::string* key, SettingType* type) {
        if (t.quoted || t.text.rfind("settings.", 0) != 0)
            return fail("expected settings.KEY, found " + shown(t));
        *key = t.text.substr(9);
        auto known = type_of ? type_of(*key) : std::nullopt;
        if (!known) return fail("unknown settings key \"" + *key + "\"");
        *type = *known;
        return true;
    }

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
        for (std::size_t i = start; i < pos; ++i) e->source += (i > start ? " " : "") + shown(tokens[i]);
        return ok;
    }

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
            for (const auto& o : ops)
                if (!t.quoted && t.text == o.text) c->op = o.op;
            if (c->op == CompareOp::None)
                return fail("expected one of == != < <= > >= ~ after " + c->left.source + ", found " + shown(t));
            ++pos;
            if (at_end()) return fail(std::string("expected an expression after ") + op_text(c->op));
            if (!expression(&c->right)) return false;
            if (c->op == CompareOp::Match && c->right.kind == Expr::Kind::Literal) {
                std::string error;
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

namespace {

const char* const kCommands =
    "load, frames, wait, until, tap, tapat, drag, key, pad, hold, type, slide, call, set, setting, unset, online, clock, "
    "random, seed, expect, print, screenshot";

bool read_clock(const std::string& s, LocalTime* out) {
    int y, mo, d, h, mi, se;
    char tail;
    if (s.size() != 19 || std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
        return false;
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
    if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || se > 59) return false;
    LocalTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = se;
    *out = with_weekday(t);
    return true;
}

// Parses the words of one line into a command; false with a message.
bool parse_command(const std::vector<Token>& words, const SettingTypeOf& type_of, const ExtraCommands& extra, Command* c,
                   std::string* error) {
    const Token& head = words[0];
    std::vector<Token> args(words.begin() + 1, words.end());
    auto fail = [&](std::string message) {
        *error = std::move(message);
        return false;
    };
    auto count = [&](std::size_t n, const char* form) {
        if (args.size() == n) return true;
        *error = std::string("expected ") + form + (args.size() < n ? "" : ", found more after it");
        return false;
    };
    auto number = [&](const Token& t, double* out, const char* what) {
        Value v;
        if (t.quoted || !read_number(t.text, &v)) return fail(std::string("expected ") + what + ", found " + shown(t));
        *out = as_double(v);
        return true;
    };
    auto condition = [&](const std::vector<Token>& tokens, Condition* out) {
        if (tokens.empty()) return fail("expected a condition after " + head.text);
        Parser p{tokens, 0, type_of, {}};
        if (!p.condition(out)) return fail(p.error);
        return true;
    };
    auto ref = [&](const Token& t) {
        if (!parse_member_ref(t.text, &c->ref))
            return fail("expected OBJECT.Component.member or Component.member, found " + shown(t));
        return true;
    };

    if (head.quoted) return fail("expected a command, found " + shown(head));
    const std::string& cmd = head.text;
    using K = Command::Kind;
    if (cmd == "load") {
        c->kind = K::Load;
        if (!count(1, "load SCENE")) return false;
        c->name = args[0].text;
    } else if (cmd == "frames") {
        c->kind = K::Frames;
        if (!count(1, "frames N")) return false;
        if (args[0].quoted || !read_int64(args[0].text, &c->count) || c->count < 0)
            return fail("expected a whole number of frames, found " + shown(args[0]));
    } else if (cmd == "wait") {
        c->kind = K::Wait;
        if (!count(1, "wait SECONDS") || !number(args[0], &c->seconds, "seconds")) return false;
        if (c->seconds < 0) return fail("expected seconds of 0 or more, found " + shown(args[0]));
    } else if (cmd == "until") {
        c->kind = K::Until;
        c->seconds = kDefaultUntilSeconds;
        std::vector<Token> cond = args;
        if (cond.size() >= 2 && !cond[cond.size() - 2].quoted && cond[cond.size() - 2].text == "within") {
            if (!number(cond.back(), &c->seconds, "seconds after within")) return false;
            if (c->seconds < 0) return fail("expected seconds of 0 or more after within, found " + shown(cond.back()));
            cond.resize(cond.size() - 2);
        }
        Condition parsed;
        if (!condition(cond, &parsed)) return false;
        c->condition = std::make_shared<const Condition>(std::move(parsed));
    } else if (cmd == "tap") {
        c->kind = K::Tap;
        if (!count(1, "tap OBJECT")) return false;
        c->name = args[0].text;
    } else if (cmd == "tapat") {
        c->kind = K::TapAt;
        if (!count(2, "tapat X Y")) return false;
        double x, y;
        if (!number(args[0], &x, "a screen x") || !number(args[1], &y, "a screen y")) return false;
        c->point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (cmd == "drag") {
        c->kind = K::Drag;
        if (!count(3, "drag OBJECT DX DY")) return false;
        double dx, dy;
        if (!number(args[1], &dx, "a move along x") || !number(args[2], &dy, "a move along y")) return false;
        c->name = args[0].text;
        c->point = {static_cast<float>(dx), static_cast<float>(dy)};
    } else if (cmd == "key") {
        c->kind = K::Key;
        if (!count(1, "key NAME")) return false;
        if (args[0].quoted || !key_named(args[0].text))
            return fail(std::string("expected a key (") + key_names() + "), found " + shown(args[0]));
        c->name = args[0].text;
    } else if (cmd == "pad") {
        c->kind = K::Pad;
        if (!count(1, "pad BUTTON")) return false;
        if (args[0].quoted || !pad_button_named(args[0].text))
            return fail(std::string("expected a gamepad button (") + pad_button_names() + "), found " + shown(args[0]));
        c->name = args[0].text;
    } else if (cmd == "hold") {
        c->kind = K::Hold;
        if (!count(1, "hold on or hold off")) return false;
        if (args[0].text != "on" && args[0].text != "off") return fail("expected on or off, found " + shown(args[0]));
        c->flag = args[0].text == "on";
    } else if (cmd == "type") {
        c->kind = K::Type;
        if (!count(2, "type OBJECT \"TEXT\"")) return false;
        c->name = args[0].text;
        c->argument = Value(args[1].text);
    } else if (cmd == "slide") {
        c->kind = K::Slide;
        if (!count(2, "slide OBJECT VALUE")) return false;
        double v;
        if (!number(args[1], &v, "a slider value")) return false;
        c->name = args[0].text;
        c->argument = Value(v);
    } else if (cmd == "call") {
        c->kind = K::Call;
        if (args.empty() || args.size() > 2) return fail("expected call OBJECT.Component.Operation [ARG]");
        if (!ref(args[0])) return false;
        if (args.size() == 2) c->argument = word_value(args[1]);
    } else if (cmd == "set") {
        c->kind = K::Set;
        if (!count(2, "set OBJECT.Component.field VALUE") || !ref(args[0])) return false;
        c->argument = word_value(args[1]);
    } else if (cmd == "setting" || cmd == "unset") {
        c->kind = cmd == "setting" ? K::Setting : K::Unset;
        if (!count(cmd == "setting" ? 2 : 1, cmd == "setting" ? "setting KEY VALUE" : "unset KEY")) return false;
        c->name = args[0].text;
        auto type = type_of ? type_of(c->name) : std::nullopt;
        if (!type) return fail("unknown settings key \"" + c->name + "\"");
        c->setting_type = *type;
        if (c->kind == K::Setting) {
            Value v = word_value(args[1]);
            if (*type == SettingType::String) {
                v = args[1].text;
            } else if (*type == SettingType::Int && !std::holds_alternative<int>(v)) {
                return fail("\"" + c->name + "\" holds a whole number, found " + shown(args[1]));
            } else if (*type == SettingType::Float && !std::holds_alternative<int>(v) && !std::holds_alternative<double>(v)) {
                return fail("\"" + c->name + "\" holds a number, found " + shown(args[1]));
            }
            c->argument = v;
        }
    } else if (cmd == "online") {
        c->kind = K::Online;
        if (!count(1, "online yes or online no")) return false;
        if (args[0].text != "yes" && args[0].text != "no") return fail("expected yes or no, found " + shown(args[0]));
        c->flag = args[0].text == "yes";
    } else if (cmd == "clock") {
        c->kind = K::Clock;
        if (!count(1, "clock YYYY-MM-DDTHH:MM:SS")) return false;
        if (!read_clock(args[0].text, &c->time))
            return fail("expected a local time YYYY-MM-DDTHH:MM:SS, found " + shown(args[0]));
    } else if (cmd == "random") {
        if (args.empty() || (args[0].text != "int" && args[0].text != "float"))
            return fail("expected random int N... or random float X...");
        bool ints = args[0].text == "int";
        c->kind = ints ? K::RandomInt : K::RandomFloat;
        if (args.size() < 2) return fail(std::string("expected at least one value after random ") + args[0].text);
        for (std::size_t i = 1; i < args.size(); ++i) {
            Value v;
            bool ok = !args[i].quoted && read_number(args[i].text, &v);
            if (!ok || (ints && !std::holds_alternative<int>(v)))
                return fail(std::string("expected ") + (ints ? "a whole number" : "a number") + ", found " + shown(args[i]));
            c->values.push_back(as_double(v));
        }
    } else if (cmd == "seed") {
        c->kind = K::Seed;
        if (!count(1, "seed N")) return false;
        if (args[0].quoted || !read_uint64(args[0].text, &c->seed))
            return fail("expected a whole number of 0 or more, found " + shown(args[0]));
    } else if (cmd == "expect") {
        c->kind = K::Expect;
        Condition parsed;
        if (!condition(args, &parsed)) return false;
        c->condition = std::make_shared<const Condition>(std::move(parsed));
    } else if (cmd == "print") {
        c->kind = K::Print;
        if (args.empty()) return fail("expected an expression after print");
        Parser p{args, 0, type_of, {}};
        Expr parsed;
        if (!p.expression(&parsed)) return fail(p.error);
        if (!p.at_end()) return fail("unexpected " + shown(args[p.pos]) + " after the expression");
        c->expr = std::make_shared<const Expr>(std::move(parsed));
    } else if (cmd == "screenshot") {
        c->kind = K::Screenshot;
        if (!count(1, "screenshot FILE.png")) return false;
        c->name = args[0].text;
        std::string ext = c->name.size() >= 4 ? c->name.substr(c->name.size() - 4) : "";
        for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext != ".png" || c->name.size() == 4) return fail("expected a file name ending in .png, found " + shown(args[0]));
    } else if (const ExtraCommand* x = extra ? extra(cmd) : nullptr) {
        c->kind = K::Extra;
        c->name = cmd;
        if (args.size() < x->min_words || args.size() > x->max_words) return fail("expected " + x->form);
        for (const Token& t : args) c->words.push_back(t.text);
    } else {
        return fail("unknown command " + shown(head) + " (the commands are " + kCommands + ")");
    }
    return true;
}

}  // namespace

Script parse_script(std::string_view text, const std::string& file, const SettingTypeOf& type_of,
                    std::vector<ParseError>* errors, const ExtraCommands& extra) {
    Script script;
    script.file = file;
    for_each_command(text, type_of, [&](Command&& c) {
        script.commands.push_back(std::move(c));
        return true;
    }, errors, extra);
    return script;
}

void for_each_command(std::string_view text, const SettingTypeOf& type_of, const std::function<bool(Command&&)>& each,
                      std::vector<ParseError>* errors, const ExtraCommands& extra) {
    int line_number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++line_number;
        std::vector<Token> words;
        std::string error, code;
        if (!tokenize(line, &words, &error, &code)) {
            std::string src(line);
            while (!src.empty() && (src.back() == '\r' || src.back() == ' ')) src.pop_back();
            errors->push_back({line_number, src.substr(src.find_first_not_of(" \t") == std::string::npos ? 0 : src.find_first_not_of(" \t")), error});
        } else if (!words.empty()) {
            Command c;
            c.line = line_number;
            c.source = code;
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
