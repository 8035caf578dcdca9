// The dialogue portrait editor drawn by the real renderer on the content
// pack: the grey preview, the default portrait on the right, the bubble and
// the sample text at the dialogue box's places, the help text top right and
// the two tab boxes at the bottom right. Set PORTRAIT_EDITOR_PNG_DIR to keep
// the captured frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Alphabet.h"
#include "DialogueCharacter.h"
#include "FrameChecks.h"
#include "ManifestResources.h"
#include "Paths.h"
#include "editors/DialogueCharacterEditorState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

class PortraitEditorRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");  // as the editor menu's way in sets it
        ManifestResources::registerFonts();
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        driver = std::make_unique<TestDriver>([] { return makeRef<FlxState>(); }, config);
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        Alphabet::soundDialog = nullptr;
        Paths::resetForTests();
    }
    int drawnBy(const Ref<FlxBasic>& object, double x0, double y0, double w, double h) {
        return frame_checks::drawnBy(*driver, object, x0, y0, w, h);
    }

    std::unique_ptr<TestDriver> driver;
};

TEST_F(PortraitEditorRenderTest, PortraitBubbleTextHelpAndBoxesAtTheirPlaces) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    auto editor = makeRef<DialogueCharacterEditorState>();
    FlxG::switchState(editor);
    driver->step(60);  // part of the sample text has typed
    ASSERT_EQ(FlxG::state, editor);
    // Frozen (the glyphs and the portrait animate), so the captures below
    // differ only by what is hidden.
    editor->daText->killTheTimer();
    editor->daText->active = false;
    editor->character->active = false;
    editor->box->active = false;

    Ref<BitmapData> frame = frame_checks::capture("PORTRAIT_EDITOR_PNG_DIR", "portrait-editor");
    ASSERT_TRUE(frame);
    // Mid grey where nothing stands (left of the portrait, above the bubble).
    EXPECT_EQ(frame->getPixel32(400, 200) & 0xFFFFFFu, 0x808080u);

    // The portrait right of the middle (830..1180, from y 60), nothing of it on the left half.
    const double portraitX = editor->character->x;
    ASSERT_DOUBLE_EQ(portraitX, 1280 - 350 - 100);
    EXPECT_GT(drawnBy(editor->character, portraitX, 60, 350, 350), 10000);
    EXPECT_EQ(drawnBy(editor->character, 0, 0, 640, 720), 0);
    // The bubble across the lower half, the sample text on it below (90, 430)
    // (typed glyphs stand 90 px in and one line down, as in the dialogue box).
    EXPECT_GT(drawnBy(editor->box, 100, 380, 1000, 240), 20000);
    EXPECT_GT(drawnBy(editor->daText, 90, 430, 700, 140), 300);
    EXPECT_EQ(drawnBy(editor->daText, 0, 0, 1280, 425), 0);
    // The help text in the top right corner, not on the left.
    EXPECT_GT(drawnBy(editor->tipText, 700, 10, 570, 200), 500);
    EXPECT_EQ(drawnBy(editor->tipText, 0, 0, 500, 720), 0);
    // The tab boxes: 120 wide at (900, 490), 200 wide at (1020, 420), down to 50 above the bottom.
    EXPECT_GT(drawnBy(editor->UI_typebox, 900, 490, 120, 180), 120 * 180 / 2);
    EXPECT_EQ(drawnBy(editor->UI_typebox, 0, 0, 895, 720), 0);
    EXPECT_GT(drawnBy(editor->UI_mainbox, 1020, 420, 200, 250), 200 * 250 / 2);
    EXPECT_EQ(drawnBy(editor->UI_mainbox, 0, 0, 1015, 720), 0);

    // On the left: the portrait on the left half, the bubble mirrored.
    editor->record.asRecord()->set("dialogue_pos", "left");
    editor->updateCharTypeBox();
    editor->character->active = false;
    editor->box->active = false;
    driver->step();
    Ref<BitmapData> left = frame_checks::capture("PORTRAIT_EDITOR_PNG_DIR", "portrait-editor-left");
    ASSERT_TRUE(left);
    EXPECT_GT(drawnBy(editor->character, 0, 60, 420, 420), 10000);
    EXPECT_EQ(drawnBy(editor->character, 640, 0, 640, 720), 0);
    EXPECT_GT(frame_checks::changedPixels(*frame, *left, 100, 560, 780, 80), 2000) << "the bubble turned round";
}

}  // namespace
