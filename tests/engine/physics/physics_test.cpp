// Overlap reports and taps on world colliders.
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/gfx/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Keeps an overlap count the way a token does: +1 on begin, -1 on end.
struct Counts : Behaviour {
    int begins = 0, stays = 0, ends = 0, taps = 0;
    int overlapping() const { return begins - ends; }
    void on_overlap_begin(Collider&) override { ++begins; }
    void on_overlap_stay(Collider&) override { ++stays; }
    void on_overlap_end(Collider&) override { ++ends; }
    void on_tap() override { ++taps; }
};

struct OverlapTest : ::testing::Test, EngineFixture {
    GameObject *a = nullptr, *b = nullptr;
    Counts *ca = nullptr, *cb = nullptr;
    void SetUp() override {
        load([this](Scene& s) {
            a = &s.create("a");
            a->add<Collider>(Vec2{1, 1});
            ca = &a->add<Counts>();
            b = &s.create("b");
            b->transform().set_position({5, 0, 0});
            b->add<Collider>(Vec2{1, 1});
            cb = &b->add<Counts>();
        });
    }
};

TEST_F(OverlapTest, BeginStayEndReachBothObjects) {
    run(0.1);
    EXPECT_EQ(ca->begins, 0);
    b->transform().set_position({0.5f, 0, 0});
    engine.frame(0.02);
    EXPECT_EQ(ca->begins, 1);
    EXPECT_EQ(cb->begins, 1);
    EXPECT_EQ(ca->stays, 0);
    engine.frame(0.06);  // three steps
    EXPECT_EQ(ca->stays, 3);
    EXPECT_EQ(cb->stays, 3);
    b->transform().set_position({1.0f, 0, 0});  // edges touching: no overlap
    engine.frame(0.02);
    EXPECT_EQ(ca->ends, 1);
    EXPECT_EQ(cb->ends, 1);
}

