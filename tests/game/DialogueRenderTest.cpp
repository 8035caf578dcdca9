// The dialogue boxes drawn by the real renderer on the content pack: the
// speech bubble, the typed text and the speaking portrait at their places,
// the open pixel box of a school song with its portrait and text, and the
// last school song's face in the middle of the screen. Set
// DIALOGUE_FRAME_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "FrameChecks.h"
#include "Alphabet.h"
#include "DialogueBox.h"
#include "DialogueBoxVexel.h"
#include "DialogueCharacter.h"
#include "ManifestResources.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/math/FlxPoint.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

class DialogueRenderTest : public ::testing::Test {
protected:
    std::unique_ptr<TestDriver> driver;
    Ref<FlxState> state = makeRef<FlxState>();

    void SetUp() override {
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");
        ManifestResources::registerFonts();
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        Ref<FlxState> first = state;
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
        return frame_checks::capture("DIALOGUE_FRAME_PNG_DIR", name);
    }
    // Pixels (every second one) of the box x0..x1, y0..y1 that differ.
    static int differing(const BitmapData& a, const BitmapData& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) ++count;
        return count;
    }
    // The frame with and without one element: how much of its box it drew.
    int drawnBy(const Ref<FlxSprite>& element, const std::string& name, int x0, int y0, int x1, int y1) {
        Ref<BitmapData> with = capture(name);
        element->visible = false;
        Ref<BitmapData> without = capture(name + "-hidden");
        element->visible = true;
        return differing(*with, *without, x0, y0, x1, y1);
    }
    static std::uint32_t rgb(const BitmapData& image, int x, int y) { return image.getPixel32(x, y) & 0xFFFFFF; }
};

TEST_F(DialogueRenderTest, BubbleTextAndSpeakingPortraitAtTheirPlaces) {
    Value file = DialogueBoxVexel::parseDialogue("assets/data/daybreak/dialogue.json");
    ASSERT_FALSE(file.isNull());
    auto box = makeRef<DialogueBoxVexel>(file);
    state->add(box);
    driver->step(90, 1.0 / 60);  // the portrait has slid in and the fade is up

    ASSERT_EQ(box->lastCharacter, 0);
    Ref<DialogueCharacter> speaker = box->arrayCharacters[0];
    ASSERT_EQ(speaker->curCharacter, "dad");
    ASSERT_DOUBLE_EQ(speaker->x, DialogueBoxVexel::LEFT_CHAR_X);
    ASSERT_DOUBLE_EQ(speaker->alpha(), 1);

    // Frozen, so the captures below differ only by what is hidden.
    box->active = false;
    box->daText->killTheTimer();
    Ref<BitmapData> frame = capture("speech-bubble");
    ASSERT_TRUE(frame);
    // Above the text, inside the bubble: its white fill, not the half-faded
    // white backdrop over the black screen.
    EXPECT_EQ(rgb(*frame, 660, 450), 0xFFFFFFu);
    std::uint32_t backdrop = rgb(*frame, 1270, 10);
    EXPECT_NEAR(static_cast<int>(backdrop & 0xFF), 128, 3);

    // The bubble fills its box below the portraits, the text stands at
    // (90, 430), the speaker's face left of the middle.
    EXPECT_GT(drawnBy(box->box, "no-bubble", 100, 380, 1100, 620), 20000);
    EXPECT_GT(drawnBy(box->daText, "no-text", 90, 430, 1280, 540), 300);
    EXPECT_EQ(drawnBy(box->daText, "no-text-above", 0, 0, 1280, 425), 0);
    EXPECT_GT(drawnBy(speaker, "no-portrait", 0, 60 + 40, -60 + 310, 60 + 300), 5000);
    EXPECT_EQ(drawnBy(speaker, "no-portrait-right", 700, 0, 1280, 720), 0);
}

TEST_F(DialogueRenderTest, TheOpenPixelBoxWithItsPortraitAndText) {
    PlayState::SONG = Value(ValueRecord::make({{"song", "Senpai"}}));
    auto box = makeRef<DialogueBox>(false, std::vector<std::string>{":bf:Beep bop, this is the box", ":dad:Hi"});
    state->add(box);
    driver->step(120, 1.0 / 60);
    ASSERT_TRUE(box->dialogueStarted);
    box->active = false;
    ASSERT_TRUE(box->portraitRight->visible);

    Ref<BitmapData> frame = capture("pixel-box");
    ASSERT_TRUE(frame);
    // The box is centred across the screen at y 45; the typed text and its
    // copy stand at (240, 500); the player's portrait at (0, 40).
    const int boxLeft = static_cast<int>(box->box->x), boxTop = static_cast<int>(box->box->y);
    EXPECT_NEAR(box->box->x + box->box->width / 2, 640, 1);
    EXPECT_GT(drawnBy(box->box, "pixel-no-box", boxLeft, boxTop, boxLeft + static_cast<int>(box->box->width),
                      boxTop + static_cast<int>(box->box->height)),
              5000);
    EXPECT_GT(drawnBy(box->swagDialogue, "pixel-no-text", 240, 500, 1008, 560), 100);
    EXPECT_GT(drawnBy(box->portraitRight, "pixel-no-portrait", 0, 40, static_cast<int>(box->portraitRight->width),
                      40 + static_cast<int>(box->portraitRight->height)),
              1000);
    EXPECT_EQ(box->swagDialogue->text(), "Beep bop, this is the box");
}

// The spirit's face of the last school song stands in the middle of the
// screen, above the box.
TEST_F(DialogueRenderTest, TheThornsFaceStandsCentredAboveTheBox) {
    PlayState::SONG = Value(ValueRecord::make({{"song", "Thorns"}}));
    auto box = makeRef<DialogueBox>(false, std::vector<std::string>{":dad:Trapped"});
    state->add(box);
    driver->step(120, 1.0 / 60);
    box->active = false;
    Ref<FlxSprite> face;
    for (const auto& member : box->members()) {
        auto sprite = refCast<FlxSprite>(member);
        if (sprite && sprite->graphic && sprite->graphic->key.find("spiritFaceForward") != std::string::npos) face = sprite;
    }
    ASSERT_TRUE(face) << "the face is part of the box";
    Ref<BitmapData> with = capture("thorns-face");
    face->visible = false;
    Ref<BitmapData> without = capture("thorns-no-face");
    face->visible = true;
    ASSERT_TRUE(with && without);
    // Where the face's own pixels are: the middle of what hiding it changes.
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < with->height(); y += 2)
        for (int x = 0; x < with->width(); x += 2)
            if (with->getPixel32(x, y) != without->getPixel32(x, y)) {
                sumX += x;
                sumY += y;
                ++count;
            }
    ASSERT_GT(count, 2000) << "the face is drawn large";
    EXPECT_NEAR(sumX / count, 640, 40);
    EXPECT_LT(sumY / count, 460) << "above the box's text";
}

}  // namespace
