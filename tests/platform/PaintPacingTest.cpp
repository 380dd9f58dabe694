/*
 * Runs the paint pacing through tables of timed steps against a clock set by the test, so nothing
 * really waits. A change is to be painted at once only when the first unpainted change is 20 ms
 * old or when PaintNextAtOnce came before it; a paint ends the wait.
 */
#include <gtest/gtest.h>

#include "platform/PaintPacing.h"

#include <vector>

namespace {

int64_t now = 0;
int64_t Now() { return now; }

// A change at a time, or a paint; whether the change is to be painted at once.
struct Step {
    int64_t at;
    enum { Change, Paint, NextAtOnce } what;
    // Read for Change steps only; the other kinds ignore it.
    bool atOnce;
};

struct PacingCase {
    const char* what;
    std::vector<Step> steps;
};

// In the first case the change at 0 starts the wait, so 19 is too early and 20 is due. After the
// paint the change at 21 starts a new wait, due at 21 + 20 = 41. In the second, the paint at 15
// cancels the wait from 0, and the one from 25 ends at 45.
const PacingCase PacingCases[] = {
    {"changes that pour in wait an interval from the first unpainted one",
        {{0, Step::Change, false}, {5, Step::Change, false}, {19, Step::Change, false},
            {20, Step::Change, true}, {20, Step::Paint, false}, {21, Step::Change, false},
            {40, Step::Change, false}, {41, Step::Change, true}}},
    {"a paint by the event loop starts the wait anew",
        {{0, Step::Change, false}, {15, Step::Paint, false}, {25, Step::Change, false},
            {44, Step::Change, false}, {45, Step::Change, true}}},
    {"after a long quiet spell the first change still waits for the loop",
        {{0, Step::Paint, false}, {5000, Step::Change, false}}},
    {"the start of a run is painted at once, the rest paced",
        {{0, Step::NextAtOnce, false}, {0, Step::Change, true}, {0, Step::Paint, false},
            {1, Step::Change, false}, {21, Step::Change, true}}},
};

TEST(PaintPacing, PaintsAtOnceOnlyWhatWaitedAnInterval)
{
    // The times in the table are worked out for this interval, so a different value stops the test
    // here.
    ASSERT_EQ(platform::PaintPacing::IntervalMs, 20);
    for (const PacingCase& c : PacingCases) {
        // A new object for each case keeps a pending change from one table out of the next.
        platform::PaintPacing pacing;
        pacing.SetClock(Now);
        for (const Step& step : c.steps) {
            now = step.at;
            if (step.what == Step::Change)
                EXPECT_EQ(pacing.Changed(), step.atOnce) << c.what << " at " << step.at;
            else if (step.what == Step::Paint)
                pacing.Painted();
            else
                pacing.PaintNextAtOnce();
        }
    }
}

}  // namespace
