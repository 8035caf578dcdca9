// Tweens: progress and eases, delays, types, cancelling from callbacks,
// destroyed targets and the manager's place in the game step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TraceCapture.h"
#include "flixel/FlxBasic.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/AngleTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "test/TestDriver.h"

namespace {

// Runs tweens over a plain object whose fields are handed over as direct references or accessor
// pairs, without lookup by name. The fixture resets the globals, steps the tween manager by hand
// and gives tweens callbacks that log named events into one shared list, from which the tests read
// order and counts. Tables of samples cover eases and tween types, and single tests cover delays,
// cancelling, destroyed targets and callbacks that change their own tween. The last test runs a
// whole game step loop to see tweens advance with it and stop at a state switch.
struct Box : FlxBasic {
    double x = 0;
    double y = 0;
    int speedWrites = 0;
    double speed() const { return speed_; }
    // Counts writes as well as storing them, so a test can tell a setter that ran on each step
    // from one that ran once at the end.
    void setSpeed(double value) {
        speed_ = value;
        ++speedWrites;
    }

private:
    double speed_ = 1;
};

struct Tweens : ::testing::Test {
    Ref<Box> box = makeRef<Box>();
    std::vector<std::string> events;

    void SetUp() override { FlxG::resetGlobals(); }
    void TearDown() override { FlxG::resetGlobals(); }

    static void step(double seconds) { FlxTweenManager::global().update(seconds); }
    static int running() { return FlxTweenManager::global().count(); }

