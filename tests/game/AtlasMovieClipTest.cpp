// Stepping an atlas movie clip by time, nested movie clips, the enumerations.
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "animateatlas/LoopMode.h"
#include "animateatlas/SpriteMovieClip.h"
#include "animateatlas/SpriteSymbol.h"
#include "animateatlas/SymbolType.h"

using namespace atlasfixture;

namespace {

// updates holds the milliseconds of successive update() calls, and left is the time that must
// remain in frameElapsed afterwards.
struct StepCase {
    double rate;
    std::vector<int> updates;
    int frame;  // of a 10-frame looping timeline starting at 0
    double left;
};

class AtlasClipStepping : public ::testing::TestWithParam<StepCase> {};

// A step needs strictly more than one frame's time. At 25 frames per second a frame lasts 40 ms:
// after 40 ms the clip still shows frame 0 with 40 left, and 1 ms more moves it to frame 1 with 1
// left.
TEST_P(AtlasClipStepping, StepsOnlyPastAWholeFrame) {
    auto clip = library(animation(symbol("main", layer("a", keyframe(0, 10, ""))), ""))->createAnimation();
    clip->setFramerate(GetParam().rate);
    for (int ms : GetParam().updates) clip->update(ms);
    EXPECT_EQ(clip->currentFrame(), GetParam().frame);
    EXPECT_NEAR(clip->frameElapsed, GetParam().left, 1e-9);
}

// With -100 ms at 25 frames per second the clip steps back twice, 0 to 9 to 8, and keeps -100 + 80
// = -20. A rate of zero or below never steps, yet the elapsed time still adds up.
INSTANTIATE_TEST_SUITE_P(Rates, AtlasClipStepping,
                         ::testing::Values(StepCase{25, {40}, 0, 40}, StepCase{25, {40, 1}, 1, 1},
                                           StepCase{24, {100}, 2, 100 - 2 * 1000.0 / 24},
                                           StepCase{25, {-100}, 8, -20}, StepCase{0, {5000}, 0, 5000},
                                           StepCase{-10, {5000}, 0, 5000}));

// Until a rate is set on the clip it reports the library's 30. Its own 12 then wins, even when the
// library's rate changes later.
TEST(AtlasClip, FramerateDefaultsToTheLibrary) {
    auto lib = library(animation(symbol("main", ""), "", R"({"framerate":30})"));
    auto clip = lib->createAnimation();
    EXPECT_EQ(clip->framerate(), 30);
    clip->setFramerate(12);
    lib->frameRate = 50;
    EXPECT_EQ(clip->framerate(), 12);
}

// "a" covers frames 0 and 1 and "b" frames 2 to 4. An unknown label is no error: it goes to frame
// 4, which lies in the span of "b", so that is the label reported afterwards.
TEST(AtlasClip, AbsentLabelShowsTheLastFrame) {
    auto clip = library(animation(symbol("main", layer("a", keyframe(0, 2, "", "a") + "," + keyframe(2, 3, "", "b"))), ""))
                    ->createAnimation();
    clip->setCurrentLabel("b");
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->setCurrentLabel("nowhere");
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(clip->currentLabel(), "b");
}

// The three timelines have 4, 6 and 7 frames, long enough that nothing wraps within the few steps
// taken here and each frame number equals the steps made.
TEST(AtlasClip, NextFrameAdvancesNestedMovieClipsAtEveryDepth) {
    const std::string clipInstance = R"(,"symbolType":"movieclip")";
    const std::string main = symbol("main", layer("a", keyframe(0, 4, instance("outer", clipInstance))));
    const std::string outer = symbol("outer", layer("a", keyframe(0, 6, instance("inner", clipInstance))));
    const std::string inner = symbol("inner", layer("a", keyframe(0, 7, "")));
    auto clip = library(animation(main, outer + "," + inner))->createAnimation();
    // Setting a frame composes the main timeline, and this is what creates the "outer" child
    // fetched next.
    clip->setCurrentFrame(0);
    auto outerSymbol = refCast<SpriteSymbol>(clip->symbol->getChildAt(0));
    ASSERT_TRUE(outerSymbol);
    EXPECT_EQ(outerSymbol->type(), "movieclip");
    // A new movie-clip child is composed on its first step.
    clip->symbol->nextFrame();
    clip->symbol->nextFrame();
    // Fetched only after stepping, because "outer" has no children before its own first step.
    auto innerSymbol = refCast<SpriteSymbol>(outerSymbol->getChildAt(0));
    ASSERT_TRUE(innerSymbol);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(outerSymbol->currentFrame(), 2);
    EXPECT_EQ(innerSymbol->currentFrame(), 2);  // created and stepped by the first step
    // Stepping back also reaches both nested levels, taking each from 2 to 1.
    clip->symbol->prevFrame();
    EXPECT_EQ(outerSymbol->currentFrame(), 1);
    EXPECT_EQ(innerSymbol->currentFrame(), 1);
    // The loop mode belongs to this clip alone and is not handed down to its children.
    clip->setLoopMode("singleframe");
    clip->symbol->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 1);  // held, but the children still step
    EXPECT_EQ(outerSymbol->currentFrame(), 2);
    EXPECT_EQ(innerSymbol->currentFrame(), 2);
}

// The rejected values differ from valid ones by a capital or a space, so neither trimming nor case
// folding may be added to the checks.
TEST(AtlasEnums, ValidValuesAreExactAndCaseSensitive) {
    for (const char* value : {"graphic", "movieclip", "button"}) EXPECT_TRUE(SymbolType::isValid(value)) << value;
    for (const char* value : {"Graphic", "", "movie clip"}) EXPECT_FALSE(SymbolType::isValid(value)) << value;
    for (const char* value : {"loop", "playonce", "singleframe"}) EXPECT_TRUE(LoopMode::isValid(value)) << value;
    for (const char* value : {"play once", "Loop", ""}) EXPECT_FALSE(LoopMode::isValid(value)) << value;
}

}  // namespace
