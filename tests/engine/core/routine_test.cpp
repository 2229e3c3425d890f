/*
 * Runs coroutines and delayed calls on a real engine stepped frame by frame, and checks in which
 * frame each one resumes. Recorder's routines write a step before and after each wait, tagged with
 * the clock's frame number, so the expected lists state both order and timing. Calling frames(n)
 * steps n frames of 1/60 s unless a length is given, and run(s) steps s seconds of them. The last
 * two tests check the other direction: how long the engine says it may sleep before something
 * comes due.
 */
#include "engine/core/routine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/toast.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Records the steps of its routines, with the frame each ran in.
struct Recorder : Behaviour {
    std::vector<std::string> steps;
    // Gives entries such as "end@60": the step and the frame it ran in.
    void note(const std::string& s) { steps.push_back(s + "@" + std::to_string(engine().clock().frame())); }

    // The body runs up to its first co_await inside start_routine, so "begin" is noted before
    // another frame passes. The coroutine keeps using this Recorder after each wait, which is why
    // its routines must end with the object.
    Routine game_wait(double s) {
        note("begin");
        co_await WaitGame{s};
        note("end");
    }
    Routine real_wait(double s) {
        note("begin");
        co_await WaitReal{s};
        note("end");
    }
    // Started in frame 1 it notes a@1, b@2 and c@2, then d@3: the first EndOfFrame is reached in
    // the middle of frame 2 and ends with it, while the second is reached at that end and has to
    // wait for the next one.
    Routine frames() {
        note("a");
        co_await NextFrame{};
        note("b");
        co_await EndOfFrame{};
        note("c");
        co_await EndOfFrame{};
        note("d");
    }
};

struct RoutineTest : ::testing::Test, EngineFixture {
    Recorder* rec = nullptr;
    // Both pointers refer to objects the scene owns, so neither may be used once the holder is
    // gone.
    GameObject* holder = nullptr;
    void SetUp() override {
        load([this](Scene& s) {
            holder = &s.create("holder");
            rec = &holder->add<Recorder>();
        });
    }
};

TEST_F(RoutineTest, GameWaitResumesInTheFrameItsTimeRunsOutNeverEarly) {
    // 1 s of 1/60 s frames is 60 frames; the wait begun outside a frame (frame 0) ends in frame 60.
    rec->start_routine(rec->game_wait(1.0));
    frames(59);
    EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin@0"}));
    frames(1);
    EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin@0", "end@60"}));
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameWaitsButNotRealWaits) {
    rec->start_routine(rec->game_wait(0.5));
    rec->start_routine(rec->real_wait(0.5));
    engine.clock().set_time_scale(0);
    // 120 frames pass. The real wait ends at 0.5 * 60 = frame 30, while the game wait gains
    // nothing and still needs its full 30 frames, hence end@150 below.
    run(2.0);
    EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin@0", "begin@0", "end@30"}));
    engine.clock().set_time_scale(1);
    frames(29);
    EXPECT_EQ(rec->steps.size(), 3u);
    frames(1);
    EXPECT_EQ(rec->steps.back(), "end@150");
}

TEST_F(RoutineTest, TimeScaleHalvesGameTime) {
    // Each frame now adds 1/120 s of game time, so one game second takes 120 frames.
    engine.clock().set_time_scale(0.5);
    rec->start_routine(rec->game_wait(1.0));
    frames(119);
    EXPECT_EQ(rec->steps.size(), 1u);
    frames(1);
    EXPECT_EQ(rec->steps.back(), "end@120");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    frames(1);  // frame 1
    rec->start_routine(rec->frames());
    frames(1);  // frame 2: b in the routine phase, c at its end
    EXPECT_EQ(rec->steps, (std::vector<std::string>{"a@1", "b@2", "c@2"}));
    frames(1);
    EXPECT_EQ(rec->steps.back(), "d@3");
}

TEST_F(RoutineTest, ManyRoutinesRunAtOnce) {
    // The waits end 6 frames apart, from frame 6 to frame 60, so just the longest one notes
    // "end@60".
    for (int i = 1; i <= 10; ++i) rec->start_routine(rec->game_wait(i * 0.1));
    EXPECT_EQ(engine.routines().count(rec), 10u);
    run(1.0);
    EXPECT_EQ(engine.routines().count(rec), 0u);
    EXPECT_EQ(std::count(rec->steps.begin(), rec->steps.end(), "end@60"), 1);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    RoutineId id = rec->start_routine(rec->game_wait(0.1));
    rec->stop_routine(id);
    run(1.0);
    EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin@0"}));
}

