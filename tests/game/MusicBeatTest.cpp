// Steps and beats from the song clock, the switch protocol with its wipe and
// skip flags, the wipe's geometry and the asset level of the loading switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameChecks.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CustomFadeTransition.h"
#include "LoadingState.h"
#include "MusicBeatState.h"
#include "MusicBeatSubstate.h"
#include "Paths.h"
#include "StageData.h"
#include "TraceCapture.h"
#include "app/Engine.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxGame.h"
#include "openfl/display/BitmapData.h"
#include "flixel/FlxState.h"
#include "flixel/util/FlxGradient.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "core/ValueRecord.h"
#include "openfl/Stage.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

// Records the counter calls of a screen or an overlay.
template <class Base>
struct Counting : Base {
    // Steps and beats in the order the calls came. Each value is the counter as it stands inside
    // the call, so a test sees which counts got a call and which were jumped over.
    std::vector<int> stepHits;
    std::vector<int> beatHits;
    // The base still runs after the step is recorded, so whatever the screen or overlay does on a
    // step happens here too. beatHit below records without forwarding.
    void stepHit() override {
        stepHits.push_back(this->curStep);
        Base::stepHit();
    }
    void beatHit() override { beatHits.push_back(this->curBeat); }
};

struct CountingSubstate : MusicBeatSubstate {
    std::vector<int> beatHits;
    void beatHit() override { beatHits.push_back(curBeat); }
};

// Sets the clock by hand: with 150 song position units to a step and four steps to a beat, step 1
// starts at 150 and beat 1 at 600. The statics touched here are shared by all tests in the
// process, so they are put back both before and after.
struct SongClock : ::testing::Test {
    void SetUp() override {
        Conductor::resetForTests();
        Conductor::stepCrochet = 150;
        ClientPrefs::noteOffset = 0;
    }
    void TearDown() override {
        Conductor::resetForTests();
        ClientPrefs::noteOffset = 0;
    }
    // Moves the clock, then runs one update. The elapsed time passed is the same whatever the jump
    // in position; the expected steps follow from songPosition alone.
    template <class S>
    static void at(S& screen, double position) {
        Conductor::songPosition = position;
        screen.update(1.0 / 60);
    }
};

// One row of the table: each position gets one update. step and beat are the final counters, while
// the two lists hold the calls made on the way, which can be fewer than the counters suggest.
struct StepCase {
    const char* name;
    std::vector<double> positions;
    int step, beat;
    std::vector<int> stepHits, beatHits;
};

class ScreenSteps : public SongClock, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ScreenSteps, CountersAndCalls) {
    const StepCase& c = GetParam();
    Counting<MusicBeatState> screen;
    for (double position : c.positions) at(screen, position);
    EXPECT_EQ(screen.curStep, c.step);
    EXPECT_EQ(screen.curBeat, c.beat);
    EXPECT_EQ(screen.stepHits, c.stepHits);
    EXPECT_EQ(screen.beatHits, c.beatHits);
}

