// State switching, overlays and the frame loop's step plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/FlxSubState.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/Stage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

using Log_ = std::shared_ptr<std::vector<std::string>>;

// Records its life into a shared log.
template <class Base>
class Recording : public Base {
public:
    // The log is shared between several objects, so entries from states and overlays end up in one
    // list in the order they happened.
    Recording(std::string name, Log_ log) : name_(std::move(name)), log_(std::move(log)) {}
    // The base create() is not called, so the created() flag checked in
    // FirstStateIsCreatedInTheFirstStep cannot depend on it.
    void create() override { log_->push_back(name_ + ".create"); }
    void update(double elapsed) override {
        log_->push_back(name_ + ".update");
        Base::update(elapsed);
    }
    void destroy() override {
        // The flag is read before the base runs, because afterwards it could no longer tell a
        // first destroy from a repeated one. The entry is added after Base::destroy(), so whatever
        // the base destroys during that call is logged ahead of it.
        bool wasDestroyed = this->destroyed();
        Base::destroy();
        if (!wasDestroyed) log_->push_back(name_ + ".destroy");
    }
    void onFocus() override { log_->push_back(name_ + ".focus"); }
    void onFocusLost() override { log_->push_back(name_ + ".focusLost"); }
    void closeSubState() override {
        log_->push_back(name_ + ".closeSubState");
        Base::closeSubState();
    }

private:
    std::string name_;
    Log_ log_;
};

using RecState = Recording<FlxState>;
using RecSub = Recording<FlxSubState>;

// Matches whole entries, so "a.update" is not found inside a longer name. The cast to int avoids
// signed/unsigned comparisons against the literals in the tests.
int count(const Log_& log, const std::string& entry) {
    return static_cast<int>(std::count(log->begin(), log->end(), entry));
}

// Starts each test with root already running and an empty log. Tests hold their own references to
// states and overlays, so they can still ask them destroyed() after the engine has let go.
struct StateFlow : ::testing::Test {
    Log_ log = std::make_shared<std::vector<std::string>>();
    Ref<RecState> root = makeRef<RecState>("root", log);
    std::unique_ptr<TestDriver> driver;

    void SetUp() override {
        // A lambda cannot capture a member by itself, so the reference is copied to a local first.
        // The factory then holds its own reference and does not depend on the fixture's this
        // pointer.
        auto first = root;
        driver = std::make_unique<TestDriver>([first] { return Ref<FlxState>(first); });
        // This step creates root. Its entries are cleared afterwards, so counts in the tests start
        // at zero.
        driver->step();
        log->clear();
    }
};

// The step under test is the one in SetUp. Its log entries are already gone, so the state itself
// is asked.
TEST_F(StateFlow, FirstStateIsCreatedInTheFirstStep) {
    EXPECT_EQ(FlxG::state, root);
    EXPECT_TRUE(root->created());
}

// openSubState() only leaves a request that the next step carries out. The second request replaces
// the first, so a is dropped before its create() could run.
TEST_F(StateFlow, OverlayOpenedTwiceInOneFrameOnlyCreatesTheLast) {
    auto a = makeRef<RecSub>("a", log);
    auto b = makeRef<RecSub>("b", log);
    root->openSubState(a);
    root->openSubState(b);
    driver->step();
    EXPECT_EQ(root->subState, b);
    EXPECT_EQ(count(log, "a.create"), 0);
    EXPECT_EQ(count(log, "b.create"), 1);
}

TEST_F(StateFlow, NewOverlayReplacesAndDestroysTheOpenOne) {
    auto a = makeRef<RecSub>("a", log);
    auto b = makeRef<RecSub>("b", log);
    int closed = 0;
    a->closeCallback = [&closed] { ++closed; };
    root->openSubState(a);
    driver->step();
    // Here a is already live, unlike in the test above. The next step has to destroy it and run
    // its closeCallback once, even though nobody called a->close().
    root->openSubState(b);
    driver->step();
    EXPECT_EQ(root->subState, b);
    EXPECT_TRUE(a->destroyed());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(count(log, "a.destroy"), 1);
}

