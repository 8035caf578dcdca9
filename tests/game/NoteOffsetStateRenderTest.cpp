// The calibration screen drawn by the real renderer: the stage with both
// characters on the game camera, the rating and the combo number on the HUD
// camera in combo mode, the bar in delay mode. RENDER_TEST_PNG_DIR keeps the
// captured frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LoadingState.h"
#include "MenuFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"
#include "options/NoteOffsetState.h"
#include "options/OptionsState.h"

namespace {

using NoteOffsetStateRender = MenuFixture;

double brightness(const BitmapData& image, int x0, int y0, int w, int h) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y0 + h; y += 2)
        for (int x = x0; x < x0 + w; x += 2) {
            std::uint32_t p = image.getPixel32(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / (3 * 255.0);
            ++n;
        }
    return n ? sum / n : 0;
}

TEST_F(NoteOffsetStateRender, StageCharactersAndPopUps) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeAnsweredSave();
    start(afterStartUp([] { return LoadingState::getNextState(makeRef<NoteOffsetState>(), false); }), config);
    auto screen = current<NoteOffsetState>();
    ASSERT_TRUE(screen);
    seconds(2);
    Ref<BitmapData> combo = FlxG::game->captureFrame();
    ASSERT_TRUE(combo);
    tap(FlxKey::ENTER);
    seconds(0.5);
    Ref<BitmapData> delay = FlxG::game->captureFrame();
    ASSERT_TRUE(delay);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) {
        combo->savePNG(std::string(dir) + "/NoteOffsetCombo.png");
        delay->savePNG(std::string(dir) + "/NoteOffsetDelay.png");
    }
    // The stage fills the view: nowhere is it black.
    EXPECT_GT(brightness(*combo, 0, 200, 1280, 300), 0.1);
    EXPECT_GT(brightness(*combo, 0, 600, 1280, 100), 0.1);
    // The rating shows in combo mode, the bar in delay mode.
    const auto& rating = screen->rating;
    auto changed = [](const BitmapData& a, const BitmapData& b, int x0, int y0, int w, int h) {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) ++count;
        return count;
    };
    EXPECT_GT(changed(*combo, *delay, static_cast<int>(rating->x), static_cast<int>(rating->y),
                      static_cast<int>(rating->width), static_cast<int>(rating->height)),
              500);
    EXPECT_GT(changed(*combo, *delay, 300, 600, 680, 60), 500) << "the bar and its readout";

    // The bar's filled (white) part ends at the value's share of its width.
    screen->barPercent = 250;
    screen->updateNoteDelay();
    screen->timeTxt->visible = false;  // the readout lies over the bar
    step(2);
    Ref<BitmapData> half = FlxG::game->captureFrame();
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) half->savePNG(std::string(dir) + "/NoteOffsetHalf.png");
    const auto& bar = screen->timeBar;
    const int row = static_cast<int>(bar->y + bar->height / 2);
    int lastWhite = -1;
    for (int x = static_cast<int>(bar->x); x < static_cast<int>(bar->x + bar->width); ++x)
        if ((half->getPixel32(x, row) & 0xFFFFFF) == 0xFFFFFF && (half->getPixel32(x, row + 3) & 0xFFFFFF) == 0xFFFFFF)
            lastWhite = x;
    EXPECT_NEAR(lastWhite, bar->x + bar->width / 2, 4) << "half of 0..500";
}

// Reached from the options menu through its wipe, as a player reaches it.
TEST_F(NoteOffsetStateRender, FromTheOptionsMenu) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeAnsweredSave();
    OptionsState::resetForTests();
    OptionsState::curSelected = 2;
    start(afterStartUp([] { return LoadingState::getNextState(makeRef<OptionsState>(), false); }), config);
    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    tap(FlxKey::ENTER);
    ASSERT_TRUE(stepUntil([&] { return current<NoteOffsetState>() != nullptr; }));
    seconds(2);
    Ref<BitmapData> frame = FlxG::game->captureFrame();
    ASSERT_TRUE(frame);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) frame->savePNG(std::string(dir) + "/NoteOffsetFromMenu.png");
    EXPECT_GT(brightness(*frame, 0, 200, 1280, 300), 0.1);
    OptionsState::resetForTests();
}

}  // namespace
