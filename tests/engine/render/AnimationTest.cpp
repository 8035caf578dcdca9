// Atlas parsing and the animation controller's timeline.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

namespace {

// The order is deliberately not numeric: idle0002 comes first, so document order and sorted order
// give different results. Four names begin with "idle0"; "idle-alt0000" shares just "idle". Trim
// attributes are on idle0000 alone, and "turned" is the one rotated entry. Tests below depend on
// these names, counts and positions.
const char* ATLAS = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="fixture.png">
  <SubTexture name="idle0002" x="20" y="0" width="10" height="10"/>
  <SubTexture name="idle0000" x="0" y="0" width="10" height="10" frameX="-1" frameY="-2" frameWidth="12" frameHeight="14"/>
  <SubTexture name="idle0001" x="10" y="0" width="10" height="10"/>
  <SubTexture name="idle0003" x="30" y="0" width="10" height="10"/>
  <SubTexture name="idle-alt0000" x="0" y="10" width="10" height="10"/>
  <SubTexture name="x0002" x="10" y="10" width="10" height="10"/>
  <SubTexture name="turned" x="20" y="10" width="6" height="10" rotated="true"/>
</TextureAtlas>)";

// Makes a new graphic on each call, 40 by 20, which is just large enough for the two rows of
// ten-pixel cells in the atlas.
Ref<FlxGraphic> sheet() { return makeRef<FlxGraphic>("fixture", makeRef<BitmapData>(40, 20)); }

// An animation stores indices into the sprite's frame collection, so each one is looked up there
// to get a name. curAnim must be set, which means play() has to come first.
std::vector<std::string> frameNames(const FlxSprite& sprite) {
    std::vector<std::string> names;
    for (int index : sprite.animation->curAnim->frames()) names.push_back(sprite.frames->frames[index]->name);
    return names;
}

// Gives each test a fresh sprite with the seven atlas frames already loaded and no animations, so
// definitions made in one test can't reach another through the sprite. shown() reads the frame on
// display and gives an empty text when there is none.
class Animation : public RenderScene {
protected:
    Ref<FlxSprite> sprite = makeRef<FlxSprite>();
    void SetUp() override {
        start(false);
        sprite->setFrames(FlxAtlasFrames::fromSparrow(sheet(), ATLAS));
    }
    std::string shown() const { return sprite->frame ? sprite->frame->name : ""; }
};

TEST_F(Animation, SparrowFramesKeepDocumentOrderTrimAndRotation) {
    ASSERT_EQ(sprite->numFrames(), 7);
    EXPECT_EQ(sprite->frames->frames[0]->name, "idle0002");
    auto trimmed = sprite->frames->getByName("idle0000");
    // The atlas stores the trim as a negative frame position, so frameX -1 and frameY -2 become
    // offsets 1 and 2. The source size comes from frameWidth and frameHeight, not from the trimmed
    // 10 by 10 area.
    EXPECT_EQ(trimmed->offset.x, 1);
    EXPECT_EQ(trimmed->offset.y, 2);
    EXPECT_EQ(trimmed->sourceSize.y, 14);
    auto turned = sprite->frames->getByName("turned");
    // A rotated entry takes 6 by 10 on the sheet but stands for an upright 10 by 6 picture, so its
    // sides swap and the angle turns it back.
    EXPECT_EQ(turned->angle, -90);
    EXPECT_EQ(turned->sourceSize.x, 10);
    EXPECT_EQ(turned->sourceSize.y, 6);
    // First frame of the load sets the sizes.
    EXPECT_EQ(sprite->frameWidth, 10);
}

TEST_F(Animation, BadAtlasInputGivesNullWithATrace) {
    TraceCapture trace;
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(nullptr, ATLAS));
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(sheet(), "<TextureAtlas><Sub"));
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(sheet(), "no/such/atlas.xml"));
    // Three calls fail but two lines are traced, so one kind of bad input is refused silently.
    EXPECT_EQ(trace.lines().size(), 2u);
}

