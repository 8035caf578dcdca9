// A character of the content pack drawn by the real renderer: its idle and
// sing poses show on screen and differ. Set CHARACTER_FRAME_PNG_DIR to keep
// the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Character.h"
#include "ClientPrefs.h"
#include "Paths.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

class CharacterRenderTest : public ::testing::Test {
protected:
    std::unique_ptr<TestDriver> driver;
    Ref<FlxState> state = makeRef<FlxState>();

    void SetUp() override {
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");  // as the screen change sets it before gameplay
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        config.stageWidth = 640;
        config.stageHeight = 480;
        Ref<FlxState> first = state;
        driver = std::make_unique<TestDriver>([first] { return first; }, config);
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        Paths::resetForTests();
    }

    Ref<BitmapData> capture(const std::string& name) {
        driver->step();
        Ref<BitmapData> image = FlxG::game->captureFrame();
        if (image && std::getenv("CHARACTER_FRAME_PNG_DIR"))
            image->savePNG(std::string(std::getenv("CHARACTER_FRAME_PNG_DIR")) + "/" + name + ".png");
        return image;
    }
    static int differingPixels(const BitmapData& a, const BitmapData& b) {
        int count = 0;
        for (int y = 0; y < a.height(); y += 2)
            for (int x = 0; x < a.width(); x += 2)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) ++count;
        return count;
    }
};

TEST_F(CharacterRenderTest, ContentPackCharacterPlaysItsPoses) {
    Ref<BitmapData> empty = capture("empty");
    ASSERT_NE(empty, nullptr);

    Ref<Character> dad = makeRef<Character>(40, 20, "dad");
    ASSERT_EQ(dad->imageFile, "characters/DADDY_DEAREST");
    ASSERT_TRUE(dad->animation->exists("singLEFT"));
    dad->setGraphicSize(0, 420);
    dad->updateHitbox();
    state->add(dad);

    Ref<BitmapData> idle = capture("dad-idle");
    EXPECT_GT(differingPixels(*empty, *idle), 1000);

    dad->playAnim("singLEFT", true);
    Ref<BitmapData> sing = capture("dad-singLEFT");
    EXPECT_EQ(dad->animation->curAnim->name, "singLEFT");
    EXPECT_GT(differingPixels(*idle, *sing), 100);

    driver->step(120, 1.0 / 60);  // two seconds: the pose ends, the dance resumes
    EXPECT_EQ(dad->animation->curAnim->name.rfind("sing", 0), std::string::npos);
}

// The content pack's texture-atlas character: its labels are baked into frames
// that draw and change with the pose.
TEST_F(CharacterRenderTest, ContentPackAtlasCharacterDrawsItsPoses) {
    Ref<BitmapData> empty = capture("empty");
    ASSERT_NE(empty, nullptr);
    Ref<Character> dancer = makeRef<Character>(40, 20, "atlas-dancer");
    ASSERT_TRUE(dancer->frames);
    ASSERT_TRUE(dancer->animation->exists("singLEFT"));
    state->add(dancer);
    Ref<BitmapData> idle = capture("atlas-idle");
    EXPECT_GT(differingPixels(*empty, *idle), 200);
    dancer->playAnim("singLEFT", true);
    Ref<BitmapData> sing = capture("atlas-singLEFT");
    EXPECT_GT(differingPixels(*idle, *sing), 50);
}

}  // namespace
