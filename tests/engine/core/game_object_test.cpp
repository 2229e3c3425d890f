// What an object keeps about itself between changes: whether it is active in the scene, and the
// components found by type.
#include "engine/core/game_object.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Active in the scene, worked out by walking up the parents.
bool walked_active(const GameObject& o) {
    // Starts at the object itself, so its own flag counts too, and stops at the first one that is
    // off. A root has no parent, which ends the walk.
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->active_self()) return false;
    return true;
}

// The flag the object reports must agree with a fresh walk after each change, including for
// descendants that were not touched themselves.
TEST(ActiveInScene, FollowsEveryChangeOfFlagsAndParents) {
    EngineFixture f;
    Scene& s = f.load([](Scene& s) {
        auto& a = s.create("A");
        a.add_child("A1");
        a.add_child("A2").add_child("A2a");
        auto& b = s.create("B");
        b.add_child("B1");
        // Switched off after B1 was added, so B1 starts with its own flag on but inactive in the
        // scene.
        b.set_active(false);
    });
    // Objects are looked up by name again at each step, because the steps move them between
    // parents and scenes. The active scene is searched first, then the persistent one, and the
    // first match wins.
    auto at = [&](const std::string& path) {
        GameObject* found = nullptr;
        f.engine.scenes().active()->visit_all([&](GameObject& o) {
            if (!found && o.name() == path) found = &o;
        });
        f.engine.scenes().persistent().visit_all([&](GameObject& o) {
            if (!found && o.name() == path) found = &o;
        });
        EXPECT_NE(found, nullptr) << path;
        return found;
    };
    // Applied one after another; after each, every object is checked against the walk.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a root goes off", [&] { at("A")->set_active(false); }},
        {"and on again", [&] { at("A")->set_active(true); }},
        {"a middle object goes off", [&] { at("A2")->set_active(false); }},
        {"its child moves under an inactive root", [&] { at("A2a")->set_parent(at("B")); }},
        {"and becomes a root", [&] { at("A2a")->set_parent(nullptr); }},
        {"a child is added under an inactive root", [&] { at("B")->add_child("B2"); }},
        {"the inactive root goes on", [&] { at("B")->set_active(true); }},
        {"an active subtree moves under an inactive object", [&] { at("B")->set_parent(at("A2")); }},
        {"the inactive object's own child goes off and on", [&] {
             at("A1")->set_active(false);
             at("A1")->set_active(true);
         }},
        {"a root moves to the persistent scene", [&] {
             // Off before the move, so a whole inactive tree changes scene: by now A holds A1 and
             // A2, and B with its children sits under A2.
             at("A")->set_active(false);
             f.engine.scenes().keep_across_loads(*at("A"));
         }},
        {"an object is made under it", [&] { at("A1")->add_child("A1a"); }},
    };
    // The steps build on each other, so their order matters. A2a goes inactive with A2, stays so
    // under B, and turns active as a root without its own flag ever changing.
    for (const auto& [what, change] : steps) {
        change();
        auto check = [&](GameObject& o) {
            EXPECT_EQ(o.active_in_scene(), walked_active(o)) << what << ": " << o.name();
        };
        // Both scenes are visited because after the move A's tree is in the persistent one while
        // A2a stays behind as a root here.
        s.visit_all(check);
        f.engine.scenes().persistent().visit_all(check);
    }
}

// The two failed lookups come first on purpose: if a miss is remembered, adding a component has to
// make it forgotten.
TEST(ComponentLookup, FindsAComponentAddedAfterALookupThatFoundNone) {
    struct Shape : Behaviour {};
    struct Square : Shape {};
    struct Circle : Shape {};
    EngineFixture f;
    Scene& s = f.load([](Scene& s) { s.create("o"); });
    GameObject& o = *s.find("o");
    EXPECT_EQ(o.get<Shape>(), nullptr);
    EXPECT_EQ(o.get<Square>(), nullptr);
    Circle& circle = o.add<Circle>();
    Square& square = o.add<Square>();
    // The first of the asked type, in the order they were added, whatever was asked before.
    EXPECT_EQ(o.get<Shape>(), &circle);
    // Square was added second, but Circle is no Square, so the earlier component must not answer
    // for it.
    EXPECT_EQ(o.get<Square>(), &square);
    EXPECT_EQ(o.get<Circle>(), &circle);
    EXPECT_EQ(o.get<Behaviour>(), &circle);
}

}  // namespace
