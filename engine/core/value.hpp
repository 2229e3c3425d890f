#pragma once
// A loosely typed value, as scripts and inspectors see a field or an argument.

#include <string>
#include <variant>

namespace engine {

class GameObject;

using Value = std::variant<std::monostate, bool, int, double, std::string>;

std::string to_text(const Value& v);
// Reads "true"/"false", an integer, a number or else keeps the text.
Value parse_value(const std::string& text);

bool as_bool(const Value& v, bool* ok = nullptr);
int as_int(const Value& v, bool* ok = nullptr);
double as_double(const Value& v, bool* ok = nullptr);
std::string as_string(const Value& v);

}  // namespace engine