// The step is floor(position / 150) and the beat floor(step / 4), so -150 gives step -1 and beat
// -1, not 0. A call needs more than a changed counter: "countdown" goes from step -1 to 0 with no
// stepHit. In "jumpOverABeat" the positions 450 and 750 give steps 3 and 5; the beat becomes 1,
// but step 4 was never landed on, so beatHit is not called. Going backwards, 1500 then 300, still
// calls stepHit with 10 and 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenSteps,
    ::testing::Values(StepCase{"start", {0}, 0, 0, {}, {}},
                      StepCase{"justBeforeStep1", {149.9}, 0, 0, {}, {}},
                      StepCase{"step1", {150}, 1, 0, {1}, {}},
                      StepCase{"beat1", {600}, 4, 1, {4}, {1}},
                      StepCase{"countdown", {-150, 0}, 0, 0, {}, {}},
                      StepCase{"negativeBeat", {-150}, -1, -1, {}, {}},
                      StepCase{"jumpOverABeat", {450, 750}, 5, 1, {3, 5}, {}},
                      StepCase{"stepBack", {1500, 300}, 2, 0, {10, 2}, {}},
                      StepCase{"noChange", {160, 170, 299}, 1, 0, {1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen counts (200 - 100) / 150, which floors to 0; the overlay ignores the offset and
// counts 200 / 150, which floors to 1.
TEST_F(SongClock, NoteOffsetDelaysScreensButNotOverlays) {
    ClientPrefs::noteOffset = 100;
    MusicBeatState screen;
    MusicBeatSubstate overlay;
    Conductor::songPosition = 200;
    screen.updateCurStep();
    overlay.updateCurStep();
    EXPECT_EQ(screen.curStep, 0);
    EXPECT_EQ(overlay.curStep, 1);
}

// An entry holds the step and the position at which it begins, then the tempo. The screen accepts
// the entry at exactly 1000 and starts from its step 16; the overlay wants one strictly earlier
// and counts on from step 8 at 500. Both go on dividing by the stepCrochet set in SetUp, whatever
// tempo the entry names.
TEST_F(SongClock, TempoChangeAtThePositionCountsForScreensOnly) {
    Conductor::bpmChangeMap = {{8, 500, 100}, {16, 1000, 120}};
    Conductor::songPosition = 1000;
    MusicBeatState screen;
    MusicBeatSubstate overlay;
    screen.updateCurStep();
    overlay.updateCurStep();
    EXPECT_EQ(screen.curStep, 16);
    EXPECT_EQ(overlay.curStep, 8 + 3);  // floor((1000 - 500) / 150)
}

// Both entries lie before 1200, and the one later in the list is used, not the one later in time:
// 8 + (1200 - 300) / 150 = 14. Choosing by time would give 32 + (1200 - 900) / 150 = 34.
TEST_F(SongClock, LaterPassedEntryWinsEvenOutOfOrder) {
    Conductor::bpmChangeMap = {{32, 900, 100}, {8, 300, 100}};
    Conductor::songPosition = 1200;
    MusicBeatState screen;
    screen.updateCurStep();
    EXPECT_EQ(screen.curStep, 8 + 6);
}

// The positions land on steps 1, 4, 5 and 8. Steps 4 and 8 give beats 1 and 2; step 5 still
// belongs to beat 1 and makes no second call.
TEST_F(SongClock, OverlayBeatsOnlyOnMultiplesOfFour) {
    CountingSubstate overlay;
    for (double position : {150.0, 600.0, 750.0, 1200.0}) at(overlay, position);
    EXPECT_EQ(overlay.beatHits, (std::vector<int>{1, 2}));
}

// Screens driven through the headless engine.
struct Screen : MusicBeatState {
    std::string name;
    // Shared by the screens of a test, so that entries outlive the screen that wrote them and a
    // destroy can still be counted afterwards.
    std::shared_ptr<std::vector<std::string>> log;
    // Without a log the screen makes its own, so create and destroy can write to it
    // unconditionally.
    Screen(std::string n = "fresh", std::shared_ptr<std::vector<std::string>> l = nullptr)
        : name(std::move(n)), log(l ? std::move(l) : std::make_shared<std::vector<std::string>>()) {}
    void create() override {
        log->push_back(name + ".create");
        MusicBeatState::create();
    }
    // Can be called more than once on the same screen. The check comes before the base call, so
    // that a repeated call adds no second entry.
    void destroy() override {
        if (!destroyed()) log->push_back(name + ".destroy");
        MusicBeatState::destroy();
    }
    // The fixed name tells a rebuilt screen from the one it replaces, and the passed log keeps
    // both in one record.
    Ref<FlxState> newInstance() const override { return makeRef<Screen>("rebuilt", log); }
    // False also when no overlay is open or the overlay is something else, so this and wipingOut
    // can both be false, but never both true.
    bool fadingIn() const {
        auto wipe = refCast<CustomFadeTransition>(subState);
        return wipe && wipe->isTransIn;
    }
    bool wipingOut() const {
        auto wipe = refCast<CustomFadeTransition>(subState);
        return wipe && !wipe->isTransIn;
    }
};

// Starts the engine on a screen named "first" and leaves it one frame in, with its fade-in still
// open. Tests that need the plain screen must first wait for subState to become null.
struct Switching : ::testing::Test {
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<TestDriver> driver;
    Ref<Screen> first;

    void SetUp() override {
        // The flags and the callback are static and must be cleared before the driver starts,
        // since a leftover skipNextTransOut would take away the first screen's fade-in.
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        CustomFadeTransition::finishCallback = nullptr;
        first = makeRef<Screen>("first", log);
        // A lambda cannot capture a member by name, so a local reference is taken. The factory
        // hands out this same object, which lets tests compare FlxG::state with first.
        auto initial = first;
        driver = std::make_unique<TestDriver>([initial] { return Ref<FlxState>(initial); });
        driver->step();
    }
    void TearDown() override {
        // The engine goes first and the statics are cleared after it, so nothing that runs during
        // its shutdown can leave them set for the next test.
        driver.reset();
        CustomFadeTransition::finishCallback = nullptr;
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    }
    // Frames until the condition holds (or limit frames ran).
    template <class F>
    int framesUntil(F condition, int limit = 200) {
        // Steps before it checks, so the result is at least 1 even if the condition already held.
        // Running out of frames gives -1, which a lower bound or a near check on the result then
        // catches.
        for (int frames = 1; frames <= limit; ++frames) {
            driver->step();
            if (condition()) return frames;
        }
        return -1;
    }
};

TEST_F(Switching, WipeOutThenFadeIn) {
    EXPECT_TRUE(first->fadingIn()) << "a new screen fades in";
    // At 60 frames a second, 0.7 s is 42 frames and the 0.6 s wipe below 36. The margin of 2
    // allows for the frames on which an overlay opens and closes.
    int fadeInFrames = framesUntil([&] { return first->subState == nullptr; });
    EXPECT_NEAR(fadeInFrames, 42, 2) << "0.7 s fade-in";

    auto second = makeRef<Screen>("second", log);
    MusicBeatState::switchState(second);
    driver->step();
    EXPECT_TRUE(first->wipingOut());
    int wipeFrames = framesUntil([&] { return FlxG::state == second; });
    EXPECT_NEAR(wipeFrames, 36, 2) << "0.6 s wipe out, then the switch";
    EXPECT_EQ(std::count(log->begin(), log->end(), "second.create"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "first.destroy"), 1);
    EXPECT_TRUE(second->fadingIn());
    // A few more frames, in which a switch left pending would create the target again.
    driver->step(5);
    EXPECT_EQ(std::count(log->begin(), log->end(), "second.create"), 1) << "the same target twice switches once";
}

// The names run against the effect: skipNextTransIn drops the wipe over the screen being left,
// skipNextTransOut the fade-in of the screen that arrives. They are also used up at different
// times, the first inside switchState and the second once the new screen exists, hence the checks
// on either side of the step.
TEST_F(Switching, SkipFlags) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    // Does nothing; it is there to make finishCallback non-empty, so that a cleared callback would
    // show.
    auto callbackBefore = [] {};
    CustomFadeTransition::finishCallback = callbackBefore;
    auto second = makeRef<Screen>("second", log);
    MusicBeatState::switchState(second);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    EXPECT_TRUE(CustomFadeTransition::finishCallback) << "an immediate switch keeps finishCallback";
    driver->step();
    EXPECT_EQ(FlxG::state, second) << "switched at the next frame, no wipe";
    EXPECT_FALSE(second->fadingIn()) << "skipNextTransOut: no fade-in";
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);

    auto third = makeRef<Screen>("third", log);
    MusicBeatState::switchState(third);
    driver->step();
    EXPECT_TRUE(second->wipingOut()) << "the next switch uses the wipe again";
    framesUntil([&] { return FlxG::state == third; });
    EXPECT_TRUE(third->fadingIn()) << "and the screen after fades in again";
}

TEST_F(Switching, ResetStateRebuildsTheCurrentClass) {
    MusicBeatState::resetState();
    // If no switch came, the state would still be first, which also casts to Screen; the name
    // check below is what tells the two apart.
    framesUntil([&] { return FlxG::state != first; });
    auto rebuilt = refCast<Screen>(FlxG::state);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->name, "rebuilt");
    EXPECT_EQ(std::count(log->begin(), log->end(), "rebuilt.create"), 1);
}

