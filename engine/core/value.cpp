/*
 * Converts a Value to and from text and reads it as a wanted type. The readers that take ok set it
 * to true first and to false only when no conversion fits, returning false or 0 then. Numbers held
 * as text go through parse_value, so its rules decide what as_int and as_double accept.
 */
#include "engine/core/value.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string to_text(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // Nine significant digits without trailing zeros: 2.0 gives "2", which parse_value
            // reads back as an int.
            std::snprintf(buf, sizeof buf, "%.9g", d);
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

Value parse_value(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    int i = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    // The whole text must be used up: "12abc" stays text, while "3000000000" overflows int here
    // and becomes a double below.
    if (ec == std::errc() && p == text.data() + text.size() && !text.empty()) return i;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // For empty text strtod leaves end at the start, which is also the end, so without the empty
    // check it would count as the number 0.
    if (!text.empty() && end == text.c_str() + text.size()) return d;
    return text;
}

bool as_bool(const Value& v, bool* ok) {
    if (ok) *ok = true;
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<int>(&v)) return *i != 0;
    if (auto s = std::get_if<std::string>(&v)) {
        // Only these two words count: the text "1" fails although the int 1 reads as true.
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    if (ok) *ok = false;
    return false;
}

int as_int(const Value& v, bool* ok) {
    if (ok) *ok = true;
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) {
        // A whole number outside int's range is no int (casting it would be undefined).
        if (std::floor(*d) == *d && *d >= INT_MIN && *d <= INT_MAX) return static_cast<int>(*d);
    }
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto s = std::get_if<std::string>(&v)) {
        Value parsed = parse_value(*s);
        // The text "3.0" parses as a double and is refused here, although the double 3.0 itself
        // converts.
        if (std::holds_alternative<int>(parsed)) return std::get<int>(parsed);
    }
    if (ok) *ok = false;
    return 0;
}

double as_double(const Value& v, bool* ok) {
    if (ok) *ok = true;
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto s = std::get_if<std::string>(&v)) {
        Value parsed = parse_value(*s);
        if (auto pi = std::get_if<int>(&parsed)) return *pi;
        if (auto pd = std::get_if<double>(&parsed)) return *pd;
    }
    if (ok) *ok = false;
    return 0.0;
}

std::string as_string(const Value& v) { return to_text(v); }

}  // namespace engine
