#pragma once
// Paces the paints of a window whose model changes faster than anyone can watch.
// A change marks the window for the event loop, which paints it as soon as the
// program lets the loop run: after a run's tick, a step or a halt, or when the
// window is uncovered. Only a change that has waited an interval because the
// program keeps the loop from running is painted at once, so a long stretch of
// changes is painted at most once an interval and what the loop shows at its end
// is what a paint after every change would show.

#include <cstdint>
#include <time.h>

namespace platform {

class PaintPacing {
public:
    static constexpr int64_t IntervalMs = 20;
    // Milliseconds on a clock that never goes back; a test gives one of its own.
    using Clock = int64_t (*)();

    // The coarse clock: a change asks for the time, and a fine one would cost a
    // program's write several times over; its few milliseconds of grain are
    // well inside the interval.
    static int64_t SteadyMilliseconds()
    {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    // A change the window is to show: true when it is to be painted now, false
    // when the event loop may paint it.
    bool Changed()
    {
        const int64_t now = clock_();
        if (!waiting_) {
            waiting_ = true;
            since_ = now;
        }
        return atOnce_ || now - since_ >= IntervalMs;
    }
    // The window was painted, by whatever path: it shows every change so far.
    void Painted()
    {
        waiting_ = false;
        atOnce_ = false;
    }
    // The next change is painted at once, so that the start of a run shows.
    void PaintNextAtOnce() { atOnce_ = true; }

    void SetClock(Clock clock) { clock_ = clock; }

private:
    Clock clock_ = SteadyMilliseconds;
    bool waiting_ = false;
    bool atOnce_ = false;
    int64_t since_ = 0;
};

}  // namespace platform