// A screen whose class nothing can rebuild.
struct Unbuildable : Screen {
    using Screen::Screen;
    Ref<FlxState> newInstance() const override { return nullptr; }
};

TEST(SwitchingUnbuildable, ResetStateThatCannotRebuildOpensTheWipeAgainOverTheSameScreen) {
    CustomFadeTransition::finishCallback = nullptr;
    auto screen = makeRef<Unbuildable>("kept");
    TestDriver driver([screen] { return Ref<FlxState>(screen); });
    // 60 frames outlast the 42 of the fade-in, so the wipe seen later can only come from
    // resetState.
    driver.step(60);
    ASSERT_EQ(screen->subState, nullptr);
    TraceCapture trace;
    MusicBeatState::resetState();
    driver.step();
    ASSERT_TRUE(screen->wipingOut());
    // Bounded, so a wipe that never ends fails the checks below instead of hanging the test. The
    // extra step after the loop gives the new fade-in a frame to open.
    for (int frame = 0; frame < 60 && screen->wipingOut(); ++frame) driver.step();
    driver.step();
    EXPECT_EQ(FlxG::state, screen);
    EXPECT_TRUE(screen->fadingIn()) << "the wipe opens again";
    EXPECT_TRUE(trace.contains("cannot be rebuilt"));
    driver.step(60);
    EXPECT_EQ(screen->subState, nullptr) << "and the screen shows";
    EXPECT_FALSE(CustomFadeTransition::finishCallback);
}