    Ref<VarTween> tweenX(double to, double duration, TweenOptions options = {}) {
        // box is passed as the target besides the reference to its field: cancelling by object and
        // stopping when the target is destroyed both depend on it.
        return FlxTween::tween(box, {TweenProperty::field("x", box->x, to)}, duration, std::move(options));
    }
    TweenOptions logging(const std::string& name) {
        // Each callback holds its own copy of the name, since it runs long after this call
        // returns.
        TweenOptions options;
        options.onStart = [this, name](const Ref<FlxTween>&) { events.push_back(name + ".start"); };
        options.onUpdate = [this, name](const Ref<FlxTween>&) { events.push_back(name + ".update"); };
        options.onComplete = [this, name](const Ref<FlxTween>&) { events.push_back(name + ".complete"); };
        return options;
    }
    // Matches the whole event text, so "x.complete" does not count "box.complete".
    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

struct EasedSamples {
    const char* ease;
    std::vector<double> xs;  // x after each 0.25 s step
};

// GoogleTest finds this overload by the argument's type and prints the case by name when a test
// fails, in place of its raw bytes.
void PrintTo(const EasedSamples& c, std::ostream* os) { *os << c.ease; }

class TweenSamples : public Tweens, public ::testing::WithParamInterface<EasedSamples> {};

TEST_P(TweenSamples, MovesByEasedProgressAndCompletesOnce) {
    TweenOptions options = logging("t");
    options.ease = FlxEase::byName(GetParam().ease);
    Ref<VarTween> tween = tweenX(100, 1, options);
    for (double expected : GetParam().xs) {
        // Checked before each step, so completion may show up only after the last sample.
        EXPECT_TRUE(events.empty() || events.back() != "t.complete");
        step(0.25);
        EXPECT_DOUBLE_EQ(box->x, expected);
    }
    EXPECT_EQ(count("t.complete"), 1);
    EXPECT_EQ(count("t.start"), 1);
    // At the end: values, then onUpdate, then onComplete.
    ASSERT_GE(events.size(), 2u);
    // The last two events are update and complete, in that order: onUpdate runs for the final step
    // too.
    EXPECT_EQ(events[events.size() - 2], "t.update");
    EXPECT_TRUE(tween->finished());
    EXPECT_DOUBLE_EQ(tween->percent(), 1);
    EXPECT_EQ(running(), 0);
    // One more step after the end must not complete the tween again.
    step(0.25);
    EXPECT_EQ(count("t.complete"), 1);
}

// At 0.25 s of 1 s linear gives 25, while quadOut gives t * (2 - t) = 0.25 * 1.75 = 0.4375, so
// 43.75. Both reach exactly 100. The last argument names each test after its ease, so these names
// must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Eases, TweenSamples,
                         ::testing::Values(EasedSamples{"linear", {25, 50, 75, 100}},
                                           EasedSamples{"quadOut", {43.75, 75, 93.75, 100}}),
                         [](const auto& info) { return std::string(info.param.ease); });

TEST_F(Tweens, StartDelayReadsTheStartValueWhenItEnds) {
    TweenOptions options = logging("t");
    options.startDelay = 0.5;
    tweenX(100, 1, options);
    step(0.25);
    EXPECT_DOUBLE_EQ(box->x, 0);
    EXPECT_TRUE(events.empty());
    box->x = 50;  // moved during the delay: the tween starts from here
    step(0.25);
    EXPECT_EQ(count("t.start"), 1);
    // The second step uses up the delay exactly, so the tween has started but made no progress.
    EXPECT_DOUBLE_EQ(box->x, 50);
    step(0.5);
    // Half way from the moved start: 50 + (100 - 50) / 2 = 75. Had the start been read at
    // creation, this would be 50.
    EXPECT_DOUBLE_EQ(box->x, 75);
    step(0.5);
    EXPECT_DOUBLE_EQ(box->x, 100);
    EXPECT_EQ(count("t.complete"), 1);
    EXPECT_EQ(count("t.start"), 1);
}

TEST_F(Tweens, CancelStopsWithoutCompletion) {
    Ref<VarTween> tween = tweenX(100, 1, logging("t"));
    step(0.5);
    tween->cancel();
    step(1);
    // The value stays where the cancel found it; it neither jumps to the end nor returns to the
    // start.
    EXPECT_DOUBLE_EQ(box->x, 50);
    EXPECT_EQ(count("t.complete"), 0);
    EXPECT_FALSE(tween->isRunning());
    tween->cancel();  // twice is harmless
    tween->destroy();
    tween->destroy();
}

// Stepping does not copy the callbacks it runs (a callback holding more
// than a few words of state would be copied to the heap on every step), and
// a callback that replaces itself or destroys its tween runs to its end.
TEST_F(Tweens, CallbacksRunWithoutCopiesAndMayReplaceThemselves) {
    std::array<double, 8> state{};  // a capture too large to be held inline
    int updates = 0;
    TweenOptions options;
    // Looping keeps the one-second tween going through all 31 steps, so the count below covers
    // loop ends as well.
    options.type = FlxTweenType::LOOPING;
    // The array is read so that the capture is really used; its values are zero, so each call adds
    // one.
    options.onUpdate = [state, &updates](const Ref<FlxTween>&) { updates += 1 + static_cast<int>(state[0]); };
    tweenX(100, 1, options);
    // The first step runs before the count is taken, which keeps any allocation made once at the
    // start out of the result.
    step(0.1);
    const std::uint64_t before = AllocationCounter::thisThread();
    for (int i = 0; i < 30; ++i) step(0.1);
    EXPECT_EQ(AllocationCounter::thisThread() - before, 0u);
    EXPECT_EQ(updates, 31);

    // Long enough to be held on the heap in common string implementations, so freeing the callback
    // while it runs would leave it reading released memory.
    std::string later = "a long text the replaced callback still reads after it replaced itself";
    TweenOptions selfReplacing;
    selfReplacing.onUpdate = [this, later](const Ref<FlxTween>& tween) {
        // Assigns over the function that is running at this moment. The stepping code has to keep
        // the old one alive until it returns.
        tween->onUpdate = [this](const Ref<FlxTween>&) { events.push_back("replacement"); };
        tween->destroy();
        events.push_back(later);  // the running callback's own state is still there
    };
    tweenX(0, 1, selfReplacing);
    step(0.1);
    // The second step would run the replacement if the destroyed tween were still being stepped.
    step(0.1);
    EXPECT_EQ(count(later), 1);
    EXPECT_EQ(count("replacement"), 0) << "a destroyed tween runs no more callbacks";
}

TEST_F(Tweens, CallbacksMayStartAndCancelTweens) {
    Ref<FlxTween> other = FlxTween::tween(box, {TweenProperty::field("y", box->y, 10)}, 1, logging("other"));
    Ref<FlxTween> follow;
    TweenOptions first = logging("first");
    // This replaces the completion callback from logging(), so it has to push the event itself for
    // the count below.
    first.onComplete = [&](const Ref<FlxTween>&) {
        events.push_back("first.complete");
        other->cancel();
        // Starts while x is 100, so after 0.25 s of 0.5 s it is at 50. Being created during a
        // step, it makes no progress until the next one.
        follow = FlxTween::tween(box, {TweenProperty::field("x", box->x, 0)}, 0.5, logging("follow"));
    };
    tweenX(100, 0.5, first);
    step(0.5);
    EXPECT_EQ(count("first.complete"), 1);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->isRunning());
    step(0.25);
    EXPECT_DOUBLE_EQ(box->x, 50);
    step(0.25);
    EXPECT_DOUBLE_EQ(box->x, 0);
    EXPECT_EQ(count("follow.complete"), 1);
    EXPECT_EQ(count("other.complete"), 0);
    // other was created first and had its half second, 0 to 5 of 10, before the callback cancelled
    // it in the same step.
    EXPECT_DOUBLE_EQ(box->y, 5);
}

