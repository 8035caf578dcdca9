// The title picture drawn by the real renderer after the intro is skipped:
// the logo and the press-enter sprite show where the layout puts them over
// the black background; during the intro the black cover hides them.
// RENDER_TEST_PNG_DIR keeps the captured frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "FrameChecks.h"
#include "MenuFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

namespace {

using TitleRender = MenuFixture;

// Pixels of a region that are not black.
int litPixels(const BitmapData& image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4)
            if ((image.getPixel32(x, y) & 0x00FFFFFF) != 0) ++lit;
    return lit;
}

TEST_F(TitleRender, PictureShowsTheLogoAndThePressEnterSprite) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeAnsweredSave();
    start(nullptr, config);
    auto title = current<TitleState>();
    ASSERT_TRUE(title);
    ASSERT_TRUE(stepUntil([] { return TitleState::initialized; }));
    tap(FlxKey::ENTER);
    ASSERT_TRUE(title->skippedIntro);
    flashSecondsLeft();
    step();
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "TitleRender");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 1280);

    const FlxSprite& enter = *title->titleText;
    const FlxSprite& logo = *title->logoBl;
    EXPECT_GT(litPixels(*image, static_cast<int>(enter.x), static_cast<int>(enter.y),
                        static_cast<int>(enter.x + enter.width), std::min(720, static_cast<int>(enter.y + enter.height))),
              100);
    EXPECT_GT(litPixels(*image, static_cast<int>(logo.x), 0, static_cast<int>(logo.x + logo.width),
                        std::min(720, static_cast<int>(logo.y + logo.height))),
              1000);
    // Left of the logo and above the press-enter sprite the background is black.
    EXPECT_EQ(litPixels(*image, 0, 0, 90, 560), 0);
}

TEST_F(TitleRender, DuringTheIntroTheBlackCoverHidesThePicture) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeAnsweredSave();
    start(nullptr, config);
    auto title = current<TitleState>();
    ASSERT_TRUE(title);
    ASSERT_TRUE(stepUntil([] { return TitleState::initialized; }));
    step(2);
    ASSERT_FALSE(title->skippedIntro);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "TitleIntro");
    ASSERT_TRUE(image);
    // The logo and the press-enter sprite stand below the cover: nothing of
    // them shows (the intro's lines stand between them).
    const FlxSprite& enter = *title->titleText;
    const FlxSprite& logo = *title->logoBl;
    EXPECT_EQ(litPixels(*image, static_cast<int>(enter.x), static_cast<int>(enter.y),
                        static_cast<int>(enter.x + enter.width), std::min(720, static_cast<int>(enter.y + enter.height))),
              0);
    EXPECT_EQ(litPixels(*image, std::max(0, static_cast<int>(logo.x)), 0, static_cast<int>(logo.x + logo.width), 150),
              0);
}

}  // namespace