TEST_F(Switching, SwitchDuringTheFadeInReplacesIt) {
    // Holding a reference keeps the overlay alive after it is replaced, so destroyed() can still
    // be asked.
    Ref<FlxSubState> fadeIn = first->subState;
    ASSERT_TRUE(fadeIn);
    auto second = makeRef<Screen>("second", log);
    MusicBeatState::switchState(second);
    driver->step();
    EXPECT_TRUE(fadeIn->destroyed());
    EXPECT_TRUE(first->wipingOut());
    framesUntil([&] { return FlxG::state == second; });
    EXPECT_EQ(FlxG::state, second);
}

TEST_F(Switching, GetStateIsNullForOtherStates) {
    EXPECT_EQ(MusicBeatState::getState(), first);
    // Goes past MusicBeatState::switchState, so there is no wipe and the plain state is in place
    // after one step.
    FlxG::switchState(makeRef<FlxState>());
    driver->step();
    EXPECT_EQ(MusicBeatState::getState(), nullptr);
}

struct WipeCase {
    double zoom;
    int width, height;
    // Centres the sprites on the 1280 wide view: (1280 - width) / 2, so a width of 2560 gives
    // -640.
    double x;
};

class WipeGeometry : public ::testing::TestWithParam<WipeCase> {
protected:
    void SetUp() override { driver = std::make_unique<TestDriver>(); }
    void TearDown() override { driver.reset(); }
    std::unique_ptr<TestDriver> driver;
};