TEST_F(Animation, PackerLinesBecomeFrames) {
    // The blank line must add no frame, and the spaces around the equals sign are optional. The
    // four numbers are x, y, width and height.
    auto frames = FlxAtlasFrames::fromSpriteSheetPacker(sheet(), "a = 0 0 10 5\n\nb=10 0 4 4\n");
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->numFrames(), 2);
    EXPECT_EQ(frames->frames[1]->name, "b");
    EXPECT_EQ(frames->frames[1]->frame.width, 4);
}

TEST_F(Animation, GridFramesAreNumberedRowByRow) {
    FlxSprite grid;
    // 45 pixels hold four whole cells of 10; the 5 left over make no frame. With four columns,
    // index 5 is row 1, column 1, hence x 10 and y 10.
    grid.loadGraphic(makeRef<FlxGraphic>("g", makeRef<BitmapData>(45, 20)), true, 10, 10);
    EXPECT_EQ(grid.numFrames(), 8);  // 4 columns × 2 rows
    EXPECT_EQ(grid.frames->frames[5]->frame.x, 10);
    EXPECT_EQ(grid.frames->frames[5]->frame.y, 10);
    // With no cell size given, the height of 20 is used for both sides, and 40 / 20 leaves two
    // cells.
    grid.loadGraphic(makeRef<FlxGraphic>("h", makeRef<BitmapData>(40, 20)), true);
    EXPECT_EQ(grid.numFrames(), 2);  // square cells of the graphic's height
}

TEST_F(Animation, PrefixOrdersByTrailingNumberAndEmptyMatchAddsNothing) {
    // The prefix ends in 0 to leave out idle-alt0000. The matches stand in the atlas as 2, 0, 1, 3
    // and must come out sorted by number.
    sprite->animation->addByPrefix("idle", "idle0");
    sprite->animation->play("idle");
    EXPECT_EQ(frameNames(*sprite), (std::vector<std::string>{"idle0000", "idle0001", "idle0002", "idle0003"}));
    sprite->animation->addByPrefix("none", "nothing");
    EXPECT_FALSE(sprite->animation->exists("none"));
    EXPECT_FALSE(sprite->animation->getByName("none"));
}

TEST_F(Animation, SpritesSharingASheetFindTheSamePrefixesAndAFrameAddedLaterCounts) {
    auto other = makeRef<FlxSprite>();
    // Both sprites now hold the same collection, not copies of it, so a frame added through one is
    // there for the other.
    other->setFrames(sprite->frames);
    sprite->animation->addByPrefix("idle", "idle0");
    other->animation->addByPrefix("idle", "idle0");
    other->animation->play("idle");
    EXPECT_EQ(frameNames(*other), (std::vector<std::string>{"idle0000", "idle0001", "idle0002", "idle0003"}));
    // A different prefix of the same length is its own question.
    other->animation->addByPrefix("x", "x0002");
    other->animation->play("x");
    EXPECT_EQ(frameNames(*other), std::vector<std::string>{"x0002"});

    // The prefix has already been looked up on this collection. A remembered answer of four frames
    // would be out of date from here on, and the next addByPrefix must find five.
    sprite->frames->addAtlasFrame(Rectangle(0, 10, 10, 10), Point(10, 10), Point(0, 0), "idle0004");
    other->animation->addByPrefix("idle", "idle0");
    other->animation->play("idle");
    EXPECT_EQ(frameNames(*other),
              (std::vector<std::string>{"idle0000", "idle0001", "idle0002", "idle0003", "idle0004"}));
}

