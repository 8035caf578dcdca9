// Timers: loops and their callbacks, endless timers, long steps, reset and
// cancel from inside the callback.
#include <gtest/gtest.h>

#include <vector>

#include "flixel/FlxG.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"

namespace {

// Steps the global timer manager by hand and checks when timers fire, how many loops one step may
// run and what a callback may do to its own timer. The fixture advances its own clock before it
// updates the manager, and the recording callback appends that clock and the timer's loop state to
// a shared list. The tests then compare the list with the expected times and counts. Globals are
// reset around each test, so no timer carries over into the next.
struct Tick {
    double at;
    int loopsLeft;
    bool finished;
};

struct Timers : ::testing::Test {
    double clock = 0;
    std::vector<Tick> ticks;

    void SetUp() override { FlxG::resetGlobals(); }
    void TearDown() override { FlxG::resetGlobals(); }

    void step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) {
            clock += seconds;
            FlxTimerManager::global().update(seconds);
        }
    }
    TimerCallback record() {
        // The timer is read while its callback runs, so an entry holds the counts as a callback
        // sees them. Loops run by the same step share one clock value.
        return [this](const Ref<FlxTimer>& timer) { ticks.push_back({clock, timer->loopsLeft(), timer->finished()}); };
    }
    static int running() { return FlxTimerManager::global().count(); }
};

TEST_F(Timers, LoopsReportProgressAndFinishAtTheLast) {
    Ref<FlxTimer> timer = makeRef<FlxTimer>()->start(0.5, record(), 3);
    step(0.25);
    EXPECT_DOUBLE_EQ(timer->progress(), 0.5);
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 0.25);
    step(0.25, 5);
    ASSERT_EQ(ticks.size(), 3u);
    const double at[] = {0.5, 1.0, 1.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(ticks[i].at, at[i]);
        // The loop is counted before the callback runs, so three loops report 2, 1 and 0 left, and
        // finished is already true inside the last callback.
        EXPECT_EQ(ticks[i].loopsLeft, 2 - i);
        EXPECT_EQ(ticks[i].finished, i == 2);
    }
    EXPECT_EQ(timer->elapsedLoops(), 3);
    EXPECT_TRUE(timer->finished());
    EXPECT_EQ(running(), 0);
    step(1);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(Timers, EndlessTimersCountLoopsLeftDown) {
    Ref<FlxTimer> timer = makeRef<FlxTimer>()->start(0.5, record(), 0);
    step(0.5, 2);
    ASSERT_EQ(ticks.size(), 2u);
    // Zero loops means endless, and loopsLeft is still loops minus elapsed loops: 0 - 1, then 0 -
    // 2.
    EXPECT_EQ(ticks[0].loopsLeft, -1);
    EXPECT_EQ(ticks[1].loopsLeft, -2);
    timer->loops = -1;  // lowered below zero: still endless
    step(0.5, 3);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_FALSE(timer->finished());
    EXPECT_TRUE(timer->isRunning());
}

TEST_F(Timers, LongStepRunsEveryLoopItCovers) {
    Ref<FlxTimer> timer = makeRef<FlxTimer>()->start(0.5, record(), 5);
    step(1.2);
    EXPECT_EQ(ticks.size(), 2u);
    // 1.2 s covers the loops at 0.5 and 1.0 and carries 0.2 over; the tolerance is for binary
    // rounding.
    EXPECT_NEAR(timer->elapsedTime(), 0.2, 1e-12);
    // Ten seconds would cover twenty more loops, but just three of the five are left.
    step(10);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_TRUE(timer->finished());

    // No time: one loop per step, never more.
    ticks.clear();
    // No reference is kept here, so the timer lives on only through the manager.
    makeRef<FlxTimer>()->start(0, record(), 0);
    step(1, 3);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(Timers, ATinyIntervalCompletesAtMostAThousandLoopsAStep) {
    Ref<FlxTimer> endless = makeRef<FlxTimer>()->start(1e-12, record(), 0);
    // This step covers billions of such intervals; without a cap the update would appear to hang.
    step(1.0 / 60);
    EXPECT_EQ(ticks.size(), 1000u);
    EXPECT_LT(endless->elapsedTime(), 1e-12);  // the skipped loops leave no backlog
    step(1.0 / 60);
    EXPECT_EQ(ticks.size(), 2000u);
    EXPECT_TRUE(endless->isRunning());
    endless->cancel();

    // Below the cap every loop the step covers still runs.
    ticks.clear();
    makeRef<FlxTimer>()->start(0.001, record(), 10);
    // 1/60 s covers sixteen intervals of 1 ms, so all ten loops fit in one step.
    step(1.0 / 60);
    EXPECT_EQ(ticks.size(), 10u);
}

TEST_F(Timers, ResetInsideTheLastCallbackKeepsTheTimer) {
    int fired = 0;
    Ref<FlxTimer> timer = makeRef<FlxTimer>()->start(
        0.5,
        [&](const Ref<FlxTimer>& self) {
            // Only the first firing resets. The new 0.3 s run must survive the end of the step,
            // although the loop that called it was the last.
            if (++fired == 1) self->reset(0.3);
        },
        1);
    step(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_FALSE(timer->finished());
    EXPECT_DOUBLE_EQ(timer->time, 0.3);
    step(0.3);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(Timers, CancelStopsFurtherCallbacks) {
    int fired = 0;
    makeRef<FlxTimer>()->start(
        0.1, [&](const Ref<FlxTimer>& self) { ++fired, self->cancel(); }, 10);
    step(1);  // ten loops fit, the first cancels
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(running(), 0);

    Ref<FlxTimer> other = makeRef<FlxTimer>()->start(0.5, record(), 1);
    step(0.25);
    other->cancel();
    step(1);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(Timers, PausedTimersWaitAndClearIsSilent) {
    Ref<FlxTimer> timer = makeRef<FlxTimer>()->start(0.5, record(), 2);
    step(0.25);
    timer->active = false;
    // The five paused seconds are not added, so the 0.25 s reached before is enough for the next
    // 0.25 s to complete a loop.
    step(5);
    EXPECT_TRUE(ticks.empty());
    EXPECT_DOUBLE_EQ(timer->elapsedTime(), 0.25);
    timer->active = true;
    step(0.25);
    EXPECT_EQ(ticks.size(), 1u);
    FlxTimer::globalManager().clear();
    step(5);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(running(), 0);
}

}  // namespace