TEST_P(WipeGeometry, SpritesFillAZoomedOutView) {
    const WipeCase& c = GetParam();
    // The driver has not stepped yet, so there may be no camera to set the zoom on.
    if (!FlxG::camera) FlxG::cameras->reset();
    FlxG::camera->zoom = c.zoom;
    for (bool transIn : {true, false}) {
        CustomFadeTransition wipe(0.6, transIn);
        // The areas on screen...
        EXPECT_EQ(wipe.transGradient->width, c.width);
        EXPECT_EQ(wipe.transGradient->height, c.height);
        EXPECT_EQ(wipe.transBlack->width, c.width);
        EXPECT_EQ(wipe.transBlack->height, c.height + 400);
        // ...drawn from a column of the gradient's rows and a single black pixel.
        EXPECT_EQ(wipe.transGradient->frameWidth, 1);
        EXPECT_EQ(wipe.transGradient->frameHeight, c.height);
        EXPECT_EQ(wipe.transBlack->frameWidth * wipe.transBlack->frameHeight, 1);
        EXPECT_DOUBLE_EQ(wipe.transGradient->x, c.x);
        EXPECT_DOUBLE_EQ(wipe.transBlack->x, c.x);
        // The band starts just above the view on the way out, at -720 for a height of 720. On the
        // way in it starts 400 higher, at -1120, by the extra height of the black block.
        if (transIn) {
            EXPECT_DOUBLE_EQ(wipe.transGradient->y, -(c.height + 400));
        } else {
            EXPECT_DOUBLE_EQ(wipe.transGradient->y, -c.height);
        }
    }
}

// The size is 1280 by 720 divided by the zoom, within limits. Zooming in to 2 does not shrink it
// below the view, and 0.01 counts as 0.05: 1280 / 0.05 = 25600 and 720 / 0.05 = 14400.
INSTANTIATE_TEST_SUITE_P(Zooms, WipeGeometry,
                         ::testing::Values(WipeCase{1, 1280, 720, 0}, WipeCase{0.5, 2560, 1440, -640},
                                           WipeCase{2, 1280, 720, 0}, WipeCase{0.01, 25600, 14400, -12160}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The wipe drawn from its small pictures puts the same pixels on screen as
// full-size ones would, at every step: the black block, the band fading from
// it to the view, the view, with no gap between block and band (the tween
// moves the band after the overlay's update; the block follows it there).
class WipePixels : public ::testing::TestWithParam<bool> {};

TEST_P(WipePixels, BlockAndBandMeetAtEveryStepOfTheWipe) {
    const bool transIn = GetParam();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto state = makeRef<FlxState>();
    TestDriver driver([state] { return state; }, config);
    driver.step();
    // On a white view a pixel's brightness shows directly how much black lies over it: 255 for the
    // bare view, 0 for the block.
    FlxG::camera->bgColor = 0xFFFFFFFF;
    const int height = FlxG::height;
    auto wipe = makeRef<CustomFadeTransition>(0.6, transIn);
    EXPECT_LE(wipe->transGradient->frameWidth * wipe->transGradient->frameHeight, height);
    EXPECT_LE(wipe->transBlack->frameWidth * wipe->transBlack->frameHeight, 1);
    state->openSubState(wipe);
    // The band opaque at the block's side, clear at the view's.
    Ref<BitmapData> band = FlxGradient::createGradientBitmapData(
        1, height, transIn ? std::vector<unsigned int>{0x00000000, 0xFF000000} : std::vector<unsigned int>{0xFF000000, 0x00000000});
    int steps = 0;
    for (int until : {12, 18, 24, 30}) {  // of the 36 frames the wipe takes
        // The list holds frame totals since the wipe opened, so only the difference is stepped.
        driver.step(until - steps);
        steps = until;
        Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "wipe-" + std::to_string(until) + (transIn ? "-in" : "-out"));
        ASSERT_TRUE(image);
        const int top = static_cast<int>(std::lround(wipe->transGradient->y));
        // Together the two checks keep more than 40 rows of the band in view; otherwise the rows
        // compared below could be all block or all view and prove little.
        ASSERT_GT(top + height, 40) << "the band is on the screen";
        ASSERT_LT(top, height - 40) << "the band is on the screen";
        for (int x : {0, 640, 1279}) {
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
                if (std::abs(y - top) <= 1 || std::abs(y - (top + height)) <= 1) continue;  // edges fall between rows
                int expected;
                // Black with opacity a over white leaves 255 - a, so an opacity of 200 should read
                // 55.
                if (y >= top && y < top + height) expected = 255 - static_cast<int>(band->getPixel32(0, y - top) >> 24);
                else if (transIn) expected = y < top ? 255 : 0;  // the view above, the block below
                else expected = y < top ? 0 : 255;  // the block above, the view below
                // One colour channel is enough, as the picture holds only greys. A difference of
                // up to 3 is allowed for rounding in the blend.
                if (std::abs(static_cast<int>(image->getPixel32(x, y) & 0xFF) - expected) > 3) ++wrong;
            }
            EXPECT_EQ(wrong, 0) << "step " << until << ", column " << x << (transIn ? " (in)" : " (out)");
        }
    }
    CustomFadeTransition::finishCallback = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothWays, WipePixels, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "In" : "Out"; });

