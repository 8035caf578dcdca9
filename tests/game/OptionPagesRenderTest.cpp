// The graphics page and the options menu drawn by the real renderer: the
// tinted background, the rows with a check box and a value text, the
// description box, the preview character on Anti-Aliasing; the menu's labels
// and markers. RENDER_TEST_PNG_DIR keeps the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AttachedText.h"
#include "Character.h"
#include "CheckboxThingie.h"
#include "LoadingState.h"
#include "MenuFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/OptionsState.h"

namespace {

using OptionPagesRender = MenuFixture;

// Pixels of a box that differ between two frames.
int changedPixels(const BitmapData& a, const BitmapData& b, int x0, int y0, int w, int h) {
    int changed = 0;
    for (int y = std::max(0, y0); y < std::min(a.height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width(), x0 + w); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) ++changed;
    return changed;
}

void keep(const Ref<BitmapData>& image, const std::string& name) {
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) image->savePNG(std::string(dir) + "/" + name + ".png");
}

TEST_F(OptionPagesRender, GraphicsPageWithThePreview) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeAnsweredSave();
    OptionsState::resetForTests();
    OptionsState::curSelected = 3;
    start(afterStartUp([] { return LoadingState::getNextState(makeRef<OptionsState>(), false); }), config);
    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    step(30);
    Ref<BitmapData> menuFrame = FlxG::game->captureFrame();
    ASSERT_TRUE(menuFrame);
    keep(menuFrame, "OptionsMenuRender");
    // The tinted background: pink-violet, red and blue above green.
    std::uint32_t corner = menuFrame->getPixel32(20, 20);
    EXPECT_GT((corner >> 16) & 0xFF, ((corner >> 8) & 0xFF) + 40);
    EXPECT_GT(corner & 0xFF, ((corner >> 8) & 0xFF) + 40);

    tap(FlxKey::ENTER);
    auto page = refCast<GraphicsSettingsSubState>(FlxG::state->subState);
    ASSERT_TRUE(page);
    step(6);
    tap(FlxKey::DOWN);  // Anti-Aliasing: the preview shows
    seconds(1.0);
    Ref<BitmapData> image = FlxG::game->captureFrame();
    ASSERT_TRUE(image);
    keep(image, "GraphicsPageRender");

    auto changedWithout = [&](const Ref<FlxBasic>& hidden, double x, double y, double w, double h) {
        hidden->visible = false;
        driver->step();
        Ref<BitmapData> without = FlxG::game->captureFrame();
        hidden->visible = true;
        driver->step();
        return changedPixels(*image, *without, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                             static_cast<int>(h));
    };
    const auto& bf = page->boyfriend;
    ASSERT_TRUE(bf && bf->visible);
    EXPECT_GT(changedWithout(bf, bf->x, bf->y, bf->width, bf->height), 500) << "the preview is drawn";
    const auto& box = page->checkboxGroup->members[1];
    EXPECT_GT(changedWithout(box, box->x, box->y, box->width, box->height), 200) << "the check box is drawn";
    // Plain glyphs stand on a baseline 110 below the text's origin.
    const auto& value = page->grpTexts->members[0];
    EXPECT_GT(changedWithout(value, value->x, value->y, value->getWidth(), 110), 200)
        << "the frame rate's value text is drawn";
    const auto& descBox = page->descBox;
    EXPECT_GT(changedWithout(descBox, descBox->x, descBox->y, descBox->width, descBox->height), 1000)
        << "the description box darkens the bottom";
}

}  // namespace