TEST_F(Tweens, OwnCallbackMayRestartOrCancelTheTween) {
    int completions = 0;
    TweenOptions restarting;
    restarting.onComplete = [&](const Ref<FlxTween>& tween) {
        // Restarts once only; without the count the tween would restart at each completion and
        // never end.
        if (++completions == 1) tween->start();
    };
    Ref<VarTween> tween = tweenX(100, 0.5, restarting);
    step(0.5);
    // A one-shot tween is normally let go after onComplete, so a restart from inside that callback
    // has to prevent this.
    EXPECT_TRUE(tween->isRunning());
    EXPECT_FALSE(tween->finished());
    step(0.25);
    EXPECT_DOUBLE_EQ(box->x, 50);  // the second run starts from the values read at the first
    step(0.25);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(tween->isRunning());

    int looped = 0;
    TweenOptions cancelling;
    cancelling.type = FlxTweenType::LOOPING;
    cancelling.onUpdate = [](const Ref<FlxTween>& self) {
        // percent reaches 1 in onUpdate, which runs before onComplete. Destroying the tween here
        // must therefore suppress the completion, and looped stays 0.
        if (self->percent() >= 1) self->destroy();  // destroy from inside onUpdate
    };
    cancelling.onComplete = [&](const Ref<FlxTween>&) { ++looped; };
    Ref<FlxTween> loop = FlxTween::tween(box, {TweenProperty::field("y", box->y, 1)}, 0.5, cancelling);
    step(0.5);
    step(0.5);
    EXPECT_EQ(looped, 0);
    EXPECT_EQ(running(), 0);
}

TEST_F(Tweens, SetterRunsOnEveryStep) {
    // The accessors hold a plain pointer, which is valid because the fixture keeps box alive until
    // the test is over.
    auto property = TweenProperty::accessor(
        "speed", [b = box.get()] { return b->speed(); }, [b = box.get()](double v) { b->setSpeed(v); }, 3);
    FlxTween::tween(box, {property}, 1);
    for (int i = 0; i < 10; ++i) step(0.1);
    EXPECT_EQ(box->speedWrites, 10);
    EXPECT_EQ(box->speed(), 3);
}

TEST_F(Tweens, MissingFieldIsSkippedWithOneTrace) {
    TraceCapture trace;
    // An empty optional from the getter tells the tween that the field does not exist; the setter
    // is then never needed.
    TweenProperty missing{"ghost", [] { return std::optional<double>(); }, [](double) {}, 5};
    int completions = 0;
    TweenOptions options;
    options.onComplete = [&](const Ref<FlxTween>&) { ++completions; };
    FlxTween::tween(box, {missing, TweenProperty::field("x", box->x, 10)}, 1, options);
    step(0.5);
    step(0.5);
    EXPECT_DOUBLE_EQ(box->x, 10);
    EXPECT_EQ(completions, 1);
    int mentions = 0;
    for (const std::string& line : trace.lines()) mentions += line.find("ghost") != std::string::npos;
    // Two steps were run, so a trace on each step would be counted twice.
    EXPECT_EQ(mentions, 1);
}

struct TypeCase {
    const char* name;
    FlxTweenType type;
    // Seconds the tween waits between the end of one run and the start of the next.
    double loopDelay;
    std::vector<double> xs;  // x after each 0.5 s step of a 0 -> 100 tween over 1 s
    int completions;
    // Whether the tween is still with the manager after the last sample; a persistent one is,
    // although it has reached its end.
    bool stillRunning;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class TweenTypes : public Tweens, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TweenTypes, FollowTheirType) {
    const TypeCase& c = GetParam();
    int completions = 0;
    TweenOptions options;
    options.type = c.type;
    options.loopDelay = c.loopDelay;
    options.onComplete = [&](const Ref<FlxTween>&) { ++completions; };
    Ref<VarTween> tween = tweenX(100, 1, options);
    std::vector<double> xs;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        step(0.5);
        xs.push_back(box->x);
    }
    // Compared exactly: steps of 0.5 s and halves of 100 have no rounding error in binary.
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(tween->isRunning(), c.stillRunning);
    // The tween's own count of runs must agree with the number of onComplete calls; each leg of a
    // ping-pong counts as one.
    EXPECT_EQ(tween->executions(), c.completions);
}

