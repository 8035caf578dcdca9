// The main menu drawn by the real renderer on a Friday evening: both
// background layers, the hand, the five items, and the achievement pop-up of
// the top camera over them on a transparent background.
// RENDER_TEST_PNG_DIR keeps the captured frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AchievementObject.h"
#include "MainMenuState.h"
#include "MenuFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

namespace {

using MainMenuRender = MenuFixture;

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean meanOf(const BitmapData& image, int x0, int y0, int w, int h) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y0 + h; y += 2)
        for (int x = x0; x < x0 + w; x += 2) {
            std::uint32_t p = image.getPixel32(x, y);
            m.r += ((p >> 16) & 0xFF) / 255.0;
            m.g += ((p >> 8) & 0xFF) / 255.0;
            m.b += (p & 0xFF) / 255.0;
            ++n;
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

TEST_F(MainMenuRender, ItemsHandBackgroundsAndThePopUpOnTop) {
    MainMenuState::resetForTests();
    MainMenuState::localClock = [] { return MainMenuState::LocalClock{5, 19}; };
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeAnsweredSave();
    start(afterStartUp([] {
              FlxG::sound->playMusic(Paths::music("freakyMenu"), 0.7);
              return Ref<FlxState>(makeRef<MainMenuState>());
          }),
          config);
    auto menu = current<MainMenuState>();
    ASSERT_TRUE(menu);
    seconds(1.5);  // the wipe has gone, the view has settled, the pop-up shows
    Ref<BitmapData> image = FlxG::game->captureFrame();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) image->savePNG(std::string(dir) + "/MainMenuRender.png");
    MainMenuState::resetForTests();

    // The first layer (yellow) shows in the middle, the second (pink) at the sides.
    Mean middle = meanOf(*image, 260, 600, 120, 80);
    EXPECT_GT(middle.r - middle.b, 0.3);
    EXPECT_GT(middle.g, 0.6);
    Mean side = meanOf(*image, 1230, 600, 40, 80);
    EXPECT_GT(side.r - side.g, 0.25);
    // The hand, the items and the pop-up each draw where they stand: hiding
    // one changes the frame inside its box.
    auto changedBy = [&](const Ref<FlxBasic>& hidden, int x0, int y0, int w, int h) {
        hidden->visible = false;
        driver->step();
        Ref<BitmapData> without = FlxG::game->captureFrame();
        hidden->visible = true;
        driver->step();
        int changed = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (image->getPixel32(x, y) != without->getPixel32(x, y)) ++changed;
        return changed;
    };
    Ref<AchievementObject> popUp;
    for (const auto& member : menu->members)
        if (auto found = refCast<AchievementObject>(member)) popUp = found;
    ASSERT_TRUE(popUp);
    // The hand beside the first item (the view settled on it: its top at y 91).
    EXPECT_GT(changedBy(menu->thingCursor, 425, 91, 91, 105), 500);
    EXPECT_GT(changedBy(menu->menuItems->members[0], 655, 91, 527, 127), 5000);
    EXPECT_GT(changedBy(popUp, 60, 50, 420, 120), 20000);
    // The pop-up's dark panel at the top left, over the backgrounds.
    Mean panel = meanOf(*image, 200, 60, 200, 10);
    EXPECT_LT(panel.r + panel.g + panel.b, 0.3);
}

}  // namespace
