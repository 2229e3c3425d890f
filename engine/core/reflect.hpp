#pragma once
// Inspection: a component lists its public fields and operations by name, the way an editor's
// inspector would. Scene builders bind buttons to operations through it, the script runner calls
// operations and reads and writes fields through it, and a debug overlay can show them.
//
//   void Dice::inspect(Inspector& in) {
//       in.field("timeLeft", timeLeft);
//       in.op("AutoButtonClick", [this] { AutoButtonClick(); });
//       in.op("SpecificDice", [this](const Value& v) { SpecificDice(as_int(v)); });
//   }

#include <functional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"

namespace engine {

class GameObject;

class Inspector {
public:
    struct Field {
        std::string name;
        std::function<Value()> get;
        std::function<bool(const Value&)> set;  // false when the value does not fit the field
    };
    struct Operation {
        std::string name;
        bool takes_argument = false;
        std::function<void(const Value&)> call;
    };

    void field(const std::string& name, bool& ref);
    void field(const std::string& name, int& ref);
    void field(const std::string& name, float& ref);
    void field(const std::string& name, double& ref);
    void field(const std::string& name, std::string& ref);
    // A reference to a scene object reads as its name (or "none"); it cannot be set from outside.
    void field(const std::string& name, GameObject*& ref);
    void read_only(const std::string& name, std::function<Value()> get);

    void op(const std::string& name, std::function<void()> fn);
    void op(const std::string& name, std::function<void(const Value&)> fn);

    const Field* find_field(const std::string& name) const;
    const Operation* find_op(const std::string& name) const;
    const std::vector<Field>& fields() const { return m_fields; }
    const std::vector<Operation>& ops() const { return m_ops; }

private:
    std::vector<Field> m_fields;
    std::vector<Operation> m_ops;
};

// Class-wide fields (static members) are inspected per class, before any scene exists. A class
// registered with a reset can be put back to the values a fresh run starts with: tests reset
// every class before each case, so no case depends on what an earlier one left behind. Each engine
// has its registry (World::classes()); its scenes register the classes they use.
class ClassRegistry {
public:
    using StaticInspect = std::function<void(Inspector&)>;
    using StaticReset = std::function<void()>;
    // Registering a class again replaces its entry.
    void add(const std::string& class_name, StaticInspect inspect, StaticReset reset = nullptr);
    // Fills `out` with the class-wide fields of the class; false when the class is unknown.
    bool inspect(const std::string& class_name, Inspector& out) const;
    bool knows(const std::string& class_name) const;
    // Runs the reset of every registered class, in the order they were first registered.
    void reset_all() const;

private:
    struct Entry {
        std::string name;
        StaticInspect inspect;
        StaticReset reset;
    };
    std::vector<Entry> m_classes;
};

}  // namespace engine
