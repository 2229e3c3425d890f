// The order of one frame, lifecycles, lookups, deferred destruction and scene loading.
#include "engine/runtime/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Where Phases writes its entries; null turns the logging off. It points at a test's local vector,
// so a test sets it before loading its scene and clears it before that vector goes away.
std::vector<std::string>* g_log = nullptr;

// Logs each callback as its id and the phase, so the order among several objects and phases can be
// read from a single list.
struct Phases : Behaviour {
    std::string id;
    explicit Phases(std::string i) : id(std::move(i)) {}
    void say(const std::string& what) {
        if (g_log) g_log->push_back(id + ":" + what);
    }
    void awake() override { say("awake"); }
    void start() override {
        say("start");
        start_routine(loop());
    }
    void update() override { say("update"); }
    void late_update() override { say("late"); }
    void fixed_update() override { say("fixed"); }
    void on_overlap_begin(Collider&) override { say("overlap"); }
    void on_destroy() override { say("destroy"); }
    // The loop never returns but gives way twice in each turn. NextFrame resumes it after the
    // updates and before the late updates, EndOfFrame after the drawing. As start only reaches the
    // first wait, nothing is logged from here in the frame that starts it.
    Routine loop() {
        for (;;) {
            co_await NextFrame{};
            say("routine");
            co_await EndOfFrame{};
            say("endframe");
        }
    }
};

TEST(FrameOrder, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    std::vector<std::string> log;
    g_log = &log;
    {
        // The fixture lives in its own block so that it is torn down while g_log still points at
        // the log; the destroy entries are checked after the block.
        EngineFixture f;
        // Puts the drawing into the same list, which fixes its place between the late updates and
        // the end of the frame.
        f.engine.set_draw_callback([&] { log.push_back("draw"); });
        f.load([](Scene& s) {
            auto& a = s.create("a");
            a.add<Phases>("a");
            a.add<Collider>(Vec2{1, 1});
            auto& b = s.create("b");
            b.add<Phases>("b");
            // Neither object is moved, so the two colliders lie on each other and the first
            // physics step reports the overlap to both.
            b.add<Collider>(Vec2{1, 1});
        });
        // Awake has run during the load, while start waits for the first frame.
        EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "b:awake"}));
        log.clear();
        // 0.02 s: exactly one physics step in the frame.
        f.engine.frame(0.02);
        EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:overlap", "b:overlap",
                                                 "a:update", "b:update", "a:late", "b:late", "draw"}));
        log.clear();
        f.engine.frame(0.02);
        // Start and the beginning of the overlap do not come again, and the routines make their
        // first full turn.
        EXPECT_EQ(log, (std::vector<std::string>{"a:fixed", "b:fixed", "a:update", "b:update", "a:routine",
                                                 "b:routine", "a:late", "b:late", "draw", "a:endframe",
                                                 "b:endframe"}));
        log.clear();
    }
    // Teardown goes against the order of creation, so b is destroyed before a.
    EXPECT_EQ(log, (std::vector<std::string>{"b:destroy", "a:destroy"}));
    g_log = nullptr;
}

TEST(FrameOrder, PhysicsStepsFollowGameTimeAndStopAtScaleZero) {
    int steps = 0;
    struct Counter : Behaviour {
        int* n;
        explicit Counter(int* c) : n(c) {}
        void fixed_update() override { ++*n; }
    };
    EngineFixture f;
    f.load([&](Scene& s) { s.create("c").add<Counter>(&steps); });
    // At 0.02 s a step, 1 s gives 50 steps, and the 0.1 s at the end gives 5 more. At scale 0 the
    // frames still run but take no step.
    f.run(1.0);
    EXPECT_EQ(steps, 50);
    f.engine.clock().set_time_scale(0);
    f.run(1.0);
    EXPECT_EQ(steps, 50);
    f.engine.clock().set_time_scale(1);
    f.run(0.1);
    EXPECT_EQ(steps, 55);
}