TEST_F(RoutineTest, DestroyedObjectEndsItsRoutinesAndScheduledCalls) {
    int calls = 0;
    rec->start_routine(rec->game_wait(0.5));
    rec->invoke_after(0.5, [&] { ++calls; });
    frames(1);
    holder->destroy();
    // destroy() takes effect at the end of a frame, so this one must run before the count. The
    // count is then taken over the whole engine, as rec no longer points to a live object.
    frames(1);  // removed at the end of this frame
    EXPECT_EQ(engine.routines().count(), 0u);
    run(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, ScheduledCallRunsOnceAfterItsGameDelay) {
    int calls = 0;
    rec->invoke_after(1.0, [&] { ++calls; });
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    run(2.0);
    EXPECT_EQ(calls, 1);
}

// A scene swap ends every routine and scheduled call of the old scene.
TEST(RoutineSceneSwap, SwapEndsRoutinesOfTheOldScene) {
    EngineFixture f;
    Recorder* rec = nullptr;
    int calls = 0;
    f.engine.scenes().register_scene("A", [&](Scene& s) { rec = &s.create("r").add<Recorder>(); });
    f.engine.scenes().register_scene("B", [](Scene& s) { s.create("other"); });
    // Builds the scene at once, which sets rec for the lines below. The plain load() further down
    // merely asks for the swap, and the next frame carries it out.
    f.engine.scenes().load_now("A");
    rec->start_routine(rec->game_wait(0.5));
    rec->invoke_after(0.5, [&] { ++calls; });
    f.engine.scenes().load("B");
    f.frames(1);
    EXPECT_EQ(f.engine.scenes().active_name(), "B");
    EXPECT_EQ(f.engine.routines().count(), 0u);
    f.run(1.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace

// How long a window may sleep: until the first wait comes due, and a frame of exactly that long
// resumes it while one a millisecond shorter does not.
TEST_F(RoutineTest, SecondsUntilDueIsWhenTheFirstWaitEnds) {
    const double never = std::numeric_limits<double>::infinity();
    EXPECT_EQ(engine.seconds_until_due(), never) << "nothing waits";
    // Here due is in real seconds from the start, whatever the time scale: a game wait of 0.4 s at
    // half speed is due after 0.4 / 0.5 = 0.8 s.
    struct Case {
        const char* what;
        double scale;
        std::function<void()> start;
        double due;
    };
    std::vector<Case> cases = {
        {"a game wait", 1, [&] { rec->start_routine(rec->game_wait(0.7)); }, 0.7},
        {"a game wait at half speed", 0.5, [&] { rec->start_routine(rec->game_wait(0.4)); }, 0.8},
        {"a scheduled call", 1, [&] { rec->invoke_after(0.3, [] {}); }, 0.3},
        {"a real wait while time stands still", 0,
         [&] {
             // With the scale at 0 this shorter wait can never end, so the real wait alone decides
             // the answer.
             rec->start_routine(rec->game_wait(0.1));
             rec->start_routine(rec->real_wait(0.6));
         },
         0.6},
        {"the sooner of two", 1,
         [&] {
             rec->start_routine(rec->real_wait(0.9));
             rec->start_routine(rec->game_wait(0.2));
         },
         0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case left behind, such as a game wait that stood still; otherwise
        // it could come due first in this case.
        engine.routines().stop_all(rec);
        engine.clock().set_time_scale(c.scale);
        c.start();
        EXPECT_NEAR(engine.seconds_until_due(), c.due, 1e-9);
        std::size_t waiting = engine.routines().count(rec);
        // One long frame that stops a millisecond short. At half speed 0.799 s adds 0.3995 s of
        // game time, and the 0.0005 s left over is again 0.001 s of real time.
        frames(1, c.due - 0.001);
        EXPECT_EQ(engine.routines().count(rec), waiting) << "a frame short of it resumes nothing";
        EXPECT_NEAR(engine.seconds_until_due(), 0.001, 1e-9);
        frames(1, 0.001);
        // Fewer rather than none, since the cases with two waits keep the later one. A scheduled
        // call is part of this count as well.
        EXPECT_LT(engine.routines().count(rec), waiting) << "the frame that reaches it resumes it";
    }
    engine.routines().stop_all(rec);
    engine.clock().set_time_scale(0);
    rec->start_routine(rec->game_wait(0.1));
    EXPECT_EQ(engine.seconds_until_due(), never) << "a game wait while time stands still";
    engine.clock().set_time_scale(1);
}

// Whatever changes without a wait of its own comes due at once or when it ends.
TEST_F(RoutineTest, SecondsUntilDueCountsFramesToastsLoadsAndPostedCalls) {
    rec->start_routine(rec->frames());
    EXPECT_EQ(engine.seconds_until_due(), 0) << "a routine waiting for the next frame";
    // Enough frames to finish the routine, so it cannot hide what the toast is about to report.
    frames(3);
    ASSERT_EQ(engine.routines().count(rec), 0u);

    engine.toasts().show("hello");
    frames(1, 1.0);
    EXPECT_NEAR(engine.seconds_until_due(), ToastQueue::kLongDuration - 1.0, 1e-9) << "the toast goes";
    // Longer than what is left of the toast, so nothing is due afterwards.
    frames(1, ToastQueue::kLongDuration);
    EXPECT_EQ(engine.seconds_until_due(), std::numeric_limits<double>::infinity());

    engine.post([] {});
    EXPECT_EQ(engine.seconds_until_due(), 0) << "a call posted from another thread";
    // Runs the posted call first, so that the 0 below can come from the pending swap alone.
    frames(1);
    engine.scenes().register_scene("Other", [](Scene&) {});
    engine.scenes().load("Other");
    EXPECT_EQ(engine.seconds_until_due(), 0) << "a scene swap";
}