// The cases differ in what follows the end. Looping starts again at 0, so its third sample is 50.
// With a loop delay of 0.5 the third step is spent waiting and leaves x at the start value 0.
// Ping-pong turns round and completes at 100, 0 and 100, which makes three. Backward runs from 100
// down to 0 and ends there.
INSTANTIATE_TEST_SUITE_P(
    All, TweenTypes,
    ::testing::Values(TypeCase{"oneshot", FlxTweenType::ONESHOT, 0, {50, 100, 100}, 1, false},
                      TypeCase{"persist", FlxTweenType::PERSIST, 0, {50, 100, 100}, 1, true},
                      TypeCase{"looping", FlxTweenType::LOOPING, 0, {50, 100, 50, 100, 50}, 2, true},
                      TypeCase{"loopDelay", FlxTweenType::LOOPING, 0.5, {50, 100, 0, 50, 100}, 2, true},
                      TypeCase{"pingpong", FlxTweenType::PINGPONG, 0, {50, 100, 50, 0, 50, 100}, 3, true},
                      TypeCase{"backward", FlxTweenType::BACKWARD, 0, {50, 0, 0}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, PersistentTweenRestarts) {
    TweenOptions options;
    options.type = FlxTweenType::PERSIST;
    Ref<VarTween> tween = tweenX(100, 1, options);
    step(1);
    EXPECT_TRUE(tween->finished());
    // A persistent tween stays usable after its end. The second run starts from the original 0 and
    // not from the 100 it stopped at, hence 50 half way.
    tween->start();
    step(0.5);
    EXPECT_DOUBLE_EQ(box->x, 50);
}

TEST_F(Tweens, DestroyedTargetStopsTheTweenUntouched) {
    Ref<VarTween> tween = tweenX(100, 1, logging("t"));
    step(0.5);
    box->destroy();
    // A mark that no step of this tween would write, so any write after the destroy shows.
    box->x = -1;
    step(0.5);
    EXPECT_DOUBLE_EQ(box->x, -1);
    EXPECT_EQ(count("t.complete"), 0);
    EXPECT_EQ(running(), 0);
}

TEST_F(Tweens, InactiveTweenKeepsItsProgress) {
    Ref<VarTween> tween = tweenX(100, 1);
    step(0.25);
    tween->active = false;
    // Five seconds would finish the tween several times over; while it is inactive they do not
    // count.
    step(5);
    EXPECT_DOUBLE_EQ(box->x, 25);
    tween->active = true;
    step(0.25);
    EXPECT_DOUBLE_EQ(box->x, 50);
    // Moves the tween's own time along with the value: x is 90 at once, and the remaining tenth of
    // a second then completes the tween.
    tween->setPercent(0.9);
    EXPECT_DOUBLE_EQ(box->x, 90);
    step(0.1);
    EXPECT_DOUBLE_EQ(box->x, 100);
    EXPECT_TRUE(tween->finished());
}

TEST_F(Tweens, ZeroDurationEndsAtTheFirstStep) {
    // Without a duration there is no progress to divide out; the first step, however short, lands
    // on the target value and completes.
    Ref<VarTween> tween = tweenX(7, 0, logging("t"));
    step(1.0 / 60);
    EXPECT_DOUBLE_EQ(box->x, 7);
    EXPECT_EQ(count("t.complete"), 1);
}

TEST_F(Tweens, CancelTweensOfByObjectAndField) {
    // Has a field of the same name tweened, to show that cancelling goes by the object and not by
    // the field name alone.
    auto other = makeRef<Box>();
    Ref<FlxTween> x = tweenX(100, 1, logging("x"));
    Ref<FlxTween> y = FlxTween::tween(box, {TweenProperty::field("y", box->y, 100)}, 1);
    Ref<FlxTween> elsewhere = FlxTween::tween(other, {TweenProperty::field("x", other->x, 100)}, 1);
    FlxTweenManager::global().cancelTweensOf(box, {"y"});
    EXPECT_TRUE(x->isRunning());
    EXPECT_FALSE(y->isRunning());
    // Without field names all tweens of the object are cancelled, here the one left over on x.
    FlxTween::cancelTweensOf(box);
    EXPECT_FALSE(x->isRunning());
    EXPECT_TRUE(elsewhere->isRunning());
    EXPECT_EQ(count("x.complete"), 0);
}

TEST_F(Tweens, ClearDropsEveryTweenSilently) {
    Ref<FlxTween> x = tweenX(100, 1, logging("x"));
    Ref<FlxTween> n = FlxTween::num(0, 1, 1, logging("n"));
    FlxTween::globalManager().clear();
    step(2);
    EXPECT_TRUE(events.empty());
    // Clearing destroys the tweens and does not just forget them, so a reference still held sees
    // that its tween is over.
    EXPECT_TRUE(x->destroyed());
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(&FlxTween::globalManager(), FlxTweenManager::globalManager.get());
}

TEST_F(Tweens, NumberColourAndAngleTweens) {
    std::vector<double> values;
    Ref<NumTween> num = FlxTween::num(10, 20, 1, {}, [&](double v) { values.push_back(v); });
    step(0.5);
    step(0.5);
    // The callback gets each step's value, the end value included, and not the start value 10.
    EXPECT_EQ(values, (std::vector<double>{15, 20}));
    EXPECT_DOUBLE_EQ(num->value(), 20);

    // Opaque black to fully transparent white, as alpha, red, green and blue bytes, so alpha falls
    // while the other channels rise.
    Ref<ColorTween> color = FlxTween::color(box, 1, 0xFF000000u, 0x00FFFFFFu);
    Ref<AngleTween> angle = FlxTween::angle(box, 0, 360, 1);
    step(0.5);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(color->color.red(), 128);
    EXPECT_EQ(color->color.green(), 128);
    EXPECT_EQ(color->color.blue(), 128);
    EXPECT_NEAR(color->color.alphaFloat(), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(angle->angle, 180);
    step(0.5);
    EXPECT_EQ(std::uint32_t(color->color), 0x00FFFFFFu);
    EXPECT_DOUBLE_EQ(angle->angle, 360);
    // Not sprites: nothing was written, both completed.
    EXPECT_DOUBLE_EQ(box->x, 0);
    EXPECT_TRUE(color->finished());
    EXPECT_TRUE(angle->finished());

    int completions = 0;
    TweenOptions options;
    options.onComplete = [&](const Ref<FlxTween>&) { ++completions; };
    // With no target the colour is still computed and the tween completes.
    FlxTween::color(nullptr, 0.5, FlxColor::RED, FlxColor::BLUE, options);
    step(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, ColourAndAngleTweensWriteSprites) {
    auto sprite = makeRef<FlxSprite>();
    FlxTween::color(sprite, 1, 0xFF000000u, 0x00FFFFFFu);
    // quadIn squares the progress: at half time 0.5 * 0.5 * 360 = 90, where the linear tween above
    // gave 180.
    FlxTween::angle(sprite, 0, 360, 1, {.ease = FlxEase::quadIn});
    step(0.5);
    // The sprite's colour stays opaque; the tweened alpha goes to the sprite's own alpha. 128 is
    // 0x80 in each channel.
    EXPECT_EQ(sprite->color(), 0xFF808080u);
    EXPECT_NEAR(sprite->alpha(), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(sprite->angle, 90);
    step(0.5);
    EXPECT_EQ(sprite->color(), 0xFFFFFFFFu);
    EXPECT_EQ(sprite->alpha(), 0);
    EXPECT_DOUBLE_EQ(sprite->angle, 360);
}

// Tweens run in the game step after the state's update and end at a switch.
struct Holder : FlxState {
    Ref<Box> box = makeRef<Box>();
    Ref<FlxTween> tween;
    int completions = 0;
    void create() override {
        TweenOptions options;
        options.onComplete = [this](const Ref<FlxTween>&) { ++completions; };
        // Created when the state is, so the tween's first progress depends on the first game step.
        tween = FlxTween::tween(box, {TweenProperty::field("x", box->x, 60)}, 1, options);
    }
};

TEST(TweenInGame, AdvancesWithTheStepAndEndsAtASwitch) {
    auto holder = makeRef<Holder>();
    // The factory returns the state the test already holds, so it can be looked at after the
    // switch as well.
    TestDriver driver([holder] { return holder; });
    driver.step(30);
    // x covers 60 units in a second, about one per step, and the tolerance accepts either 29 or 30
    // after thirty steps.
    EXPECT_NEAR(holder->box->x, 29, 1.01);  // the first step creates the state
    driver.step(40);
    EXPECT_DOUBLE_EQ(holder->box->x, 60);
    EXPECT_EQ(holder->completions, 1);

    TweenOptions options;
    options.onComplete = [&](const Ref<FlxTween>&) { ++holder->completions; };
    Ref<FlxTween> left = FlxTween::tween(holder->box, {TweenProperty::field("y", holder->box->y, 60)}, 1, options);
    FlxG::switchState(makeRef<FlxState>());
    // Ninety steps are more than the tween's one second, so it would have completed had the switch
    // not ended it.
    driver.step(90);
    EXPECT_EQ(holder->completions, 1);
    EXPECT_FALSE(left->isRunning());
}

}  // namespace