TEST_F(Animation, SharedDefinitionsGiveEachSpriteItsOwnPlayAndCopyOnChange) {
    int builds = 0;
    // The builder adds its animations to whichever sprite causes it to run; the others with the
    // same key and frames borrow the result. The builds counter shows which calls ran it.
    auto addIdleAndOnce = [&](FlxSprite& s) {
        s.animation->addShared("pair", [&] {
            ++builds;
            s.animation->addByPrefix("idle", "idle0", 10);
            // The last two arguments are looped and flipX, so "once" stops at its end and is drawn
            // flipped.
            s.animation->addByPrefix("once", "idle-alt", 5, false, true);
        });
    };
    auto first = makeRef<FlxSprite>(), second = makeRef<FlxSprite>(), third = makeRef<FlxSprite>();
    for (const auto& s : {first, second, third}) {
        s->setFrames(sprite->frames);
        addIdleAndOnce(*s);
    }
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(second->animation->getNameList(), (std::vector<std::string>{"idle", "once"}));
    EXPECT_TRUE(second->animation->exists("once"));
    EXPECT_FALSE(second->animation->exists("idle0"));

    // Each borrower plays on its own timeline, with the definition's rate, loop and flip.
    first->animation->play("idle");
    second->animation->play("idle");
    // At 10 frames per second, 0.25 s covers two whole steps of 0.1 s. first is not updated, so it
    // must stay on frame 0 even though both play the same definition.
    second->animation->update(0.25);
    EXPECT_EQ(first->animation->curAnim->curFrame(), 0);
    EXPECT_EQ(second->animation->curAnim->curFrame(), 2);
    auto once = third->animation->getByName("once");
    ASSERT_TRUE(once);
    EXPECT_EQ(once->frameRate(), 5);
    EXPECT_FALSE(once->looped);
    EXPECT_TRUE(once->flipX);
    // A rate changed on one sprite's animation must not reach the shared definition, or second
    // would read 1 here instead of 5.
    once->setFrameRate(1);
    EXPECT_EQ(second->animation->getByName("once")->frameRate(), 5);

    // Adding or removing turns the borrowed set into the sprite's own, in order.
    second->animation->addByPrefix("x", "x0");
    third->animation->remove("idle");
    EXPECT_EQ(second->animation->getNameList(), (std::vector<std::string>{"idle", "once", "x"}));
    // Turning the borrowed set into its own must not restart what is playing: second is still on
    // the frame reached before the change.
    EXPECT_EQ(second->animation->curAnim->curFrame(), 2);
    EXPECT_EQ(third->animation->getNameList(), std::vector<std::string>{"once"});
    // Pointers handed out earlier stay valid across the change: the animation got from getByName
    // is still the one the controller holds.
    EXPECT_EQ(third->animation->getByName("once"), once);
    EXPECT_FALSE(first->animation->exists("x"));
    // One that played the second animation first keeps the set's order.
    auto fourth = makeRef<FlxSprite>();
    fourth->setFrames(sprite->frames);
    addIdleAndOnce(*fourth);
    fourth->animation->play("once");
    fourth->animation->addByPrefix("x", "x0");
    EXPECT_EQ(fourth->animation->getNameList(), (std::vector<std::string>{"idle", "once", "x"}));
    // The animation in play must also be the one in the new set; a second copy under the same name
    // would leave curAnim outside the list.
    EXPECT_EQ(fourth->animation->curAnim, fourth->animation->getByName("once"));

    // A controller that has animations already builds its own; so does a new frame count.
    addIdleAndOnce(*second);
    EXPECT_EQ(builds, 2);
    // The collection grows from seven frames to eight, so the set built under "pair" no longer
    // fits, and later gets one that includes idle0004.
    sprite->frames->addAtlasFrame(Rectangle(0, 10, 10, 10), Point(10, 10), Point(0, 0), "idle0004");
    auto later = makeRef<FlxSprite>();
    later->setFrames(sprite->frames);
    addIdleAndOnce(*later);
    EXPECT_EQ(builds, 3);
    later->animation->play("idle");
    EXPECT_EQ(later->animation->curAnim->numFrames(), 5);
    // New frames drop the borrowed set.
    first->makeGraphic(3, 3);
    EXPECT_FALSE(first->animation->exists("idle"));
    EXPECT_TRUE(first->animation->getNameList().empty());
}

