// Tweens of fields by name: plain fields, setters, dotted paths, missing
// and non-numeric fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TraceCapture.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "flixel/FlxBasic.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"

namespace {

// Tweens the fields of a reflected test object by their names and checks what reaches them,
// including writes that go through setters and paths into a nested point. The class is registered
// with a mix of plain fields and properties, and the fixture makes a fresh object for each test
// and steps the global tween manager by hand. Later tests read and drive tweens and timers through
// reflection, as a script would, and check how both managers treat items that are cancelled, added
// or restarted during a step.
class Mover : public FlxBasic {
public:
    REFLECTED_CLASS()

    double x = 0;
    double y = 0;
    std::function<void()> onY;  // runs inside the setter of y
    // An int among doubles, so a tween has to convert the values it writes here.
    int step = 0;
    std::string label = "idle";
    Ref<FlxPoint> scale = makeRef<FlxPoint>(1, 1);
    double songSpeed = 1;
    int setterRuns = 0;

    void setSongSpeed(double value) {
        songSpeed = value;
        ++setterRuns;
    }
};

}  // namespace

REFLECT_CLASS(Mover, "test.TweenMover", FlxBasic) {
    // The value is stored before the hook runs, so y already holds the new value when onY destroys
    // the tween.
    c.property("y", &Mover::y, [](Mover& m, double value) {
        m.y = value;
        if (m.onY) m.onY();
    });
    c.field("x", &Mover::x);
    c.field("step", &Mover::step);
    c.field("label", &Mover::label);
    c.field("scale", &Mover::scale);
    // Reads come straight from the member while writes go through the setter, which lets
    // setterRuns count the writes a tween makes.
    c.property("songSpeed", &Mover::songSpeed, &Mover::setSongSpeed);
}

namespace {

struct TweenByName : ::testing::Test {
    Ref<Mover> mover = makeRef<Mover>();
    int completions = 0;