TEST_F(StateFlow, CloseRunsTheParentOverrideAtOnceAndDestroysNextStep) {
    auto a = makeRef<RecSub>("a", log);
    root->openSubState(a);
    driver->step();
    log->clear();
    a->close();
    // Comparing the whole log also proves that close() caused no destroy entry yet; that work
    // waits for the next step.
    EXPECT_EQ(*log, std::vector<std::string>{"root.closeSubState"});
    EXPECT_FALSE(a->destroyed());
    driver->step();
    EXPECT_TRUE(a->destroyed());
    EXPECT_EQ(root->subState, nullptr);
    // A late close of the destroyed overlay does nothing.
    log->clear();
    a->close();
    driver->step();
    EXPECT_EQ(count(log, "root.closeSubState"), 0);
}

// Until a step has carried out the open request, the overlay is not open, so close() neither
// reaches the parent nor cancels the request. The step then opens it as usual.
TEST_F(StateFlow, CloseBeforeOpeningDoesNothing) {
    auto a = makeRef<RecSub>("a", log);
    root->openSubState(a);
    a->close();
    EXPECT_EQ(count(log, "root.closeSubState"), 0);
    driver->step();
    EXPECT_EQ(root->subState, a);
}

TEST_F(StateFlow, PersistentUpdateDecidesWhetherTheParentUpdatesUnderAnOverlay) {
    auto a = makeRef<RecSub>("a", log);
    root->openSubState(a);
    driver->step();
    // The step that opened the overlay is left out of the counts, so the next one shows a plain
    // frame with the overlay open.
    log->clear();
    driver->step();
    EXPECT_EQ(count(log, "root.update"), 0);
    EXPECT_EQ(count(log, "a.update"), 1);
    root->persistentUpdate = true;
    driver->step();
    EXPECT_EQ(count(log, "root.update"), 1);
    // The log was not cleared in between: one update comes from the step before persistentUpdate
    // was set and one from the step after.
    EXPECT_EQ(count(log, "a.update"), 2);
}

// Root is given an open overlay first, so the switch has a chain to tear down and not just a
// single state.
TEST_F(StateFlow, SwitchTwiceInAFrameCreatesTheLastOnceAndDestroysTheOldOnce) {
    auto sub = makeRef<RecSub>("sub", log);
    root->openSubState(sub);
    driver->step();
    auto first = makeRef<RecState>("first", log);
    auto second = makeRef<RecState>("second", log);
    FlxG::switchState(first);
    FlxG::switchState(second);
    EXPECT_EQ(FlxG::state, root) << "the switch waits for the next step";
    driver->step();
    EXPECT_EQ(FlxG::state, second);
    EXPECT_EQ(count(log, "first.create"), 0);
    EXPECT_EQ(count(log, "second.create"), 1);
    EXPECT_EQ(count(log, "root.destroy"), 1);
    EXPECT_EQ(count(log, "sub.destroy"), 1);
    // The overlay chain goes first.
    auto subAt = std::find(log->begin(), log->end(), "sub.destroy");
    auto rootAt = std::find(log->begin(), log->end(), "root.destroy");
    // Both entries are known to exist from the counts above, so neither iterator is end() and the
    // comparison really shows their order.
    EXPECT_LT(subAt, rootAt);
    // Further steps must not repeat the switch: a request that stayed pending would show up here
    // as a second create or destroy.
    driver->step(3);
    EXPECT_EQ(count(log, "root.destroy"), 1);
    EXPECT_EQ(count(log, "second.create"), 1);
}

TEST_F(StateFlow, StateMayRefuseASwitch) {
    struct Sticky : RecState {
        using RecState::RecState;
        // The state being left is the one asked. Sticky can therefore be entered although it
        // answers false, and it is the later switch to "other" that fails.
        bool switchTo(const Ref<FlxState>&) override { return false; }
    };
    auto sticky = makeRef<Sticky>("sticky", log);
    FlxG::switchState(sticky);
    driver->step();
    FlxG::switchState(makeRef<RecState>("other", log));
    driver->step();
    EXPECT_EQ(FlxG::state, sticky);
    EXPECT_EQ(count(log, "other.create"), 0);
}

// One frame of frameSeconds and what it should produce: the number of updates and the elapsed time
// that each update sees, which is not always the length of the frame.
struct StepPlanCase {
    bool fixed;
    double frameSeconds;
    int expectedSteps;
    double expectedElapsed;
};

// StateFlow already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in Test a second time and make its members ambiguous.
class StepPlan : public StateFlow, public ::testing::WithParamInterface<StepPlanCase> {};