// Index 9 has no frame and is passed over, while 0 is kept twice, so four indices give three
// frames. "idle" also begins idle-alt0000, yet index 0 must find idle0000. When no index matches,
// as with 7 and 8, no animation is added.
TEST_F(Animation, IndicesSkipMissingOnesAndAllowRepeats) {
    sprite->animation->addByIndices("dance", "idle", {3, 9, 0, 0});
    sprite->animation->play("dance");
    EXPECT_EQ(frameNames(*sprite), (std::vector<std::string>{"idle0003", "idle0000", "idle0000"}));
    sprite->animation->addByIndices("gone", "idle", {7, 8});
    EXPECT_FALSE(sprite->animation->exists("gone"));
}

TEST_F(Animation, TimelineAtTenFramesPerSecond) {
    sprite->animation->addByPrefix("once", "idle0", 10, false);
    std::vector<std::string> finished;
    sprite->animation->finishCallback = [&](const std::string& name) { finished.push_back(name); };
    sprite->animation->play("once");
    const char* expected[] = {"idle0000", "idle0001", "idle0002", "idle0003"};
    // Each name is checked before time moves on, so frame 0 gets its full 0.1 s. The first three
    // updates advance, and the fourth uses up the last frame's time and finishes.
    for (const char* name : expected) {
        EXPECT_EQ(shown(), name);
        EXPECT_FALSE(sprite->animation->finished());
        sprite->update(0.1);
    }
    EXPECT_EQ(shown(), "idle0003");
    EXPECT_TRUE(sprite->animation->finished());
    // More time after the end must not call finishCallback again, so the list still holds one
    // name.
    sprite->update(1);
    EXPECT_EQ(finished, std::vector<std::string>{"once"});

    sprite->animation->addByPrefix("loop", "idle0", 10, true);
    sprite->animation->play("loop");
    // Four steps on four frames wrap round to the first.
    sprite->update(0.4);
    EXPECT_EQ(shown(), "idle0000");
    EXPECT_FALSE(sprite->animation->finished());
}