// The frame keeps its lists of components between frames until something changes: every kind of
// change is seen by the next frame, a change made during a frame by the components after it.
TEST(FrameLists, EachKindOfChangeIsSeenByTheNextFrame) {
    std::vector<std::string> log;
    struct Ticker : Behaviour {
        std::vector<std::string>* log;
        std::string id;
        std::function<void()> on_update;
        Ticker(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
        void update() override {
            log->push_back(id);
            // The callback is taken out before it is called, so the change it makes happens in one
            // frame only and does not repeat in the frame after.
            if (on_update) std::exchange(on_update, nullptr)();
        }
    };
    // Two frames are expected for each case because some changes take a frame to settle: the first
    // is the one right after the change, the second the one after that.
    struct Case {
        const char* what;
        std::function<void(Scene&, std::vector<std::string>*)> change;
        std::vector<std::string> next_frame, frame_after;
    };
    // The scene's roots: "a", "b", "c" (inactive) and "d" (its component disabled).
    auto obj = [](Scene& s, const char* name) { return s.root(std::string("abcd").find(name[0])); };
    // The order is parent before child and sibling by sibling, so a1 comes between a and b. A
    // destroyed object still updates in the next frame, as it is removed at that frame's end.
    // During a frame, switching b off takes effect at once, but c switched on by a has to wait for
    // the following frame.
    const std::vector<Case> cases = {
        {"nothing", [](Scene&, auto*) {}, {"a", "b"}, {"a", "b"}},
        {"an object goes on", [&](Scene& s, auto*) { obj(s, "c")->set_active(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"an object goes off", [&](Scene& s, auto*) { obj(s, "a")->set_active(false); }, {"b"}, {"b"}},
        {"a component is enabled", [&](Scene& s, auto*) { obj(s, "d")->get<Ticker>()->set_enabled(true); },
         {"a", "b", "d"}, {"a", "b", "d"}},
        {"a component is disabled", [&](Scene& s, auto*) { obj(s, "a")->get<Ticker>()->set_enabled(false); }, {"b"}, {"b"}},
        {"a component is added", [&](Scene& s, auto* l) { obj(s, "b")->add<Ticker>(l, "b2"); }, {"a", "b", "b2"},
         {"a", "b", "b2"}},
        {"a child is added", [&](Scene& s, auto* l) { obj(s, "a")->add_child("a1").add<Ticker>(l, "a1"); },
         {"a", "a1", "b"}, {"a", "a1", "b"}},
        {"an object is brought to the front", [&](Scene& s, auto*) { obj(s, "a")->set_as_last_sibling(); }, {"b", "a"},
         {"b", "a"}},
        {"an object moves under another", [&](Scene& s, auto*) { obj(s, "a")->set_parent(obj(s, "b")); }, {"b", "a"},
         {"b", "a"}},
        {"an object is destroyed", [&](Scene& s, auto*) { obj(s, "a")->destroy(); }, {"a", "b"}, {"b"}},
        {"a component switches the next one off during the frame",
         [&](Scene& s, auto*) { obj(s, "a")->get<Ticker>()->on_update = [&s, obj] { obj(s, "b")->set_active(false); }; },
         {"a"}, {"a"}},
        {"a component switches one on during the frame",
         [&](Scene& s, auto*) { obj(s, "a")->get<Ticker>()->on_update = [&s, obj] { obj(s, "c")->set_active(true); }; },
         {"a", "b"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh engine, so no change carries over into the next one.
        EngineFixture f;
        Scene& s = f.load([&](Scene& s) {
            s.create("a").add<Ticker>(&log, "a");
            s.create("b").add<Ticker>(&log, "b");
            auto& hidden = s.create("c");
            hidden.add<Ticker>(&log, "c");
            hidden.set_active(false);
            s.create("d").add<Ticker>(&log, "d").set_enabled(false);
        });
        // Lets the components start and the lists be built, so that the change meets lists already
        // in use.
        f.frames(2);
        c.change(s, &log);
        log.clear();
        f.frames(1);
        EXPECT_EQ(log, c.next_frame) << c.what;
        log.clear();
        f.frames(1);
        EXPECT_EQ(log, c.frame_after) << c.what;
    }
}

TEST(FrameLists, StepsEachFrameWhileAComponentThatStepsIsNotAtRest) {
    // A component that eases a value and says when it is there; one without steps never counts.
    struct Easing : Behaviour {
        float value = 0, target = 0;
        // Halves the distance in each frame. From 0 to 1 it goes 0.5, 0.75, 0.875 and so on, and
        // float rounding makes it exactly 1 after some 25 frames, which is why at_rest can compare
        // for equality.
        void update() override { value += (target - value) / 2; }
        bool at_rest() const override { return value == target; }
    };
    struct Still : Behaviour {};
    Engine engine;
    Easing* easing = nullptr;
    GameObject* holder = nullptr;
    engine.scenes().register_scene("s", [&](Scene& s) {
        s.create("still").add<Still>();
        holder = &s.create("easing");
        easing = &holder->add<Easing>();
    });
    engine.scenes().load_now("s");
    EXPECT_TRUE(engine.steps_each_frame()) << "before the first frame its components are still to start";
    engine.frame(0.016);
    engine.frame(0.016);
    EXPECT_FALSE(engine.steps_each_frame()) << "at its target";
    // Changed from outside with no frame in between, so the next answer has to come from asking
    // the component again and not from what the last frame found.
    easing->target = 1;
    EXPECT_TRUE(engine.steps_each_frame());
    int n = 0;
    // The bound of 200 ends the loop even if the value never comes to rest; the check on the value
    // would then tell how far it got.
    for (; engine.steps_each_frame() && n < 200; ++n) engine.frame(0.016);
    EXPECT_FLOAT_EQ(easing->value, 1);
    EXPECT_GT(n, 1);
    // Puts the component off its target again, so that only the inactive object can explain the
    // false answer below.
    easing->target = 2;
    holder->set_active(false);
    engine.frame(0.016);
    EXPECT_FALSE(engine.steps_each_frame()) << "an inactive component does not step";
    holder->set_active(true);
    EXPECT_TRUE(engine.steps_each_frame()) << "and counts again once active";
}

TEST(Lifecycle, InactiveObjectsAwakeAndStartOnlyOnceActivated) {
    std::vector<std::string> log;
    g_log = &log;
    EngineFixture f;
    GameObject* hidden = nullptr;
    f.load([&](Scene& s) {
        hidden = &s.create("hidden");
        // Switched off before the component is added, so that adding it does not wake it.
        hidden->set_active(false);
        hidden->add<Phases>("h");
    });
    f.frames(2);
    EXPECT_TRUE(log.empty());
    hidden->set_active(true);
    // Awake runs inside set_active, without waiting for a frame; start comes with the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"h:awake"}));
    f.frames(1);
    EXPECT_EQ(log[1], "h:start");
    EXPECT_NE(std::find(log.begin(), log.end(), "h:update"), log.end());
    // Cleared while the fixture is still alive, so the destroy callbacks of its teardown log
    // nothing.
    g_log = nullptr;
}

TEST(Lookups, SkipInactiveObjectsAndFollowHierarchyOrder) {
    EngineFixture f;
    // The roots are group, hidden and item, in that order. Group holds two children named item, of
    // which only the second is active, and hidden is switched off with deep below it.
    Scene& s = f.load([](Scene& s) {
        auto& a = s.create("group");
        auto& first = a.add_child("item");
        first.set_tag("T");
        first.set_active(false);
        auto& second = a.add_child("item");
        second.set_tag("T");
        second.set_name("item");
        auto& hidden_parent = s.create("hidden");
        hidden_parent.set_active(false);
        hidden_parent.add_child("deep").set_tag("T");
        s.create("item").set_tag("T");
    });
    GameObject* group = s.find("group");
    ASSERT_NE(group, nullptr);
    // The search goes down into group before it reaches the root named item, so the second child
    // wins over that root.
    EXPECT_EQ(s.find("item"), group->child(1));
    EXPECT_EQ(s.find("deep"), nullptr);
    EXPECT_EQ(s.find_with_tag("T"), group->child(1));
    auto all = s.find_all_with_tag("T");
    // Four objects carry the tag, but the first child is off and deep lies below an inactive
    // parent, which leaves two.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], group->child(1));
    EXPECT_EQ(all[1], s.root(2));
    EXPECT_EQ(s.find_path("group/item"), group->child(1));
    EXPECT_FALSE(group->child(0)->active_in_scene());
    EXPECT_FALSE(s.root(1)->child(0)->active_in_scene());
    // Its own flag is still on: active_self looks at the object alone, active_in_scene at its
    // parents too.
    EXPECT_TRUE(s.root(1)->child(0)->active_self());
}

TEST(Lookups, ByComponentTypeReturnsTheFirstActive) {
    struct Marker : Behaviour {};
    EngineFixture f;
    Scene& s = f.load([](Scene& s) {
        auto& off = s.create("off");
        off.add<Marker>();
        // The inactive one is created first, so a lookup that ignored activity would return it and
        // the check below would fail.
        off.set_active(false);
        s.create("on").add<Marker>();
    });
    ASSERT_NE(s.find_component<Marker>(), nullptr);
    EXPECT_EQ(&s.find_component<Marker>()->object(), s.find("on"));
    EXPECT_EQ(s.find_components<Marker>().size(), 1u);
}

TEST(Destruction, IsDeferredToTheEndOfTheFrame) {
    struct Killer : Behaviour {
        GameObject* victim = nullptr;
        bool seen_after = false;
        void update() override {
            victim->destroy();
            // Looks for the victim right after destroying it, in the same update, when it must
            // still be found.
            seen_after = engine().scenes().find("victim") != nullptr;
        }
    };
    EngineFixture f;
    Killer* k = nullptr;
    Scene& s = f.load([&](Scene& s) {
        auto& v = s.create("victim");
        k = &s.create("killer").add<Killer>();
        k->victim = &v;
    });
    f.frames(1);
    EXPECT_TRUE(k->seen_after);
    EXPECT_EQ(s.find("victim"), nullptr);
    // Only the killer is left among the roots.
    EXPECT_EQ(s.root_count(), 1u);
}

TEST(SceneLoading, SwapsAtTheEndOfTheFrameAndKeepsSurvivors) {
    struct Ticker : Behaviour {
        int ticks = 0;
        void update() override { ++ticks; }
    };
    EngineFixture f;
    Ticker* kept = nullptr;
    f.engine.scenes().register_scene("A", [&](Scene& s) {
        auto& o = s.create("keeper");
        kept = &o.add<Ticker>();
        // Exempts the object from the swap, so the pointer to its component stays good after scene
        // B has taken over.
        s.engine().scenes().keep_across_loads(o);
    });
    f.engine.scenes().register_scene("B", [](Scene& s) { s.create("b-object"); });
    f.engine.scenes().load_now("A");
    f.frames(1);
    // An unknown name is refused by the return value. A known one is only noted, so the active
    // name stays A until the frame ends.
    EXPECT_FALSE(f.engine.scenes().load("Nowhere"));
    EXPECT_TRUE(f.engine.scenes().load("B"));
    EXPECT_EQ(f.engine.scenes().active_name(), "A");
    f.frames(1);
    EXPECT_EQ(f.engine.scenes().active_name(), "B");
    f.frames(3);
    // One frame in A, the frame that swaps and three in B make 5: the kept object misses no update
    // and is not started over.
    EXPECT_EQ(kept->ticks, 5);
    EXPECT_NE(f.engine.scenes().find("keeper"), nullptr);
}

// Calls posted from other threads run in the next frame's input phase; those waiting when the
// frame swaps scenes run before the swap, in the scene they were posted for; and the application
// delivers the last ones itself before it tears the game down.
TEST(SceneLoading, PostedCallsRunBeforeASwapAndWhenDeliveredAtTheEnd) {
    EngineFixture f;
    std::vector<std::string> ran;  // the scene each call ran in
    // Reads the scene's name when the call runs and not when it is posted, which is what tells the
    // two sides of a swap apart.
    auto note = [&] { ran.push_back(f.engine.scenes().active_name()); };
    struct Leaver : Behaviour {
        std::function<void()> at_update;
        void update() override {
            // Runs the hook during the updates, after the input phase has already delivered the
            // waiting calls.
            if (at_update) at_update();
        }
    };
    Leaver* leaver = nullptr;
    f.engine.scenes().register_scene("A", [&](Scene& s) { leaver = &s.create("leaver").add<Leaver>(); });
    f.engine.scenes().register_scene("B", [](Scene& s) { s.create("b"); });
    f.engine.scenes().load_now("A");
    f.frames(1);

    f.engine.post(note);
    EXPECT_TRUE(ran.empty());
    f.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A"})) << "in the next frame";

    // Posted after the frame's input phase, in the frame that leaves the scene.
    leaver->at_update = [&] {
        f.engine.post(note);
        // The leaver is not kept across loads and goes away with scene A, so this hook does not
        // run again in B.
        f.engine.scenes().load("B");
    };
    f.frames(1);
    EXPECT_EQ(f.engine.scenes().active_name(), "B");
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "A"})) << "before the swap";

    // Posted last, and a call it posts in turn.
    f.engine.post([&] {
        note();
        // Posted while the waiting calls are being delivered. The two B entries below show that
        // deliver_posted goes on until such late calls have run too.
        f.engine.post(note);
    });
    f.engine.deliver_posted();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "A", "B", "B"}));
    // Infinity means that nothing is due: no call is left over that would need another frame.
    EXPECT_EQ(f.engine.seconds_until_due(), std::numeric_limits<double>::infinity()) << "nothing left waiting";
}

