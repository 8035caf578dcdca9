// The built-in stages in a play state built by its real creation: the pieces
// creation places among the characters, and the pixel stages' death screen.
#include <gtest/gtest.h>

#include "BGSprite.h"
#include "Character.h"
#include "GameOverSubstate.h"
#include "ModchartSprite.h"
#include "PlaySceneFixture.h"
#include "flixel/addons/effects/FlxTrail.h"

namespace {

class StageSceneTest : public PlaySceneFixture {
protected:
    int at(const Ref<FlxBasic>& member) const { return state->members.indexOf(member); }
};

TEST_F(StageSceneTest, CreationPutsEachStagesPiecesAmongTheCharacters) {
    PlayState::SONG = chart("Fixture Song", "limo");
    start();
    ASSERT_NE(state->limo, nullptr);
    EXPECT_GT(at(state->limo), at(state->gfGroup));
    EXPECT_LT(at(state->limo), at(state->dadGroup));
    // The car goes in one place before the girlfriend's group once the
    // light-out overlay already sits directly below her: below the overlay.
    ASSERT_NE(state->fastCar, nullptr);
    ASSERT_NE(state->blammedLightsBlack, nullptr);
    EXPECT_EQ(at(state->blammedLightsBlack), at(state->gfGroup) - 1);
    EXPECT_EQ(at(state->fastCar), at(state->blammedLightsBlack) - 1);
    EXPECT_EQ(state->fastCar->x, -12600);  // parked
    EXPECT_GE(state->fastCar->y, 140);
    EXPECT_LE(state->fastCar->y, 250);
}

TEST_F(StageSceneTest, TheLightningFlashCoversThePlayer) {
    PlayState::SONG = chart("Fixture Song", "spooky");
    start();
    ASSERT_NE(state->halloweenWhite, nullptr);
    EXPECT_GT(at(state->halloweenWhite), at(state->boyfriendGroup));
}

TEST_F(StageSceneTest, TheEventWindowsLightAboveTheLightOutOverlay) {
    PlayState::SONG = chart("Fixture Song", "philly");
    start();
    ASSERT_NE(state->phillyCityLightsEvent, nullptr);
    ASSERT_NE(state->blammedLightsBlack, nullptr);
    EXPECT_EQ(at(state->phillyCityLightsEvent), at(state->blammedLightsBlack) + 1);
}


}  // namespace
