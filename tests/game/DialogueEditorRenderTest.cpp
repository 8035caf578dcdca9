// The dialogue editor drawn by the real renderer on the content pack: the
// grey screen, the portrait, the bubble, the typed text, the labels and the
// panel, each where it belongs, and the angry bubble when the line is angry.
// Set DIALOGUE_EDITOR_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include <memory>

#include "Alphabet.h"
#include "DialogueCharacter.h"
#include "FrameChecks.h"
#include "ManifestResources.h"
#include "Paths.h"
#include "PlayState.h"
#include "editors/DialogueEditorState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

class DialogueEditorRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");
        ManifestResources::registerFonts();
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        Ref<FlxState> first = editor;
        driver = std::make_unique<TestDriver>([first] { return first; }, config);
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        Alphabet::soundDialog = nullptr;
        PlayState::resetForTests();
        Paths::resetForTests();
    }
    Ref<BitmapData> capture(const std::string& name) {
        driver->step();
        return frame_checks::capture("DIALOGUE_EDITOR_PNG_DIR", name);
    }
    int drawnBy(const Ref<FlxBasic>& object, double x, double y, double w, double h) {
        return frame_checks::drawnBy(*driver, object, x, y, w, h);
    }

    Ref<DialogueEditorState> editor = makeRef<DialogueEditorState>();
    std::unique_ptr<TestDriver> driver;
};

TEST_F(DialogueEditorRenderTest, EveryPartOfTheScreenIsDrawnInItsPlace) {
    // Past the fade-in and the typing.
    driver->step(90);
    ASSERT_TRUE(editor->daText->finishedText);
    Ref<BitmapData> frame = capture("dialogue-editor");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getPixel32(5, 300) & 0xFFFFFF, 0x808080u) << "the grey screen";

    const auto& portrait = editor->character;
    EXPECT_GT(drawnBy(portrait, portrait->x, portrait->y, portrait->width, portrait->height), 500);
    EXPECT_GT(drawnBy(editor->box, 70, 370, 1100, 350), 5000);
    EXPECT_GT(drawnBy(editor->daText, 90, 430, 500, 60), 100);
    EXPECT_GT(drawnBy(editor->selectedText, 10, 32, 800, 28), 100);
    EXPECT_GT(drawnBy(editor->animText, 10, 62, 800, 28), 100);
    EXPECT_GT(drawnBy(editor->UI_box, 1020, 10, 250, 230), 5000);

    // The angry bubble is another drawing.
    Ref<BitmapData> normal = capture("dialogue-editor-normal");
    editor->angryCheckbox->setChecked(true);
    editor->updateTextBox();
    Ref<BitmapData> angry = capture("dialogue-editor-angry");
    EXPECT_GT(frame_checks::changedPixels(*normal, *angry, 70, 300, 1100, 420), 5000);
}

}  // namespace