TEST_P(StepPlan, StepsPerFrame) {
    const StepPlanCase& c = GetParam();
    FlxG::fixedTimestep = c.fixed;
    driver->step(1, c.frameSeconds);
    EXPECT_EQ(driver->game().stepsLastFrame(), c.expectedSteps);
    EXPECT_EQ(count(log, "root.update"), c.expectedSteps);
    // With a fixed timestep this is the step length: a frame of 1/30 s gives two steps that each
    // see 1/60 s. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(FlxG::elapsed, c.expectedElapsed, 1e-9);
}

// In fixed mode a 0.5 s frame counts as 0.1 s, and 0.1 / (1/60) gives 6 steps. In measured mode
// there is one step per frame, and its elapsed time is kept between 1e-6 and 0.1, so a frame of
// zero length still advances time a little.
INSTANTIATE_TEST_SUITE_P(FixedAndMeasured, StepPlan,
                         ::testing::Values(StepPlanCase{true, 1.0 / 60, 1, 1.0 / 60},
                                           StepPlanCase{true, 1.0 / 30, 2, 1.0 / 60},
                                           // The accumulator never pays for more than 0.1 s.
                                           StepPlanCase{true, 0.5, 6, 1.0 / 60},
                                           StepPlanCase{false, 1.0 / 60, 1, 1.0 / 60},
                                           StepPlanCase{false, 1.0 / 30, 1, 1.0 / 30},
                                           StepPlanCase{false, 0.5, 1, 0.1},
                                           StepPlanCase{false, 0.0, 1, 1e-6}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Ten default frames of 1/60 s at 120 updates per second make two updates per frame, 20 in all.
TEST_F(StateFlow, UpdateRateAboveDrawRateCatchesUp) {
    FlxG::setUpdateFramerate(120);
    driver->step(10);
    EXPECT_EQ(count(log, "root.update"), 20);
    FlxG::setUpdateFramerate(0);
    EXPECT_EQ(FlxG::updateFramerate(), 120) << "a rate below 1 is ignored";
}

TEST_F(StateFlow, KeyPressIsJustPressedForExactlyOneStep) {
    constexpr int A = 65;
    std::vector<bool> justPressed;
    std::vector<bool> handlerSawJust;
    // A local class cannot use the automatic variables of the function around it, so the probe
    // writes through a pointer that must be set before the first update.
    struct Probe : FlxState {
        std::vector<bool>* seen;
        void update(double) override { seen->push_back(FlxG::keys->justPressed(65)); }
    };
    auto probe = makeRef<Probe>();
    probe->seen = &justPressed;
    FlxG::switchState(probe);
    driver->step();
    // Drops the entry from the step that switched to the probe, so the list starts with the key
    // press.
    justPressed.clear();
    // The handler runs while the key event is delivered, and the press must already be visible
    // there. Auto-repeat still reaches the handler, but no longer counts as a new press.
    Lib::stage->addEventListener(EventType::KEY_DOWN, [&](const Event& e) {
        auto& key = static_cast<const KeyboardEvent&>(e);
        if (key.keyCode == A) handlerSawJust.push_back(FlxG::keys->justPressed(A));
    });

    driver->keyDown(A);
    driver->step(1, 1.0 / 30);  // two steps: only the first sees it
    driver->keyDown(A, true);   // auto-repeat while held
    driver->step();
    // The first two values come from the two steps of the 1/30 s frame, the third from the step
    // after the auto-repeat.
    EXPECT_EQ(justPressed, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(handlerSawJust, (std::vector<bool>{true, false}));
    EXPECT_TRUE(FlxG::keys->pressed(A));
    driver->keyUp(A);
    driver->step();
    EXPECT_FALSE(FlxG::keys->pressed(A));
}

// Down and up both arrive before a step runs. The release is held back for one step, so code that
// polls in update() still sees the press.
TEST_F(StateFlow, TapShorterThanAFrameStillShowsOnePress) {
    constexpr int A = 65;
    std::vector<std::string> seen;
    struct Probe : FlxState {
        std::vector<std::string>* seen;
        void update(double) override {
            // The two one-step conditions are tested before pressed(), so a step in which both
            // hold is recorded as the change and not as a plain hold.
            seen->push_back(FlxG::keys->justPressed(A) ? "just pressed"
                            : FlxG::keys->justReleased(A) ? "just released"
                            : FlxG::keys->pressed(A) ? "pressed" : "released");
        }
    };
    auto probe = makeRef<Probe>();
    probe->seen = &seen;
    FlxG::switchState(probe);
    driver->step();
    seen.clear();
    driver->keyDown(A);
    driver->keyUp(A);
    driver->step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"just pressed", "just released", "released"}));
    // Down, up and down again before a step: one press that is still held.
    seen.clear();
    driver->keyDown(A);
    driver->keyUp(A);
    driver->keyDown(A);
    driver->step(2);
    // The release in the middle is swallowed: no "just released" appears, and the second step
    // finds the key held.
    EXPECT_EQ(seen, (std::vector<std::string>{"just pressed", "pressed"}));
}

