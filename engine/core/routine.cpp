/*
 * Runs coroutines in steps, from one wait to the next. start() takes the coroutine frame over from
 * its Routine and passes it to run(), the one place where a routine is resumed. Meanwhile
 * t_current names the scheduler, so that a co_await can read its clock and store a WaitState in
 * the promise. The two resume passes, one for each phase of a frame, read that record later.
 * Stopped and finished entries are first marked dead, then erased by compact().
 */
#include "engine/core/routine.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/assert.hpp"
#include "engine/core/clock.hpp"

namespace engine {

namespace {
thread_local RoutineScheduler* t_current = nullptr;

// Restores the previous scheduler, not null: a routine may start another one and then go on to
// await something itself.
struct CurrentGuard {
    RoutineScheduler* saved;
    explicit CurrentGuard(RoutineScheduler* s) : saved(t_current) { t_current = s; }
    ~CurrentGuard() { t_current = saved; }
};

const Clock& current_clock() {
    ENGINE_ASSERT(t_current != nullptr,
                  "a routine awaited outside the scheduler: start it with start_routine()");
    return t_current->clock();
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is freed first. Emptying the source afterwards keeps two Routines
        // from destroying the same frame.
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

// A routine given to start() has an empty handle by now, so this frees the frame of one that was
// never started.
Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

void WaitGame::await_suspend(Routine::Handle h) const {
    const Clock& c = current_clock();
    // WaitGame(0.5) awaited at game time 2.0 in frame 7 stores deadline 2.5 and frame 7.
    h.promise().wait = {WaitKind::GameTime, c.game_time() + seconds, c.frame()};
}

void WaitReal::await_suspend(Routine::Handle h) const {
    const Clock& c = current_clock();
    h.promise().wait = {WaitKind::RealTime, c.real_time() + seconds, c.frame()};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = {WaitKind::NextFrame, 0, current_clock().frame()};
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = {WaitKind::EndOfFrame, 0, current_clock().frame()};
}

RoutineScheduler* RoutineScheduler::current() { return t_current; }

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_entries)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    // Ids begin at 1, which leaves 0 free to mean that no routine is left running.
    RoutineId id = m_next_id++;
    m_entries.push_back({id, owner, h});
    run(m_entries.size() - 1);
    // Looked up again by id, since the first part may have finished the routine, stopped it or
    // changed m_entries.
    for (const auto& e : m_entries)
        if (e.id == id && !e.dead) return id;
    return 0;
}

void RoutineScheduler::run(std::size_t index) {
    // Handle and id are copied because the routine may start others, and the push_back can move
    // the entries.
    Routine::Handle h = m_entries[index].handle;
    RoutineId id = m_entries[index].id;
    CurrentGuard guard(this);
    Routine::Handle saved = m_running;
    m_running = h;
    ++m_depth;
    h.resume();
    --m_depth;
    m_running = saved;

    // The entry may have moved (a routine started another) or been stopped while it ran.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    std::exception_ptr error = h.promise().error;
    bool finished = h.done();
    if (it != m_entries.end()) {
        // A finished coroutine stays suspended at its end, so its frame still has to be freed
        // here. The same goes for a routine that was stopped during its own run.
        if (finished || it->dead) {
            it->dead = true;
            it->handle = {};
            h.destroy();
        }
    } else {
        h.destroy();
    }
    if (m_depth == 0) compact();
    // resume() itself does not throw, as the promise catches what escapes the routine. The error
    // is passed on only now, when the depth, m_running and the entry are settled.
    if (error) std::rethrow_exception(error);
}

// The entry stays in the list, marked dead, until a later compact() erases it.
void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : m_entries) {
        if (e.id != id || e.dead) continue;
        e.dead = true;
        if (e.handle && e.handle != m_running) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void RoutineScheduler::stop_all(const Behaviour* owner) {
    for (auto& e : m_entries) {
        if (e.owner != owner || e.dead) continue;
        e.dead = true;
        // A routine that stops its own owner's routines is destroyed once it suspends.
        if (e.handle && e.handle != m_running) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (m_depth == 0) compact();
}

bool RoutineScheduler::running(RoutineId id) const {
    for (const auto& e : m_entries)
        if (e.id == id) return !e.dead;
    return false;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; }));
}

std::size_t RoutineScheduler::count(const Behaviour* owner) const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [owner](const Entry& e) { return !e.dead && e.owner == owner; }));
}

bool RoutineScheduler::due(const WaitState& w, bool end_phase) const {
    // A wait begun in this frame is not due yet, whatever its length: WaitGame(0) awaited in frame
    // 7 resumes in frame 8 at the earliest.
    if (w.frame >= m_clock.frame() && w.kind != WaitKind::EndOfFrame) return false;
    switch (w.kind) {
        case WaitKind::None: return !end_phase;
        case WaitKind::NextFrame: return !end_phase;
        // A clock short of the deadline by no more than kEpsilon counts as having reached it, so a
        // rounding error does not cost another frame.
        case WaitKind::GameTime: return !end_phase && m_clock.game_time() >= w.deadline - Clock::kEpsilon;
        case WaitKind::RealTime: return !end_phase && m_clock.real_time() >= w.deadline - Clock::kEpsilon;
        case WaitKind::EndOfFrame: return end_phase;
    }
    return false;
}

double RoutineScheduler::seconds_until_due() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& e : m_entries) {
        if (e.dead || !e.handle) continue;
        const WaitState& w = e.handle.promise().wait;
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame: return 0;
            case WaitKind::GameTime:
                // Converts game time left to real time: deadline 10 at game time 8 with scale 0.5
                // gives 4 seconds. Skipping scale 0 also avoids a division by zero.
                if (m_clock.time_scale() > 0)
                    soonest = std::min(soonest, (w.deadline - m_clock.game_time()) / m_clock.time_scale());
                break;
            case WaitKind::RealTime: soonest = std::min(soonest, w.deadline - m_clock.real_time()); break;
        }
    }
    // An overdue deadline gives a negative rest, which becomes 0; infinity passes through
    // unchanged.
    return std::max(soonest, 0.0);
}

void RoutineScheduler::resume_due() {
    // Routines started during this pass run their first part at once and wait for later frames.
    std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.dead || !e.handle) continue;
        if (!due(e.handle.promise().wait, false)) continue;
        // Cleared before the run, because the routine records its next wait during it.
        e.handle.promise().wait = {};
        run(i);
    }
    compact();
}

void RoutineScheduler::resume_end_of_frame() {
    m_in_end_phase = true;
    std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.dead || !e.handle) continue;
        WaitState& w = e.handle.promise().wait;
        if (w.kind != WaitKind::EndOfFrame) continue;
        w = {};
        run(i);
        // A routine that awaits the end of the frame again from here waits for the next frame:
        // its wait was recorded in this frame, and the loop does not revisit it.
    }
    m_in_end_phase = false;
    compact();
}

void RoutineScheduler::compact() {
    // Dead entries stay while a routine is running; the outermost run() erases them once the depth
    // is back at 0.
    if (m_depth != 0) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.dead; }),
                    m_entries.end());
}

}  // namespace engine

