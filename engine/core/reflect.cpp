/*
 * Gives access by name to the variables and functions of a component or class. A field becomes a
 * getter and a setter that hold a reference to the variable, so they act on its current value, and
 * the variable has to outlive the Inspector. A setter answers false and changes nothing when a
 * value does not fit. ClassRegistry stores callbacks per class name: one fills an Inspector on
 * request, an optional one resets the class.
 */
#include "engine/core/reflect.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

void Inspector::field(const std::string& name, bool& ref) {
    m_fields.push_back({name, [&ref] { return Value(ref); },
                        [&ref](const Value& v) {
                            bool ok = false;
                            bool b = as_bool(v, &ok);
                            if (ok) ref = b;
                            return ok;
                        }});
}

void Inspector::field(const std::string& name, int& ref) {
    m_fields.push_back({name, [&ref] { return Value(ref); },
                        [&ref](const Value& v) {
                            bool ok = false;
                            int i = as_int(v, &ok);
                            if (ok) ref = i;
                            return ok;
                        }});
}

// Reading widens to double and writing narrows to float, so 0.1 written here reads back rounded to
// float precision.
void Inspector::field(const std::string& name, float& ref) {
    m_fields.push_back({name, [&ref] { return Value(static_cast<double>(ref)); },
                        [&ref](const Value& v) {
                            bool ok = false;
                            double d = as_double(v, &ok);
                            if (ok) ref = static_cast<float>(d);
                            return ok;
                        }});
}

void Inspector::field(const std::string& name, double& ref) {
    m_fields.push_back({name, [&ref] { return Value(ref); },
                        [&ref](const Value& v) {
                            bool ok = false;
                            double d = as_double(v, &ok);
                            if (ok) ref = d;
                            return ok;
                        }});
}

void Inspector::field(const std::string& name, std::string& ref) {
    m_fields.push_back({name, [&ref] { return Value(ref); },
                        [&ref](const Value& v) {
                            // No success flag is asked for, so a string field accepts each value
                            // as its text.
                            ref = as_string(v);
                            return true;
                        }});
}

// The pointer itself is captured by reference, so the getter names the object it points to at the
// time of reading.
void Inspector::field(const std::string& name, GameObject*& ref) {
    m_fields.push_back({name, [&ref] { return Value(ref ? ref->name() : std::string("none")); },
                        [](const Value&) { return false; }});
}

void Inspector::read_only(const std::string& name, std::function<Value()> get) {
    m_fields.push_back({name, std::move(get), [](const Value&) { return false; }});
}

void Inspector::op(const std::string& name, std::function<void()> fn) {
    // Wrapped to the signature that m_ops stores: the argument is dropped, and takes_argument
    // stays false so that callers can tell the two kinds apart.
    m_ops.push_back({name, false, [fn = std::move(fn)](const Value&) { fn(); }});
}

void Inspector::op(const std::string& name, std::function<void(const Value&)> fn) {
    m_ops.push_back({name, true, std::move(fn)});
}

// The first entry wins when a name was added twice. The result points into m_fields, so adding
// another field can leave it dangling.
const Inspector::Field* Inspector::find_field(const std::string& name) const {
    for (const auto& f : m_fields)
        if (f.name == name) return &f;
    return nullptr;
}

const Inspector::Operation* Inspector::find_op(const std::string& name) const {
    for (const auto& o : m_ops)
        if (o.name == name) return &o;
    return nullptr;
}

void ClassRegistry::add(const std::string& class_name, StaticInspect inspect, StaticReset reset) {
    for (Entry& e : m_classes) {
        // Replacing in place keeps the position that reset_all() goes by. Registering again
        // without a reset also drops the earlier one.
        if (e.name == class_name) {
            e.inspect = std::move(inspect);
            e.reset = std::move(reset);
            return;
        }
    }
    m_classes.push_back({class_name, std::move(inspect), std::move(reset)});
}

bool ClassRegistry::inspect(const std::string& class_name, Inspector& out) const {
    for (const Entry& e : m_classes) {
        if (e.name == class_name) {
            e.inspect(out);
            return true;
        }
    }
    return false;
}

bool ClassRegistry::knows(const std::string& class_name) const {
    for (const Entry& e : m_classes)
        if (e.name == class_name) return true;
    return false;
}

void ClassRegistry::reset_all() const {
    for (const Entry& e : m_classes)
        if (e.reset) e.reset();
}

}  // namespace engine