    void SetUp() override { FlxG::resetGlobals(); }
    void TearDown() override { FlxG::resetGlobals(); }
    // Advances tweens only; tests that use timers update the timer manager themselves.
    static void step(double seconds) { FlxTweenManager::global().update(seconds); }
    TweenOptions counting() {
        TweenOptions options;
        // The callback captures the fixture, so it adds to the same counter for any tween given
        // these options.
        options.onComplete = [this](const Ref<FlxTween>&) { ++completions; };
        return options;
    }
};

TEST_F(TweenByName, FieldsPathsAndSettersReachTheirValues) {
    // Starts are read from the object: x runs 0 to 100, scale.x 1 to 2, songSpeed 1 to 3 and step
    // 0 to 10. Half way that gives 50, 1.5, 2 and 5, and scale.y is not touched.
    Ref<VarTween> tween = FlxTween::tween(mover, {{"x", 100}, {"scale.x", 2}, {"songSpeed", 3}, {"step", 10}}, 1,
                                          counting());
    step(0.5);
    EXPECT_DOUBLE_EQ(mover->x, 50);
    EXPECT_DOUBLE_EQ(mover->scale->x, 1.5);
    EXPECT_DOUBLE_EQ(mover->scale->y, 1);
    EXPECT_DOUBLE_EQ(mover->songSpeed, 2);
    EXPECT_EQ(mover->step, 5);
    step(0.5);
    EXPECT_DOUBLE_EQ(mover->x, 100);
    EXPECT_DOUBLE_EQ(mover->scale->x, 2);
    EXPECT_DOUBLE_EQ(mover->songSpeed, 3);
    EXPECT_EQ(mover->step, 10);
    EXPECT_EQ(mover->setterRuns, 2);  // the setter ran on every step
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenByName, MissingOrTextFieldsAreSkippedWithOneTraceEach) {
    TraceCapture trace;
    // The one valid field stands last, so its arrival at 10 shows that the skipped ones before it
    // do not stop the rest.
    FlxTween::tween(mover, {{"ghost", 5}, {"label", 5}, {"scale.nothing", 1}, {"x", 10}}, 1, counting());
    step(0.5);
    step(0.5);
    EXPECT_DOUBLE_EQ(mover->x, 10);
    EXPECT_EQ(mover->label, "idle");
    EXPECT_EQ(completions, 1);
    // The quotes are part of the search, so a name must appear whole, and a dotted path must be
    // reported in full and not by its last part.
    for (const char* name : {"\"ghost\"", "\"label\"", "\"scale.nothing\""}) {
        int mentions = 0;
        // Adds one for a line that holds the name. Two steps were run, so a trace repeated per
        // step would give 2.
        for (const std::string& line : trace.lines()) mentions += line.find(name) != std::string::npos;
        EXPECT_EQ(mentions, 1) << name;
    }
}

TEST_F(TweenByName, NullTargetRunsAndCompletes) {
    // There is nothing to write to, but the tween still keeps time, so code waiting for onComplete
    // is not left hanging.
    FlxTween::tween(nullptr, {{"x", 5}}, 0.5, counting());
    step(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenByName, CancelTweensOfMatchesPaths) {
    Ref<VarTween> scale = FlxTween::tween(mover, {{"scale.x", 2}}, 1);
    Ref<VarTween> x = FlxTween::tween(mover, {{"x", 2}}, 1);
    // Both tweens have the same target and both paths end in x; the whole path has to match, so
    // the plain x tween goes on.
    FlxTween::cancelTweensOf(mover, {"scale.x"});
    EXPECT_FALSE(scale->isRunning());
    EXPECT_TRUE(x->isRunning());
}

TEST_F(TweenByName, TweensAndTimersAnswerScriptsByName) {
    Ref<VarTween> tween = FlxTween::tween(mover, {{"x", 100}}, 1);
    // The handle refers to the same tween object, so what is set through it shows on the typed
    // reference too.
    Value handle = tween;
    Reflect::setProperty(handle, "percent", Value(0.25));
    // Setting percent writes the fields at once, with no step: a quarter of 0 to 100 is 25.
    EXPECT_DOUBLE_EQ(mover->x, 25);
    EXPECT_FALSE(Reflect::getProperty(handle, "finished").toBool());
    Reflect::callMethod(handle, "cancel");
    EXPECT_FALSE(tween->isRunning());

    Ref<FlxTimer> timer = makeRef<FlxTimer>()->start(0.5, nullptr, 0);
    // One update of 1 s covers two loops of 0.5 s; the null callback is allowed and the loops
    // still count.
    FlxTimerManager::global().update(1);
    Value timerHandle = timer;
    EXPECT_EQ(Reflect::getProperty(timerHandle, "loopsLeft").toInt(), -2);
    EXPECT_EQ(Reflect::getProperty(timerHandle, "elapsedLoops").toInt(), 2);
    timer->destroy();
    EXPECT_EQ(Reflect::getProperty(timerHandle, "loops").toInt(), 0);  // a destroyed timer keeps its values
    EXPECT_EQ(Reflect::getProperty(timerHandle, "elapsedLoops").toInt(), 2);
}

TEST_F(TweenByName, AFinishedOneShotTweenReadsFinished) {
    Ref<VarTween> tween = FlxTween::tween(mover, {{"x", 1}}, 0.5);
    Value handle = tween;
    EXPECT_FALSE(Reflect::getProperty(handle, "finished").toBool());
    step(0.5);
    // The tween has been destroyed by now, yet finished and percent must still answer, since a
    // script may look at its handle after the end.
    EXPECT_TRUE(tween->destroyed()) << "a one-shot tween lets go of its target when done";
    EXPECT_TRUE(Reflect::getProperty(handle, "finished").isBool());
    EXPECT_TRUE(Reflect::getProperty(handle, "finished").asBool());
    EXPECT_DOUBLE_EQ(Reflect::getProperty(handle, "percent").toFloat(), 1);
}

TEST_F(TweenByName, ASetterMayDestroyItsOwnTweenMidStep) {
    // y is written first; its setter destroys the tween, so x is left alone.
    Ref<VarTween> tween = FlxTween::tween(mover, {{"y", 10}, {"x", 10}}, 1);
    // The tween is captured by reference, so the hook sees the variable of this test and adds no
    // owner of its own.
    mover->onY = [&] { tween->destroy(); };
    step(0.5);
    EXPECT_DOUBLE_EQ(mover->y, 5);
    EXPECT_DOUBLE_EQ(mover->x, 0);
    EXPECT_FALSE(tween->isRunning());
    // A further step must not move y, which stays at the 5 written before the tween was destroyed.
    step(0.5);
    EXPECT_DOUBLE_EQ(mover->y, 5);
}

// The managers' rules for changes during a step, for tweens and timers alike:
// one cancelled earlier in the step is skipped, one started in it waits for
// the next step, one cancelled and started again also waits.
TEST_F(TweenByName, ChangesDuringAStepFollowTheWalkRules) {
    std::vector<std::string> log;
    // The text is captured by copy because the callback outlives this call; the log is captured by
    // reference so that all marks go to one list.
    auto mark = [&](const std::string& what) { return [&log, what](const Ref<FlxTween>&) { log.push_back(what); }; };
    TweenOptions options;
    options.onUpdate = mark("b");
    TweenOptions later;
    later.onUpdate = mark("late");
    Ref<FlxTween> b, c, late;
    TweenOptions first;
    first.onUpdate = [&](const Ref<FlxTween>&) {
        log.push_back("a");
        // Makes the changes in the first step only; in later steps late is set and the callback
        // just logs.
        if (!late) {
            b->cancel();                                            // later in the list: skipped now
            late = FlxTween::tween(mover, {{"step", 5}}, 1, later);  // new: waits
            c->cancel();
            c->start();                                             // back at the end: waits
        }
    };
    Ref<FlxTween> a = FlxTween::tween(mover, {{"x", 1}}, 10, first);
    b = FlxTween::tween(mover, {{"x", 1}}, 10, options);
    TweenOptions third;
    third.onUpdate = mark("c");
    c = FlxTween::tween(mover, {{"x", 1}}, 10, third);
    step(0.1);
    // b was cancelled before its turn, and late and c wait, so a is alone in the first step.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    step(0.1);
    // c was restarted after late was created, so it now comes behind it, although it was first
    // added before.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "late", "c"})) << "in the order they joined";
    EXPECT_EQ(FlxTweenManager::global().count(), 3);

    std::vector<int> fired;
    Ref<FlxTimer> t2, t3;
    // These timers loop endlessly, so one that is missing from the log was cancelled or made to
    // wait, and had not simply run out.
    Ref<FlxTimer> t1 = makeRef<FlxTimer>()->start(0.1, [&](const Ref<FlxTimer>&) {
        fired.push_back(1);
        if (!t3) {
            t2->cancel();
            t3 = makeRef<FlxTimer>()->start(0.1, [&](const Ref<FlxTimer>&) { fired.push_back(3); }, 0);
        }
    }, 0);
    t2 = makeRef<FlxTimer>()->start(0.1, [&](const Ref<FlxTimer>&) { fired.push_back(2); }, 0);
    FlxTimerManager::global().update(0.1);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    FlxTimerManager::global().update(0.1);
    // In the second update t1 fires again and t3 for the first time; t2 was cancelled before it
    // ever fired. That leaves t1 and t3 in the manager.
    EXPECT_EQ(fired, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(FlxTimerManager::global().count(), 2);
}

}  // namespace
