#pragma once
// A class's members as scripts, scene builders and the class registry see them, listed once: its
// fields and operations feed its inspect(), its class-wide fields (static members) feed the class
// registry, each with the value a fresh run starts with as its reset.
//
//   const engine::Members<WheelManager>& WheelManager::members() {
//       using M = engine::Members<WheelManager>;
//       static const M list{
//           M::field("minSpinTime", &WheelManager::minSpinTime),
//           M::read_only("busy", [](const WheelManager& w) { return engine::Value(w.m_busy); }),
//           M::op("SpinTheWheel", &WheelManager::SpinTheWheel),
//           M::op("SimulateTheWheel", &WheelManager::SimulateTheWheel),  // its int from the argument
//           M::class_field("RestartString", &RestartString, "null"),
//       };
//       return list;
//   }
//   void WheelManager::inspect(engine::Inspector& in) { members().inspect(*this, in); }
//   void WheelManager::register_class() { members().register_class("WheelManager"); }
//
// Entries are listed in the inspector in the order they are written.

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

template <class C>
class Members {
public:
    struct Member {
        std::function<void(C&, Inspector&)> on_object;  // a field or an operation of an object
        std::function<void(Inspector&)> on_class;       // a class-wide one
        std::function<void()> reset;                    // puts a class-wide field back
    };

    Members(std::initializer_list<Member> list) : m_list(list) {}

    // A field of the class (or of a base of it), read and written through its reference.
    template <class T, class B>
    static Member field(std::string name, T B::*p) {
        return {[name = std::move(name), p](C& c, Inspector& in) { in.field(name, c.*p); }, {}, {}};
    }
    // A field scripts read and cannot set: what `get` makes of the object.
    template <class Get>
    static Member read_only(std::string name, Get get) {
        return {[name = std::move(name), get](C& c, Inspector& in) { in.read_only(name, [&c, get] { return Value(get(c)); }); },
                {},
                {}};
    }
    template <class B>
    static Member op(std::string name, void (B::*fn)()) {
        return {[name = std::move(name), fn](C& c, Inspector& in) { in.op(name, [&c, fn] { (c.*fn)(); }); }, {}, {}};
    }
    template <class B, class A>
    static Member op(std::string name, void (B::*fn)(A)) {
        return {[name = std::move(name), fn](C& c, Inspector& in) {
                    in.op(name, [&c, fn](const Value& v) { (c.*fn)(argument_as<A>(v)); });
                },
                {},
                {}};
    }
    // An operation written out: `fn` is called with the object (an operation with default arguments).
    template <class F, class = std::enable_if_t<std::is_invocable_v<F, C&>>>
    static Member op(std::string name, F fn) {
        return {[name = std::move(name), fn](C& c, Inspector& in) { in.op(name, [&c, fn] { fn(c); }); }, {}, {}};
    }
    // A class-wide field, and the value a fresh run starts with.
    template <class T, class V>
    static Member class_field(std::string name, T* p, V start) {
        return {{}, [name = std::move(name), p](Inspector& in) { in.field(name, *p); }, [p, value = T(start)] { *p = value; }};
    }

    void inspect(C& object, Inspector& in) const {
        for (const Member& m : m_list)
            if (m.on_object) m.on_object(object, in);
    }
    void inspect_class(Inspector& in) const {
        for (const Member& m : m_list)
            if (m.on_class) m.on_class(in);
    }
    void reset_class() const {
        for (const Member& m : m_list)
            if (m.reset) m.reset();
    }
    // Registers the class's class-wide fields and their resets under its name.
    void register_class(const std::string& class_name) const {
        ClassRegistry::instance().add(
            class_name, [this](Inspector& in) { inspect_class(in); }, [this] { reset_class(); });
    }

private:
    std::vector<Member> m_list;
};

}  // namespace engine
