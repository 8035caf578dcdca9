// Scenery sprites: still and animated pieces, followers and the dancers.
#include <gtest/gtest.h>

#include "AttachedSprite.h"
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "CharacterFixture.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"

namespace {

// Builds scenery sprites directly, without a running stage, then updates them or makes them dance
// and reads their public state back. Still and animated pieces differ in whether they are active
// and have an idle animation, the attached sprite copies from its tracker on update, and the
// dancers change animation on each test's dance calls.
class ScenerySpriteTest : public StageSpriteTest {
protected:
    // Gives an empty name when nothing plays, so a comparison fails cleanly instead of reading
    // through null.
    static std::string current(const FlxSprite& s) { return s.animation->curAnim ? s.animation->curAnim->name : ""; }
};

TEST_F(ScenerySpriteTest, StillPieceIsInactive) {
    // Without an image name there is no graphic, yet the scroll factors are still applied.
    BGSprite empty("", 1, 2, 0.5, 0.25);
    EXPECT_FALSE(empty.active);
    EXPECT_EQ(empty.graphic, nullptr);
    EXPECT_EQ(empty.scrollFactor->x, 0.5);
    BGSprite still("face");
    EXPECT_FALSE(still.active);
    EXPECT_NE(still.graphic, nullptr);
    EXPECT_TRUE(still.idleAnim.empty());
}

TEST_F(ScenerySpriteTest, AnimatedPieceReplaysItsFirstAnimation) {
    BGSprite crowd("scenery/crowd", 0, 0, 1, 1, std::vector<std::string>{"crowd bop", "crowd cheer"});
    EXPECT_TRUE(crowd.active);
    EXPECT_EQ(crowd.idleAnim, "crowd bop");
    EXPECT_EQ(current(crowd), "crowd bop");
    // Two and a half frames at 24 a second, well past frame 0, so a restart can be told from an
    // animation left running.
    crowd.update(1.0 / 24 * 2.5);
    const int playing = crowd.animation->curAnim->curFrame();
    EXPECT_GT(playing, 0);
    crowd.dance(false);
    EXPECT_EQ(crowd.animation->curAnim->curFrame(), playing);
    crowd.dance(true);
    EXPECT_EQ(crowd.animation->curAnim->curFrame(), 0);
    // An empty animation list is valid: nothing is played and no idle name is kept.
    BGSprite none("scenery/crowd", 0, 0, 1, 1, std::vector<std::string>{});
    EXPECT_TRUE(none.idleAnim.empty());
    EXPECT_EQ(none.animation->curAnim, nullptr);
}

TEST_F(ScenerySpriteTest, AttachedSpriteFollowsItsTracker) {
    Ref<FlxSprite> tracker = makeRef<FlxSprite>(10, 20);
    AttachedSprite bar;
    bar.sprTracker = tracker;
    bar.xAdd = 3;
    bar.yAdd = -4;
    bar.alphaMult = 0.5;
    bar.angleAdd = 10;
    tracker->setPosition(100, 50);
    tracker->setAlpha(0.5);
    tracker->angle = 30;
    tracker->visible = false;
    tracker->scrollFactor->set(0.3, 0.7);
    // Position and angle add their offsets (100 + 3, 50 - 4, 30 + 10), while alpha is multiplied:
    // 0.5 * 0.5 = 0.25.
    bar.update(0);
    EXPECT_EQ(bar.x, 103);
    EXPECT_EQ(bar.y, 46);
    EXPECT_DOUBLE_EQ(bar.alpha(), 0.25);
    EXPECT_EQ(bar.angle, 40);
    // The tracker is hidden by now, but visibility is followed only once copyVisible is set.
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.scrollFactor->y, 0.7);
    bar.copyVisible = true;
    bar.update(0);
    EXPECT_FALSE(bar.visible);
}

TEST_F(ScenerySpriteTest, LimoDancerAlternatesHalves) {
    BackgroundDancer dancer(0, 0);
    EXPECT_EQ(current(dancer), "danceLeft");
    EXPECT_EQ(dancer.animation->getByName("danceLeft")->numFrames(), 15);
    dancer.dance();
    EXPECT_EQ(current(dancer), "danceRight");
    dancer.dance();
    EXPECT_EQ(current(dancer), "danceLeft");
}

TEST_F(ScenerySpriteTest, SchoolCrowdStartsNormalAndSwapsSets) {
    BackgroundGirls girls(0, 0);
    EXPECT_FALSE(girls.isPissed);
    EXPECT_TRUE(girls.danceDir);
    EXPECT_EQ(current(girls), "danceLeft");
    EXPECT_EQ(girls.animation->getByName("danceLeft")->numFrames(), 14);
    // The first dance repeats the left half that the constructor began; only the second goes
    // right, unlike the limo dancer above.
    girls.dance();
    EXPECT_EQ(current(girls), "danceLeft");
    girls.dance();
    EXPECT_EQ(current(girls), "danceRight");
    // The swap also starts the new set on its left half, although the right half was playing.
    girls.swapDanceType();
    EXPECT_TRUE(girls.isPissed);
    EXPECT_EQ(current(girls), "danceLeft");
    // The dissuaded frames come after the 30 normal ones in the sheet.
    EXPECT_GE(girls.animation->getByName("danceLeft")->frames().front(), 30);
}

}  // namespace
