// Flickers: blinking for a time, restarts, stops and destroyed objects.
#include <gtest/gtest.h>

#include "flixel/FlxBasic.h"
#include "flixel/FlxG.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/effects/FlxFlickerManager.h"

namespace {

// Starts flickers on one shared object and advances the global flicker manager by hand, so time
// passes only through step(). The callbacks handed over in start() count finished flickers and
// single ticks, and the tests compare those counts with the object's visible flag. The manager is
// global state, so the globals are reset both before and after each test.
struct Flickers : ::testing::Test {
    Ref<FlxBasic> object = makeRef<FlxBasic>();
    int completions = 0;
    int progress = 0;

    void SetUp() override { FlxG::resetGlobals(); }
    void TearDown() override { FlxG::resetGlobals(); }
    static void step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) FlxFlickerManager::global().update(seconds);
    }
    Ref<FlxFlicker> start(double duration, double interval, bool endVisibility, bool forceRestart) {
        return FlxFlicker::flicker(
            object, duration, interval, endVisibility, forceRestart,
            [this](const Ref<FlxFlicker>&) { ++completions; }, [this](const Ref<FlxFlicker>&) { ++progress; });
    }
};

TEST_F(Flickers, BlinksForTheDurationThenTakesTheEndVisibility) {
    start(1, 0.1, false, true);
    EXPECT_TRUE(FlxFlicker::isFlickering(object));
    for (int i = 1; i < 10; ++i) {
        step(0.1);
        // The first tick hides the object, so odd steps leave it hidden and even ones shown: i = 1
        // gives false, i = 2 true.
        EXPECT_EQ(object->visible, i % 2 == 0) << i;
    }
    EXPECT_EQ(completions, 0);
    // The tenth tick reaches 10 * 0.1 = 1 s. It still counts as progress, but the end visibility
    // (false) wins over the even-step "shown".
    step(0.1);
    EXPECT_FALSE(object->visible);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress, 10);
    EXPECT_FALSE(FlxFlicker::isFlickering(object));
    step(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Flickers, RestartOnlyWhenForced) {
    Ref<FlxFlicker> first = start(1, 0.06, false, false);
    EXPECT_EQ(start(1, 0.06, false, false), first);
    Ref<FlxFlicker> second = start(1, 0.1, false, true);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(FlxFlickerManager::global().count(), 1);
}

TEST_F(Flickers, StopMakesVisibleWithoutCallbacks) {
    start(0, 0.1, false, true);  // no duration: until stopped
    // An odd number of ticks leaves the object hidden, so the later visible flag must come from
    // the stop itself.
    step(0.1, 51);
    EXPECT_FALSE(object->visible);
    FlxFlicker::stopFlickering(object);
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(FlxFlicker::isFlickering(object));
}

TEST_F(Flickers, DestroyedObjectEndsTheFlickerUntouched) {
    start(1, 0.1, true, true);
    step(0.1);
    object->destroy();
    object->visible = true;
    // Runs well past the 1 s duration, when a live flicker would have completed.
    step(0.1, 20);
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(FlxFlickerManager::global().count(), 0);
}

TEST_F(Flickers, ShortDurationStillEnds) {
    start(0.05, 0.1, true, true);
    // One tick already lies past the 0.05 s duration, so the first blink is also the end.
    step(0.1);
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(FlxFlicker::flicker(nullptr), nullptr);
}

TEST_F(Flickers, ClearEndsEveryFlickerSilently) {
    start(1, 0.1, false, true);
    step(0.1);
    FlxFlickerManager::global().clear();
    step(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(progress, 1);
    EXPECT_FALSE(FlxFlicker::isFlickering(object));
}

}  // namespace
