#pragma once
// A class's members as scripts, scene builders and the class registry see them, listed once: its
// fields and operations feed its inspect(), its class-wide fields (static members) feed the class
// registry, each with the value a fresh run starts with as its reset.
//
//   const engine::Members<WheelManager> WheelManager::members{
//       engine::field("minSpinTime", &WheelManager::minSpinTime),
//       engine::read_only<WheelManager>("busy", [](const auto& self) { return engine::Value(self.m_busy); }),
//       engine::op("SpinTheWheel", &WheelManager::SpinTheWheel),
//       engine::op("SimulateTheWheel", &WheelManager::SimulateTheWheel),  // its int from the argument
//       engine::class_field("RestartString", &RestartString, "null"),
//   };
//   void WheelManager::inspect(engine::Inspector& in) { members.inspect(*this, in); }
//   void WheelManager::register_class(engine::ClassRegistry& classes) {
//       members.register_class(classes, "WheelManager");
//   }
//
// Entries are listed in the inspector in the order they are written; a base class's fields and
// operations are entries of the class too.

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/reflect.hpp"

namespace engine {

// An operation's argument from a script's or a button's value.
template <class A>
std::decay_t<A> argument_as(const Value& v) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, Value>)
        return v;
    else if constexpr (std::is_same_v<T, bool>)
        return as_bool(v);
    else if constexpr (std::is_same_v<T, int>)
        return as_int(v);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(as_double(v));
    else if constexpr (std::is_same_v<T, std::string>)
        return as_string(v);
    else
        static_assert(std::is_same_v<T, void>, "an operation's argument is a bool, an int, a number or a text");
}

// A class-wide field: what the class registry shows, and how a fresh run's value comes back.
struct ClassMember {
    std::function<void(Inspector&)> on_class;
    std::function<void()> reset;
};

template <class C>
struct Member {
    std::function<void(C&, Inspector&)> on_object;  // a field or an operation of an object
    ClassMember class_wide;

    Member(std::function<void(C&, Inspector&)> on) : on_object(std::move(on)) {}
    Member(ClassMember c) : class_wide(std::move(c)) {}
    // A base class's field or operation, as one of the class.
    template <class B, class = std::enable_if_t<std::is_base_of_v<B, C> && !std::is_same_v<B, C>>>
    Member(const Member<B>& b) : class_wide(b.class_wide) {
        if (b.on_object) on_object = [on = b.on_object](C& c, Inspector& in) { on(c, in); };
    }
};

// A field, read and written through its reference.
template <class T, class B>
Member<B> field(std::string name, T B::*p) {
    return {[name = std::move(name), p](B& c, Inspector& in) { in.field(name, c.*p); }};
}

// A field scripts read and cannot set: what `get` makes of the object.
template <class C, class Get>
Member<C> read_only(std::string name, Get get) {
    return {[name = std::move(name), get](C& c, Inspector& in) {
        in.read_only(name, [&c, get] { return Value(get(c)); });
    }};
}

template <class B>
Member<B> op(std::string name, void (B::*fn)()) {
    return {[name = std::move(name), fn](B& c, Inspector& in) { in.op(name, [&c, fn] { (c.*fn)(); }); }};
}

// An operation of one parameter, which gets the call's argument as its own type.
template <class B, class A>
Member<B> op(std::string name, void (B::*fn)(A)) {
    return {[name = std::move(name), fn](B& c, Inspector& in) {
        in.op(name, [&c, fn](const Value& v) { (c.*fn)(argument_as<A>(v)); });
    }};
}

// An operation written out: `fn` is called with the object (an operation with default arguments).
template <class C, class F, class = std::enable_if_t<std::is_invocable_v<F, C&>>>
Member<C> op(std::string name, F fn) {
    return {[name = std::move(name), fn](C& c, Inspector& in) { in.op(name, [&c, fn] { fn(c); }); }};
}

// A class-wide field, and the value a fresh run starts with.
template <class T, class V>
ClassMember class_field(std::string name, T* p, V start) {
    return {[name = std::move(name), p](Inspector& in) { in.field(name, *p); }, [p, value = T(start)] { *p = value; }};
}

template <class C>
class Members {
public:
    Members(std::initializer_list<Member<C>> list) : m_list(list) {}

    void inspect(C& object, Inspector& in) const {
        for (const Member<C>& m : m_list)
            if (m.on_object) m.on_object(object, in);
    }
    void inspect_class(Inspector& in) const {
        for (const Member<C>& m : m_list)
            if (m.class_wide.on_class) m.class_wide.on_class(in);
    }
    void reset_class() const {
        for (const Member<C>& m : m_list)
            if (m.class_wide.reset) m.class_wide.reset();
    }
    // Registers the class's class-wide fields and their resets under its name.
    void register_class(ClassRegistry& classes, const std::string& class_name) const {
        classes.add(
            class_name, [this](Inspector& in) { inspect_class(in); }, [this] { reset_class(); });
    }

private:
    std::vector<Member<C>> m_list;
};

}  // namespace engine
