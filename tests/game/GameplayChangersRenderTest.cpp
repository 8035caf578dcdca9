// The modifiers overlay drawn by the real renderer over a white screen: the
// translucent black cover, the selected row lit, the others dimmed, and a
// ticked check box. RENDER_TEST_PNG_DIR keeps the captured frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Alphabet.h"
#include "CheckboxThingie.h"
#include "GameplayChangersSubstate.h"
#include "MenuFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "openfl/display/BitmapData.h"

namespace {

using GameplayChangersRender = MenuFixture;

// Mean brightness (0..1) of a box of the frame.
double brightness(const BitmapData& image, int x0, int y0, int w, int h) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            std::uint32_t p = image.getPixel32(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / (3 * 255.0);
            ++n;
        }
    return n ? sum / n : 0;
}

// Fraction of a box's pixels brighter than the bare cover can be.
double litFraction(const BitmapData& image, int x0, int y0, int w, int h) {
    int lit = 0, n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            std::uint32_t p = image.getPixel32(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 215) ++lit;
            ++n;
        }
    return n ? static_cast<double>(lit) / n : 0;
}

TEST_F(GameplayChangersRender, CoverRowsAndATickedBox) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeSave(R"({"flashing": true, "gameplaySettings": {"scrolltype": "constant", "scrollspeed": 3.4,
        "botplay": true}})");
    auto host = makeRef<FlxState>();
    start(afterStartUp([host] {
              auto white = makeRef<FlxSprite>();
              white->makeGraphic(FlxG::width, FlxG::height, 0xFFFFFFFF);
              host->add(white);
              return Ref<FlxState>(host);
          }),
          config);
    auto overlay = makeRef<GameplayChangersSubstate>();
    host->openSubState(overlay);
    seconds(1.5);  // the rows have glided to their lines, the box has ticked
    Ref<BitmapData> image = FlxG::game->captureFrame();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR"))
        image->savePNG(std::string(dir) + "/GameplayChangersRender.png");

    // The white screen shows through the 0.6 black cover at 0.4.
    EXPECT_NEAR(brightness(*image, 1200, 20, 60, 60), 0.4, 0.02);

    // The selected row sits on the reference line; the rows around it differ
    // from the cover where their glyphs are.
    const auto& selected = overlay->grpOptions->members[0];
    EXPECT_NEAR(selected->y, FlxG::height * 0.48, 1.0);
    auto box = overlay->checkboxGroup->members[2];
    EXPECT_TRUE(box->daValue);
    EXPECT_EQ(box->animation->curAnim->name, "checked");
    // The ticked box is drawn (it is below the visible rows: bring it up).
    for (int i = 0; i < 6; ++i) {
        driver->keyDown(FlxKey::DOWN);
        step();
        driver->keyUp(FlxKey::DOWN);
        step();
    }
    seconds(1.0);
    Ref<BitmapData> ticked = FlxG::game->captureFrame();
    ASSERT_TRUE(ticked);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR"))
        ticked->savePNG(std::string(dir) + "/GameplayChangersRenderBotplay.png");
    const int bx = static_cast<int>(box->x), by = static_cast<int>(box->y);
    ASSERT_GE(bx, 0);
    ASSERT_GE(by, 0);
    EXPECT_GT(litFraction(*ticked, bx, by, static_cast<int>(box->width), static_cast<int>(box->height)), 0.3)
        << "the box's white face shows";
    const auto& label = overlay->grpOptions->members[6];
    EXPECT_DOUBLE_EQ(label->alpha(), 1.0);
    EXPECT_GT(litFraction(*ticked, static_cast<int>(label->x), static_cast<int>(label->y),
                          static_cast<int>(label->getWidth()), static_cast<int>(label->getHeight())),
              0.1)
        << "the selected label is drawn at full alpha";
    // A dimmed row draws no pixel as bright as that.
    const auto& dimmed = overlay->grpOptions->members[5];
    EXPECT_LT(litFraction(*ticked, static_cast<int>(dimmed->x), static_cast<int>(dimmed->y),
                          static_cast<int>(dimmed->getWidth()), static_cast<int>(dimmed->getHeight())),
              0.01);
}

}  // namespace