TEST_F(Animation, AHugeFrameRateStepsByDivisionNotFrameByFrame) {
    int frameCalls = 0;
    std::vector<std::string> finished;
    sprite->animation->callback = [&](const std::string&, int, int) { ++frameCalls; };
    sprite->animation->finishCallback = [&](const std::string& name) { finished.push_back(name); };

    // 2147483647 × (1/30 s + the 1 ns margin) = 71582790 steps: whole rounds
    // of four, then two.
    sprite->animation->addByPrefix("loop", "idle0", 2147483647.0, true);
    sprite->animation->play("loop");
    // play() may report its starting frame, so the count is cleared to measure the update alone.
    frameCalls = 0;
    sprite->update(1.0 / 30);
    EXPECT_EQ(shown(), "idle0002");
    // A controller that reported every step would call back millions of times here; skipping whole
    // rounds keeps it to one round at most.
    EXPECT_LE(frameCalls, 4);

    // Unlooped: to the last frame and finished, once.
    sprite->animation->addByPrefix("once", "idle0", 2147483647.0, false);
    sprite->animation->play("once");
    frameCalls = 0;
    sprite->update(1.0 / 60);
    EXPECT_EQ(shown(), "idle0003");
    EXPECT_TRUE(sprite->animation->finished());
    EXPECT_EQ(finished, std::vector<std::string>{"once"});
    // From frame 0 the update passes frames 1, 2 and 3 and then stops, however many steps the time
    // would allow.
    EXPECT_EQ(frameCalls, 3);

    // Rates without a finite step count: a loop stays put, the rest finishes.
    for (double rate : {1e308, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        sprite->animation->play("loop", true);
        sprite->animation->curAnim->setFrameRate(rate);
        sprite->update(1.0 / 60);
        EXPECT_FALSE(sprite->animation->finished());
        // Forced and reversed, so it starts at idle0003 and its end is idle0000, the frame checked
        // below. The rate is set after play() because curAnim refers to whatever was played last.
        sprite->animation->play("once", true, true);
        sprite->animation->curAnim->setFrameRate(rate);
        sprite->update(1.0 / 60);
        EXPECT_TRUE(sprite->animation->finished());
        EXPECT_EQ(shown(), "idle0000");
    }
}

TEST_F(Animation, UnforcedReplayRestartsOnlyAFinishedAnimation) {
    sprite->animation->addByPrefix("a", "idle0", 10, false);
    sprite->animation->play("a");
    sprite->update(0.1);
    sprite->animation->play("a");
    EXPECT_EQ(shown(), "idle0001");  // running: unchanged
    // The arguments are force, reversed and start frame. Force is needed because "a" is still
    // running.
    sprite->animation->play("a", true, false, 2);
    EXPECT_EQ(shown(), "idle0002");
    // One second is more than frames 2 and 3 need, so the animation ends, and the plain play()
    // below may then restart it.
    sprite->update(1);
    ASSERT_TRUE(sprite->animation->finished());
    sprite->animation->play("a");
    EXPECT_EQ(shown(), "idle0000");
    // An unknown name leaves the current animation in place, even when forced.
    sprite->animation->play("unknown", true);
    EXPECT_EQ(sprite->animation->name(), "a");
    sprite->animation->play("a", true, false, 99);
    EXPECT_EQ(shown(), "idle0003");  // clamped
}

TEST_F(Animation, ReversedPlayRunsBackAndReverseResumesAFinishedOne) {
    sprite->animation->addByPrefix("a", "idle0", 10, false);
    sprite->animation->play("a", true, true);
    EXPECT_EQ(shown(), "idle0003");
    sprite->update(0.1);
    EXPECT_EQ(shown(), "idle0002");
    // Running backwards, the end is frame 0, so that is where the animation finishes and stays.
    sprite->update(1);
    EXPECT_TRUE(sprite->animation->finished());
    EXPECT_EQ(shown(), "idle0000");
    // Turns the direction to forwards and clears the finished state; the next 0.1 s then leads
    // from frame 0 to frame 1.
    sprite->animation->curAnim->reverse();
    EXPECT_FALSE(sprite->animation->finished());
    sprite->update(0.1);
    EXPECT_EQ(shown(), "idle0001");
}

TEST_F(Animation, FrameRateChangeAndCurFrame) {
    sprite->animation->addByPrefix("a", "idle0", 10, true);
    sprite->animation->play("a");
    sprite->animation->curAnim->setFrameRate(20);
    // 0.05 s is one step at 20 frames per second but half a step at 10, so the move to frame 1
    // shows the new rate is used at once.
    sprite->update(0.05);
    EXPECT_EQ(shown(), "idle0001");
    // A rate of zero holds the frame, however much time passes.
    sprite->animation->curAnim->setFrameRate(0);
    sprite->update(5);
    EXPECT_EQ(shown(), "idle0001");
    // The new frame shows at once, with no update() in between.
    sprite->animation->curAnim->setCurFrame(3);
    EXPECT_EQ(shown(), "idle0003");
    // Removing the animation in play clears curAnim, but the sprite keeps showing its last frame.
    sprite->animation->remove("a");
    EXPECT_FALSE(sprite->animation->curAnim);
    EXPECT_EQ(shown(), "idle0003");
}

TEST_F(Animation, LoadingNewFramesRemovesAnimations) {
    sprite->animation->addByPrefix("a", "idle0");
    sprite->animation->play("a");
    sprite->scale->set(2, 2);
    sprite->makeGraphic(3, 3);
    EXPECT_FALSE(sprite->animation->curAnim);
    EXPECT_FALSE(sprite->animation->exists("a"));
    // Loading new frames resets the animations but not the scale. The origin is half of the
    // unscaled 3 pixels, so it is 1.5 and not 3.
    EXPECT_EQ(sprite->scale->x, 2);
    EXPECT_EQ(sprite->origin->x, 1.5);
}

}  // namespace