TEST(WipeCamera, NextCameraIsTakenByOneWipeAndCleared) {
    TestDriver driver;
    if (!FlxG::camera) FlxG::cameras->reset();
    // Added to the game's cameras, which is what makes it eligible for the wipe, unlike the loose
    // camera further down.
    auto hud = FlxG::cameras->add(makeRef<FlxCamera>());
    CustomFadeTransition::nextCamera = hud;
    CustomFadeTransition first(0.6, false);
    EXPECT_EQ(CustomFadeTransition::nextCamera, nullptr);
    ASSERT_TRUE(first.transBlack->ownCameras());
    EXPECT_EQ(first.transBlack->ownCameras()->front(), hud);
    CustomFadeTransition second(0.6, false);
    // Null means the sprite has no cameras of its own and is drawn on the default ones.
    EXPECT_EQ(second.transBlack->ownCameras(), nullptr);
    // A camera the game does not show (left from a screen or a run that is
    // over) is not taken: the wipe shows on the default cameras.
    CustomFadeTransition::nextCamera = makeRef<FlxCamera>();
    CustomFadeTransition third(0.6, false);
    EXPECT_EQ(third.transBlack->ownCameras(), nullptr);
    EXPECT_EQ(CustomFadeTransition::nextCamera, nullptr);
    CustomFadeTransition::finishCallback = nullptr;
}

// traced keeps the spelling of the request while level is what Paths ends up with, so "Week2" is
// traced as written but stored as "week2". An absent and an empty request both give "shared".
struct LevelCase {
    const char* name;
    std::optional<std::string> requested;
    std::string traced, level;
};

class LoadingLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LoadingLevel, ChoosesTheAssetLevel) {
    const LevelCase& c = GetParam();
    TraceCapture trace;
    StageData::forceNextDirectory = c.requested;
    auto target = makeRef<FlxState>();
    EXPECT_EQ(LoadingState::getNextState(target), target);
    EXPECT_TRUE(trace.contains("Setting asset folder to " + c.traced));
    EXPECT_EQ(Paths::currentLevel.value_or(""), c.level);
    EXPECT_FALSE(StageData::forceNextDirectory.has_value()) << "the request is consumed";
    // The first call used up the request, so this one falls back to "shared" even in the "week2"
    // row.
    LoadingState::getNextState(target, true);  // no music loaded: nothing to stop
    EXPECT_EQ(Paths::currentLevel.value_or(""), "shared");
}

