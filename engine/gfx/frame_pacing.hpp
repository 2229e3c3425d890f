#pragma once
// When a window's next frame starts. A frame that changes the screen is followed by the next one a
// sixtieth of a second after it began, as a display refreshes. Once the screen has stood still for
// a while, the loop sleeps until an event arrives or something scheduled comes due, and never less
// than a sixtieth: events that come faster (pointer motion) do not make frames come faster. While
// components step every frame (what they change is not scheduled), the sleep is never longer than
// a real delta the engine takes as it is (so game and real time keep pace with the wall clock
// exactly as at full rate); when none does, nothing can change before what is due, so the loop
// sleeps until then, for ever if nothing is (the loop then gives the next frame all the time that
// passed).

#include <algorithm>
#include <concepts>
#include <limits>

namespace engine {

class FramePacing {
public:
    static constexpr double kFrame = 1.0 / 60;
    // A screen unchanged this long sleeps; a slow animation (the turn ring at 20 a second) does not.
    static constexpr double kStillBeforeSleep = 0.1;
    // The longest sleep: under the loop's clamp of a real delta (0.1 s), with room for the wake.
    static constexpr double kLongestSleep = 0.09;

    struct Next {
        double earliest;  // the next frame starts no sooner
        double latest;    // and no later, unless an event wakes the loop between the two (may be infinity)
    };
    // Whether components step every frame (Engine::steps_each_frame).
    enum class Steps { EachFrame, None };

    // After a frame that began at `start`: whether it painted, and the seconds from `start` until
    // something scheduled comes due (Engine::seconds_until_due).
    // `due` is asked only when the screen has stood still long enough to sleep.
    template <std::invocable Due>
    Next after_frame(double start, bool painted, Due&& due, Steps steps = Steps::EachFrame) {
        if (painted) m_changed_at = start;
        double earliest = start + kFrame;
        if (start - m_changed_at < kStillBeforeSleep - 1e-9) return {earliest, earliest};
        double longest = steps == Steps::EachFrame ? kLongestSleep : std::numeric_limits<double>::infinity();
        return {earliest, start + std::clamp(static_cast<double>(due()), kFrame, longest)};
    }
    Next after_frame(double start, bool painted, double due, Steps steps = Steps::EachFrame) {
        return after_frame(start, painted, [due] { return due; }, steps);
    }

private:
    double m_changed_at = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
