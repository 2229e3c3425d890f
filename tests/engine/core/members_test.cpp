/*
 * Drives one member table from both of its sides: per object through an Inspector, and class-wide
 * through a ClassRegistry. Inspecting a Probe fills the inspector with fields and operations bound
 * to that object, so writes and calls land on it directly. Registering the same table under a
 * class name exposes just the static fields, which the registry can put back to the start values
 * given in the table. The statics are shared by the whole process, so a test that writes them has
 * to reset them.
 */
#include "engine/core/members.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"

namespace {

using engine::Inspector;
using engine::Value;

struct Base {
    int level = 1;
    void LevelUp() { ++level; }
};

// A class of each kind of member: its own and its base's fields and operations, a read-only view,
// and class-wide fields with the values a fresh run starts with.
struct Probe : Base {
    float speed = 0.5f;
    std::string label = "a";
    engine::GameObject* panel = nullptr;
    std::vector<std::string> calls;
    static std::string Restart;
    static bool Enabled;

    // A pointer to member carries no default argument, so the table wraps the no-argument form in
    // a lambda ("Pick", which gives 3) and binds the method itself as "PickOne".
    void Pick(int n = 3) { calls.push_back("Pick " + std::to_string(n)); }
    void Name(const std::string& s) { calls.push_back("Name " + s); }
    void Scale(float f) { speed *= f; }

    static const engine::Members<Probe> members;
};
std::string Probe::Restart = "null";
// The order here is the order the inspector lists. The class-wide entries stand among the others
// to show that each side skips what is not its own.
const engine::Members<Probe> Probe::members{
    engine::field("speed", &Probe::speed),
    engine::field("level", &Probe::level),
    engine::class_field("Restart", &Restart, "null"),
    engine::field("label", &Probe::label),
    engine::field("panel", &Probe::panel),
    engine::read_only<Probe>("calls", [](const Probe& p) { return static_cast<int>(p.calls.size()); }),
    engine::op("LevelUp", &Probe::LevelUp),
    engine::op<Probe>("Pick", [](Probe& p) { p.Pick(); }),
    engine::op("PickOne", &Probe::Pick),
    engine::op("Name", &Probe::Name),
    engine::op("Scale", &Probe::Scale),
    engine::class_field("Enabled", &Enabled, true),
};
// A constant initialiser, so the value is in place before the table above is built, although it is
// written after it.
bool Probe::Enabled = true;

std::vector<std::string> field_names(const Inspector& in) {
    std::vector<std::string> names;
    for (const auto& f : in.fields()) names.push_back(f.name);
    return names;
}

TEST(Members, AnObjectShowsItsFieldsAndOperationsInTheirOrderAndNoClassWideOnes) {
    Probe p;
    Inspector in;
    Probe::members.inspect(p, in);
    EXPECT_EQ(field_names(in), (std::vector<std::string>{"speed", "level", "label", "panel", "calls"}));
    ASSERT_EQ(in.ops().size(), 5u);
    EXPECT_FALSE(in.find_op("LevelUp")->takes_argument);
    EXPECT_TRUE(in.find_op("PickOne")->takes_argument);

    // Fields are the object's own: a write through the inspector is seen by the object, and back.
    EXPECT_TRUE(in.find_field("speed")->set(Value(2)));
    EXPECT_FLOAT_EQ(p.speed, 2);
    p.label = "b";
    EXPECT_EQ(in.find_field("label")->get(), Value(std::string("b")));
    EXPECT_FALSE(in.find_field("calls")->set(Value(4)));
    // An object pointer cannot be set from text, and a null one reads as "none".
    EXPECT_FALSE(in.find_field("panel")->set(Value(std::string("x"))));
    EXPECT_EQ(in.find_field("panel")->get(), Value(std::string("none")));

    // Operations take their argument as their parameter's type; a base's operation acts on the object.
    in.find_op("LevelUp")->call({});
    in.find_op("Pick")->call({});
    // The double 5.0 reaches Pick as the int 5, and below the int 7 reaches Name as the text "7".
    in.find_op("PickOne")->call(Value(5.0));
    in.find_op("Name")->call(Value(7));
    // Speed was set to 2 above, so 2 * 0.25 gives the 0.5 expected below.
    in.find_op("Scale")->call(Value(0.25));
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Pick 3", "Pick 5", "Name 7"}));
    EXPECT_FLOAT_EQ(p.speed, 0.5f);
    EXPECT_EQ(in.find_field("calls")->get(), Value(3));
}

TEST(Members, TheClassWideFieldsAreRegisteredAndResetToTheirStartValues) {
    engine::ClassRegistry classes;
    Probe::members.register_class(classes, "MembersProbe");
    Inspector in;
    ASSERT_TRUE(classes.inspect("MembersProbe", in));
    EXPECT_EQ(field_names(in), (std::vector<std::string>{"Restart", "Enabled"}));
    EXPECT_TRUE(in.ops().empty());

    ASSERT_TRUE(in.find_field("Restart")->set(Value(std::string("Computer"))));
    ASSERT_TRUE(in.find_field("Enabled")->set(Value(false)));
    EXPECT_EQ(Probe::Restart, "Computer");
    classes.reset_all();
    EXPECT_EQ(Probe::Restart, "null");
    EXPECT_TRUE(Probe::Enabled);
}

}  // namespace
