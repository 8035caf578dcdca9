// The built-in stages in a play state built by its real creation: the pieces
// creation places among the characters, and the pixel stages' death screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "BGSprite.h"
#include "Character.h"
#include "GameOverSubstate.h"
#include "ModchartSprite.h"
#include "PlaySceneFixture.h"
#include "TraceCapture.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/effects/FlxTrail.h"
#include "openfl/display/BitmapData.h"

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

// Scenery files that are missing or lack an animation: the piece stays,
// draws nothing or stands still, and the stage's effects run on it.
TEST_F(StageSceneTest, MissingSceneryLeavesPiecesThatDrawNothingOrStandStill) {
    remove("assets/shared/images/philly/train.png");
    TraceCapture trace;
    PlayState::SONG = chart("Fixture Song", "philly");
    start();
    ASSERT_NE(state->phillyTrain, nullptr);
    EXPECT_EQ(state->phillyTrain->frame, nullptr);  // nothing to draw
    EXPECT_TRUE(trace.contains("returning null"));  // the loader's line for a missing image
    state->trainStart();
    driver->step(60 * 12);  // a whole run of the train
    EXPECT_FALSE(state->trainMoving);

    // The limo's atlas without its "Limo stage" frames.
    driver.reset();
    state = makeRef<RecordingPlayState>(log);
    write("assets/shared/images/limo/limoDrive.xml",
          R"(<TextureAtlas imagePath="limoDrive.png"><SubTexture name="other0000" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    PlayState::SONG = chart("Fixture Song", "limo");
    start();
    ASSERT_NE(state->limo, nullptr);
    EXPECT_EQ(state->limo->animation->curAnim, nullptr);
    state->killHenchmen();
    driver->step(60 * 6);  // the whole kill sequence
    EXPECT_EQ(state->limoKillingState, 0);
}

// Each stage as creation builds it, seen through the song's camera two
// seconds in: the scenery fills the view (no black in the four corner
// patches, where the HUD draws nothing).
class StageSceneRenderTest : public StageSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StageSceneRenderTest, TheSceneryFillsTheSongCamerasView) {
    const std::string stage = GetParam();
    PlayState::SONG = chart("Fixture Song", stage);
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    start(config);
    driver->step(120);
    Ref<BitmapData> frame = FlxG::game->captureFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* folder = std::getenv("STAGE_FRAME_PNG_DIR")) frame->savePNG(std::string(folder) + "/scene-" + stage + ".png");
    const int w = frame->width(), h = frame->height();
    for (auto [cornerX, cornerY] : {std::pair{0, 0}, {w - 24, 0}, {0, h - 24}, {w - 24, h - 24}}) {
        int black = 0;
        for (int y = cornerY; y < cornerY + 24; y += 2)
            for (int x = cornerX; x < cornerX + 24; x += 2)
                if (frame->getPixel(x, y) == 0) ++black;
        EXPECT_EQ(black, 0) << "corner at " << cornerX << "," << cornerY;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInStages, StageSceneRenderTest,
                         ::testing::Values("stage", "spooky", "philly", "limo", "mall", "mallEvil", "school",
                                           "schoolEvil"));

}  // namespace
