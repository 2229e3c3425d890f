#pragma once
// Timed routines: C++20 coroutines that suspend for game seconds, real seconds, the next frame or
// the end of the frame, and are resumed by the engine's scheduler.
//
//   Routine Dice::Rolling() {
//       timeLeft = -1;
//       co_await WaitReal(0.5);
//       ...
//   }
//   start_routine(Rolling());
//
// Contract:
// - A routine belongs to the component that started it. It ends when that component or its object
//   is destroyed, and so when its scene is unloaded; it never resumes afterwards.
// - A started routine runs at once up to its first wait.
// - A wait returns in the routine phase of the first later frame in which its time has run out,
//   never early; WaitGame stands still while the time scale is 0, WaitReal does not.
// - NextFrame resumes in the next frame's routine phase; EndOfFrame in the end-of-frame phase of
//   the frame it was awaited in (or the next one, when awaited during that phase).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Behaviour;
class Clock;

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    std::uint64_t frame = 0;  // frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

private:
    Handle m_handle;
};

// The awaitables. Each records its wait in the routine's promise; the scheduler checks it.
struct WaitGame {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitReal {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : m_clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. Returns 0 when it finished at once.
    RoutineId start(Behaviour* owner, Routine routine);
    void stop(RoutineId id);
    void stop_all(const Behaviour* owner);
    bool running(RoutineId id) const;
    std::size_t count() const;
    std::size_t count(const Behaviour* owner) const;

    // Resumes the routines that are due in the routine phase (time waits, next frame).
    void resume_due();
    // Resumes the routines waiting for the end of the frame.
    void resume_end_of_frame();
    // Real seconds from now until the first waiting routine comes due: 0 when one waits for a
    // frame (the next one, or its end), infinity when none waits on a time that runs (a game-time
    // wait stands still while the time scale is 0). A window sleeps no longer than this.
    double seconds_until_due() const;

    // The scheduler whose routine is being started or resumed: the awaitables read its clock.
    static RoutineScheduler* current();
    const Clock& clock() const { return m_clock; }
    bool in_end_of_frame_phase() const { return m_in_end_phase; }

private:
    struct Entry {
        RoutineId id;
        Behaviour* owner;
        Routine::Handle handle;
        bool dead = false;
    };
    bool due(const WaitState& w, bool end_phase) const;
    void run(std::size_t index);
    void compact();

    const Clock& m_clock;
    std::vector<Entry> m_entries;
    RoutineId m_next_id = 1;
    Routine::Handle m_running{};
    bool m_in_end_phase = false;
    int m_depth = 0;
};

}  // namespace engine