INSTANTIATE_TEST_SUITE_P(Table, LoadingLevel,
                         ::testing::Values(LevelCase{"none", std::nullopt, "shared", "shared"},
                                           LevelCase{"empty", std::string(), "shared", "shared"},
                                           LevelCase{"week2", std::string("week2"), "week2", "week2"},
                                           LevelCase{"upper", std::string("Week2"), "Week2", "week2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FirstScreen, ErrorWhileBuildingItEndsWithTheBoxAndMinusOne) {
    struct Broken : MusicBeatState {
        Broken() { throw std::runtime_error("no title today"); }
    };
    TraceCapture trace;
    auto platform = std::make_unique<HeadlessPlatform>();
    // Taken before the platform is moved into the engine; the log is read after the run has ended.
    auto boxes = platform->boxLog();
    // The start, the building of the game and the loop all run inside the guard, so the exception
    // is turned into the exit code wherever the factory gets called.
    int code = Engine::runGuarded([&] {
        Engine::start(TestDriver::defaultConfig(), std::move(platform));
        auto game = makeRef<FlxGame>(1280, 720, [] { return Ref<FlxState>(makeRef<Broken>()); });
        Lib::current->addChild(game);
        return Engine::runLoop();
    });
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(trace.contains("no title today"));
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_EQ(boxes->front().first, "Error");
}

TEST_F(Switching, ASecondSwitchDuringTheWipeOutGoesStraightToItsTarget) {
    // Lets the fade-in end first, so that the overlay found below is the wipe of the first switch.
    framesUntil([&] { return first->subState == nullptr; });
    auto second = makeRef<Screen>("second", log);
    auto third = makeRef<Screen>("third", log);
    MusicBeatState::switchState(second);
    driver->step(5);
    ASSERT_TRUE(first->wipingOut());
    MusicBeatState::switchState(third);
    // The second wipe replaces the first, whose end runs the newest switch:
    // the third screen comes at once, not after a second wipe.
    int frames = framesUntil([&] { return FlxG::state == third; }, 36);
    // The lower bound also rejects the -1 of a switch that never came.
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
    EXPECT_EQ(std::count(log->begin(), log->end(), "second.create"), 0);
    EXPECT_EQ(std::count(log->begin(), log->end(), "third.create"), 1);
}

TEST_F(Switching, LoadAndSwitchStateSetsTheLevelStopsTheMusicAndWipes) {
    FlxG::sound->playMusic(Paths::music("freakyMenu"));
    ASSERT_TRUE(FlxG::sound->music);
    ASSERT_TRUE(FlxG::sound->music->playing());
    StageData::forceNextDirectory = std::string("week2");
    auto second = makeRef<Screen>("second", log);
    LoadingState::loadAndSwitchState(second, true);
    // Checked before any step: the level and the music change inside the call, while the screen
    // waits for the wipe.
    EXPECT_FALSE(FlxG::sound->music->playing()) << "the music stops at once";
    EXPECT_EQ(Paths::currentLevel.value_or(""), "week2");
    driver->step();
    EXPECT_TRUE(first->wipingOut()) << "through the wipe";
    // Well over the few frames of a direct switch and just under the 36 of a full wipe; -1 fails
    // here too.
    EXPECT_GT(framesUntil([&] { return FlxG::state == second; }), 30);

    // Without the request the music plays on.
    FlxG::sound->playMusic(Paths::music("freakyMenu"));
    LoadingState::getNextState(makeRef<Screen>("third", log));
    EXPECT_TRUE(FlxG::sound->music->playing());
    // The level was changed above, and this fixture's TearDown does not reset Paths.
    Paths::resetForTests();
}

TEST_F(Switching, EveryFrameStoresTheFullscreenFlagInTheSlot) {
    if (!FlxG::save->data) FlxG::save->data = ValueRecord::make({});  // an unbound slot in memory
    framesUntil([&] { return first->subState == nullptr; });  // the screen updates once its fade-in is over
    // Both values in turn, so neither a default nor a value left from the previous pass can
    // satisfy the check. isBool is asked as well because toBool alone would not show the stored
    // type.
    for (bool full : {true, false}) {
        FlxG::setFullscreen(full);
        driver->step();
        EXPECT_EQ(FlxG::save->data->get("fullscreen").toBool(), full);
        EXPECT_TRUE(FlxG::save->data->get("fullscreen").isBool());
    }
}

}  // namespace
