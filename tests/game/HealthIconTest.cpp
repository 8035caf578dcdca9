// Health icons: the lookup chain, the two-face cut and its offsets.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "HealthIcon.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"

namespace {

// Checks a health icon from its name to its place on screen: the image key a name resolves to, the
// cut of its sheet into two frames, mirroring and smoothing, the swap between two names, and the
// position it takes beside a tracked sprite. Each test builds its own icon, so one test leaves no
// icon state to the next.
class HealthIconTest : public StageSpriteTest {};

TEST_F(HealthIconTest, LookupChainEndsAtTheDefaultFace) {
    EXPECT_EQ(HealthIcon::iconKey("wide"), "icons/wide");
    EXPECT_EQ(HealthIcon::iconKey("dad"), "icons/icon-dad");
    EXPECT_EQ(HealthIcon::iconKey("nobody"), "icons/icon-face");
}

TEST_F(HealthIconTest, SheetIsCutInTwoFacesWithCentringOffsets) {
    struct Case { const char* name; double frameWidth; double offset; };
    // The offset is half of what the frame width has over 150: (160 - 150) / 2 = 5. The y offset
    // takes the same 5 although the frame is exactly 150 high.
    for (Case c : {Case{"dad", 150, 0}, Case{"wide", 160, 5}}) {
        Ref<HealthIcon> icon = makeRef<HealthIcon>(c.name);
        EXPECT_EQ(icon->frameWidth, c.frameWidth) << c.name;
        EXPECT_EQ(icon->frameHeight, 150);
        EXPECT_EQ(icon->numFrames(), 2);
        EXPECT_EQ(icon->offset->x, c.offset);
        EXPECT_EQ(icon->offset->y, c.offset);
        // Code holding the icon as a plain sprite keeps the icon's offsets too.
        icon->offset->set(0, 0);
        static_cast<FlxSprite&>(*icon).updateHitbox();
        EXPECT_EQ(icon->offset->x, c.offset);
        EXPECT_EQ(icon->getCharacter(), c.name);
        EXPECT_EQ(icon->animation->curAnim->name, c.name);
        EXPECT_EQ(icon->scrollFactor->x, 0);
    }
}

TEST_F(HealthIconTest, PlayerMirrorsAndGfIconsAreSmoothed) {
    Ref<HealthIcon> player = makeRef<HealthIcon>("dad", true);
    EXPECT_TRUE(player->animation->curAnim->flipX);
    EXPECT_FALSE(player->antialiasing);
    Ref<HealthIcon> gf = makeRef<HealthIcon>("gf", false);
    EXPECT_FALSE(gf->animation->curAnim->flipX);
    EXPECT_TRUE(gf->antialiasing);
}

TEST_F(HealthIconTest, SameNameIsNotReloadedAndOldIconSwaps) {
    Ref<HealthIcon> icon = makeRef<HealthIcon>("bf-old");
    EXPECT_TRUE(icon->isOldIcon);
    Ref<FlxAnimation> anim = icon->animation->curAnim;
    icon->changeIcon("bf-old");
    // Finding the very same animation object shows that an unchanged name rebuilds nothing.
    EXPECT_EQ(icon->animation->curAnim, anim);
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf");
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf-old");
}

TEST_F(HealthIconTest, MenuIconFollowsItsTracker) {
    Ref<HealthIcon> icon = makeRef<HealthIcon>("dad");
    icon->sprTracker = makeRef<FlxSprite>(100, 200);
    icon->sprTracker->width = 50;
    icon->update(0);
    // x is the tracker's x plus its width plus 10 (100 + 50 + 10), and y is the tracker's y minus
    // 30 (200 - 30).
    EXPECT_EQ(icon->x, 160);
    EXPECT_EQ(icon->y, 170);
}

}  // namespace