TEST_F(StateFlow, FocusLossPausesStepsAndTheMixer) {
    constexpr int A = 65;
    // The key is held before focus is lost and keyUp() is never sent, so the last check can only
    // pass if the focus loss itself released it.
    driver->keyDown(A);
    driver->step();
    log->clear();
    driver->focus(false);
    // Five frames pass without an update, while the focusLost callback runs once and not once per
    // frame.
    driver->step(5);
    EXPECT_EQ(count(log, "root.focusLost"), 1);
    EXPECT_EQ(count(log, "root.update"), 0);
    EXPECT_TRUE(FlxG::sound->mixerPaused());
    driver->focus(true);
    driver->step();
    EXPECT_EQ(count(log, "root.focus"), 1);
    EXPECT_EQ(count(log, "root.update"), 1) << "no catch-up after a pause";
    EXPECT_FALSE(FlxG::sound->mixerPaused());
    EXPECT_FALSE(FlxG::keys->pressed(A)) << "held keys are released at focus loss";
}

// The state meant is FlxG::state, the bottom of the overlay chain. The open overlay above it hears
// nothing.
TEST_F(StateFlow, FocusEventsReachOnlyTheTopState) {
    auto a = makeRef<RecSub>("a", log);
    root->openSubState(a);
    driver->step();
    driver->focus(false);
    driver->step();
    EXPECT_EQ(count(log, "root.focusLost"), 1);
    EXPECT_EQ(count(log, "a.focusLost"), 0);
}

TEST_F(StateFlow, ResizeMovesTheLetterboxAndMapsTheMouse) {
    int resizes = 0;
    Lib::stage->addEventListener(EventType::RESIZE, [&](const Event&) { ++resizes; });
    driver->resize(1920, 1200);
    driver->step();
    EXPECT_EQ(resizes, 1);
    // The 1280x720 picture must fit both ways: 1920/1280 is 1.5 and 1200/720 is about 1.67, so the
    // smaller wins. The picture is then 1080 high, and the 120 rows left over are split into 60
    // above and 60 below.
    EXPECT_DOUBLE_EQ(driver->game().viewScale(), 1.5);
    EXPECT_DOUBLE_EQ(driver->game().viewY(), 60);
    EXPECT_EQ(FlxG::width, 1280) << "the logical size never follows the window";
}

// The name becomes the test's suffix, fail is what the state throws from create(), and text is the
// message expected in the box.
struct FatalCase {
    const char* name;
    std::function<void()> fail;
    const char* text;
};

// Does not build on StateFlow, because the test starts the engine itself inside the guard and
// expects it to be gone afterwards.
class FatalGuard : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalGuard, EscapingErrorShowsTheErrorBoxAndExitsWithMinusOne) {
    struct Failing : FlxState {
        std::function<void()> fail;
        void create() override { fail(); }
    };
    auto platform = std::make_unique<HeadlessPlatform>();
    // The log must be fetched before the platform is moved into the engine. It is read again after
    // the guard has taken the platform down.
    auto boxes = platform->boxLog();
    auto failing = makeRef<Failing>();
    failing->fail = GetParam().fail;
    // The error leaves create() while the loop is running, so runLoop() never returns a value and
    // the exit code is the guard's own.
    int code = Engine::runGuarded([&] {
        Engine::start(TestDriver::defaultConfig(), std::move(platform));
        auto game = makeRef<FlxGame>(1280, 720, [failing] { return Ref<FlxState>(failing); });
        Lib::current->addChild(game);
        return Engine::runLoop();
    });
    EXPECT_EQ(code, -1);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_EQ(boxes->front().first, "Error");
    EXPECT_EQ(boxes->front().second, GetParam().text);
    EXPECT_FALSE(Engine::hasPlatform()) << "the guard takes the platform down";
}

// An int carries no message as a std::exception does, so the box shows "null" for it.
INSTANTIATE_TEST_SUITE_P(
    Values, FatalGuard,
    ::testing::Values(FatalCase{"exception", [] { throw std::runtime_error("chart missing"); }, "chart missing"},
                      FatalCase{"unknown", [] { throw 42; }, "null"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