TEST(SceneLoading, BackgroundLoadReportsProgressThenSwaps) {
    EngineFixture f;
    f.engine.scenes().register_scene("A", [](Scene& s) { s.create("a"); });
    f.engine.scenes().register_scene("B", [](Scene& s) { s.create("b"); });
    f.engine.scenes().load_now("A");
    // The returned operation is how the caller follows the load: the first frame moves its
    // progress above 0 with A still active, and the second swaps the scenes and sets done.
    auto op = f.engine.scenes().load_async("B");
    EXPECT_FALSE(op->done);
    f.frames(1);
    EXPECT_FALSE(op->done);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_EQ(f.engine.scenes().active_name(), "A");
    f.frames(1);
    EXPECT_TRUE(op->done);
    EXPECT_EQ(f.engine.scenes().active_name(), "B");
}

TEST(Transform, WorldPositionFollowsParentsScaleAndRotation) {
    EngineFixture f;
    Scene& s = f.load([](Scene& s) {
        auto& p = s.create("p");
        p.transform().set_local_position({1, 2, 0});
        p.transform().set_local_scale({2, 2, 1});
        p.transform().set_local_rotation(90);
        p.add_child("c").transform().set_local_position({1, 0, 0});
    });
    GameObject* c = s.find("p")->child(0);
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), turned
    // by 90 degrees (0, 2), and moved by (1, 2) it is (1, 4).
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    // The same way back: (3, 2) less (1, 2) is (2, 0), turned by -90 degrees (0, -2), and halved
    // it is (0, -1).
    c->transform().set_position({3, 2, 0});
    EXPECT_NEAR(c->transform().local_position().x, 0, 1e-5);
    EXPECT_NEAR(c->transform().local_position().y, -1, 1e-5);
}