// A step that finds nothing changed keeps the last step's pairs; every way a box can move is a
// change that the next step sees.
TEST(OverlapChanges, EveryWayOfMovingABoxIsSeenByTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(GameObject& b, GameObject& holder)> move;
    };
    // "b" stands at x = 5, apart from "a" at 0 (boxes 1 wide); "holder" is an empty root at 0.
    const std::vector<Case> cases = {
        {"position", [](GameObject& b, GameObject&) { b.transform().set_position({0.5f, 0, 0}); }},
        {"local position", [](GameObject& b, GameObject&) { b.transform().set_local_position({-0.5f, 0, 0}); }},
        {"scale", [](GameObject& b, GameObject&) { b.transform().set_local_scale({20, 1, 1}); }},
        {"collider size", [](GameObject& b, GameObject&) { b.get<Collider>()->set_size({20, 1}); }},
        {"collider offset", [](GameObject& b, GameObject&) { b.get<Collider>()->set_offset({-4.8f, 0}); }},
        {"a new parent that is then moved", [](GameObject& b, GameObject& holder) {
             b.set_parent(&holder);
             holder.transform().set_local_position({-4.5f, 0, 0});
         }},
        {"a parent's rotation", [](GameObject& b, GameObject& holder) {
             holder.transform().set_local_position({2.5f, 0, 0});
             b.set_parent(&holder);
             b.transform().set_position({5, 0, 0});  // still at 5: 2.5 from the holder
             holder.transform().set_local_rotation(180);  // half a turn brings it to 0
         }},
        {"a parent's scale", [](GameObject& b, GameObject& holder) {
             b.set_parent(&holder);
             holder.transform().set_local_scale({0.1f, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        GameObject *a = nullptr, *b = nullptr, *holder = nullptr;
        f.load([&](Scene& s) {
            a = &s.create("a");
            a->add<Collider>(Vec2{1, 1});
            b = &s.create("b");
            b->transform().set_position({5, 0, 0});
            b->add<Collider>(Vec2{1, 1});
            holder = &s.create("holder");
        });
        Counts& counts = a->add<Counts>();
        f.engine.frame(0.06);  // steps that find nothing new
        ASSERT_EQ(counts.begins, 0) << c.what;
        c.move(*b, *holder);
        f.engine.frame(0.02);
        EXPECT_EQ(counts.begins, 1) << c.what;
    }
}

// A report that moves an object is seen by the next step of the same frame.
TEST(OverlapChanges, AMoveMadeInAReportIsSeenByTheNextStep) {
    struct Leaves : Counts {
        void on_overlap_begin(Collider& other) override {
            Counts::on_overlap_begin(other);
            transform().set_position({10, 0, 0});
        }
    };
    EngineFixture f;
    Leaves* leaves = nullptr;
    f.load([&](Scene& s) {
        s.create("a").add<Collider>(Vec2{1, 1});
        auto& b = s.create("b");
        b.add<Collider>(Vec2{1, 1});
        leaves = &b.add<Leaves>();
    });
    f.engine.frame(0.06);  // three steps: begin, end, nothing
    EXPECT_EQ(leaves->begins, 1);
    EXPECT_EQ(leaves->stays, 0);
    EXPECT_EQ(leaves->ends, 1);
}

TEST_F(OverlapTest, SwitchingAColliderOffEndsItsOverlaps) {
    b->transform().set_position({0, 0, 0});
    engine.frame(0.02);
    ASSERT_EQ(ca->overlapping(), 1);
    b->get<Collider>()->set_enabled(false);
    engine.frame(0.02);
    EXPECT_EQ(ca->overlapping(), 0);
    EXPECT_EQ(cb->overlapping(), 0);
    b->get<Collider>()->set_enabled(true);
    engine.frame(0.02);
    EXPECT_EQ(ca->overlapping(), 1);
    // Deactivating the object ends it too, even while no physics step runs.
    engine.clock().set_time_scale(0);
    b->set_active(false);
    engine.frame(0.02);
    EXPECT_EQ(ca->overlapping(), 0);
}

TEST_F(OverlapTest, DestroyingAnOverlappingObjectEndsTheOverlapForTheOther) {
    b->transform().set_position({0, 0, 0});
    engine.frame(0.02);
    b->destroy();
    engine.clock().set_time_scale(0);
    engine.frame(0.02);
    EXPECT_EQ(ca->overlapping(), 0);
    EXPECT_EQ(engine.physics().overlap_count(), 0u);
}

TEST_F(OverlapTest, NoStepsWhileTimeIsFrozen) {
    engine.clock().set_time_scale(0);
    b->transform().set_position({0, 0, 0});
    run(1.0);
    EXPECT_EQ(ca->begins, 0);
    engine.clock().set_time_scale(1);
    engine.frame(0.02);
    EXPECT_EQ(ca->begins, 1);
}

// Reports come in the order the colliders were registered, however their memory was laid out:
// with the same game, a run repeats the same reports.
TEST(OverlapOrder, FollowsTheRegistrationOfTheColliders) {
    struct Logs : Behaviour {
        std::vector<std::string>* log = nullptr;
        void on_overlap_begin(Collider& other) override { log->push_back(object().name() + ">" + other.object().name()); }
    };
    EngineFixture f;
    std::vector<std::string> log;
    // Objects made, dropped and made again, so that later objects reuse earlier memory in any order.
    f.load([](Scene& s) {
        for (int i = 0; i < 6; ++i) s.create("filler").add<Collider>(Vec2{1, 1});
    }, "Filler");
    f.load([&log](Scene& s) {
        for (const char* name : {"first", "second", "third", "fourth"}) {
            GameObject& o = s.create(name);
            o.add<Collider>(Vec2{1, 1});
            o.add<Logs>().log = &log;
        }
    });
    f.engine.frame(0.02);
    const std::vector<std::string> expected = {"first>second",  "second>first", "first>third",  "third>first",
                                               "first>fourth",  "fourth>first", "second>third", "third>second",
                                               "second>fourth", "fourth>second", "third>fourth", "fourth>third"};
    EXPECT_EQ(log, expected);
}

// A world of two tappable colliders under a camera, and a canvas with a full-screen blocker.
struct TapTest : ::testing::Test, EngineFixture {
    Counts *back = nullptr, *front = nullptr, *button = nullptr;
    GameObject* blocker = nullptr;
    void SetUp() override {
        load([this](Scene& s) {
            s.create("camera").add<Camera>(5.0f);
            auto& low = s.create("low");
            low.add<Collider>(Vec2{2, 2}, Taps::Receive);
            back = &low.add<Counts>();
            auto& high = s.create("high");
            high.transform().set_position({0, 0, -1});
            high.add<Collider>(Vec2{1, 1}, Taps::Receive);
            front = &high.add<Counts>();
            auto& canvas = s.create("canvas");
            canvas.add<Canvas>();
            canvas.add<RectTransform>(RectTransform::Stretch{});
            blocker = &canvas.add_child("blocker");
            blocker->add<RectTransform>(RectTransform::Stretch{});
            blocker->add<BlockerPanel>();
            blocker->set_active(false);
            auto& btn = canvas.add_child("button");
            btn.add<RectTransform>(Vec2{0, 1}, Vec2{100, -100}, Vec2{100, 100});
            btn.add<TapButton>();
            button = &btn.add<Counts>();
        });
    }
    struct BlockerPanel : Behaviour {
        bool takes_taps() const override { return true; }
    };
    struct TapButton : Behaviour {
        bool takes_taps() const override { return true; }
        bool handles_taps() const override { return true; }
    };
    void tap(Vec2 p) {
        engine.input().push_tap(p);
        frames(1);
    }
};

TEST_F(TapTest, TopmostColliderTakesTheTap) {
    tap({960, 540});  // the centre: both colliders, the nearer one wins
    EXPECT_EQ(front->taps, 1);
    EXPECT_EQ(back->taps, 0);
    tap({960 + 0.8f * 108, 540});  // only the larger one
    EXPECT_EQ(back->taps, 1);
    tap({100, 100});  // the button, top left
    EXPECT_EQ(button->taps, 1);
    EXPECT_EQ(front->taps + back->taps, 2);
}

TEST_F(TapTest, FullScreenBlockerTakesEveryTap) {
    blocker->set_active(true);
    tap({960, 540});
    tap({100, 100});  // the button is drawn under the blocker? no: it comes later, on top
    EXPECT_EQ(front->taps, 0);
    EXPECT_EQ(back->taps, 0);
    EXPECT_EQ(button->taps, 1);
    blocker->set_as_last_sibling();
    tap({100, 100});
    EXPECT_EQ(button->taps, 1);
}

TEST_F(TapTest, ScreenPointOfObjects) {
    Vec2 p;
    ASSERT_TRUE(engine.screen_point_of(*engine.scenes().find("high"), &p));
    EXPECT_NEAR(p.x, 960, 1e-3);
    EXPECT_NEAR(p.y, 540, 1e-3);
    ASSERT_TRUE(engine.screen_point_of(*engine.scenes().find("button"), &p));
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);
}

}  // namespace