TEST(Hierarchy, LastSiblingIsDrawnLast) {
    EngineFixture f;
    Scene& s = f.load([](Scene& s) {
        auto& p = s.create("p");
        p.add_child("one");
        p.add_child("two");
        p.add_child("three");
    });
    GameObject* p = s.find("p");
    // The others keep their order and move up by one, so the children are now two, three, one.
    p->child(0)->set_as_last_sibling();
    EXPECT_EQ(p->child(0)->name(), "two");
    EXPECT_EQ(p->child(2)->name(), "one");
    EXPECT_EQ(p->child(2)->sibling_index(), 2u);
}

}  // namespace

namespace {

TEST(Templates, EachCopyIsBuiltAfreshAndWakesInALiveScene) {
    struct Counter : engine::Behaviour {
        int awakes = 0;
        int value = 0;
        void awake() override { ++awakes; }
    };
    EngineFixture f;
    engine::Scene& s = f.load([](engine::Scene& s) { s.create("display"); });
    // A template is a function that builds the object and not a stored object to copy. Without a
    // parent the result becomes a root of the scene.
    engine::Template effect = [](engine::GameObject* parent, engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& o = parent ? parent->add_child("effect") : scene.create("effect");
        o.transform().set_local_position({0, 1, 0});
        o.add<Counter>();
        return o;
    };
    engine::GameObject* display = s.find("display");
    engine::GameObject& a = effect(display, s);
    engine::GameObject& b = effect(display, s);
    // Written to one copy only; the other must keep its 0, as the two share no component.
    a.get<Counter>()->value = 7;
    EXPECT_EQ(display->child_count(), 2u);
    EXPECT_EQ(b.get<Counter>()->value, 0);
    // No frame has run since the copy was made: in a live scene awake comes as soon as the
    // component is added, and only once.
    EXPECT_EQ(a.get<Counter>()->awakes, 1);
    EXPECT_EQ(b.transform().local_position().y, 1);
}

}  // namespace
