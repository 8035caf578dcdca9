// The song list drawn by the real renderer once the rows have settled: the
// tinted background, the selected row and its icon in full, the dimmed rows
// below, the dark score box at the top right and the help bar at the bottom.
// RENDER_TEST_PNG_DIR keeps the captured frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Alphabet.h"
#include "HealthIcon.h"
#include "FrameChecks.h"
#include "SongListFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

namespace {

using SongListRender = SongListFixture;

using frame_checks::brightness;

TEST_F(SongListRender, RowsIconsScoreBoxAndHelpBar) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeSave(R"({"flashing": true, "songScores": {"$map": [["daybreak", 123456]]}})");
    FreeplayState::curSelected = 1;
    start(afterStartUp([] {
              Highscore::load();
              return Ref<FlxState>(makeRef<FreeplayState>());
          }),
          config);
    auto list = current<FreeplayState>();
    ASSERT_TRUE(list);
    seconds(1.5);  // the fade-in has gone, the rows and the tint have settled
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "SongListRender");
    ASSERT_TRUE(image);

    // Hiding a part changes the frame inside its box.
    auto changedBy = [&](const Ref<FlxBasic>& hidden, double x0, double y0, double w, double h) {
        return frame_checks::drawnBy(*driver, hidden, x0, y0, w, h);
    };
    const auto& selected = list->grpSongs->members[1];
    const auto& icon = list->iconArray[1];
    // The selected row sits at its slot (0.48 of the height) and its icon right after it.
    EXPECT_NEAR(selected->y, 720 * 0.48, 1);
    EXPECT_NEAR(icon->x, selected->x + selected->getWidth() + 10, 1e-6);
    EXPECT_GT(changedBy(selected, selected->x, selected->y, selected->getWidth(), selected->getHeight()), 2000);
    EXPECT_GT(changedBy(icon, icon->x, icon->y, icon->width, icon->height), 2000);
    EXPECT_GT(changedBy(list->grpSongs->members[2], 0, selected->y + 100, 900, 150), 1000);

    // The score box: dark, right-aligned, wide enough for its text.
    EXPECT_EQ(list->scoreText->text(), "PERSONAL BEST: 123456 (0.00%)");
    EXPECT_DOUBLE_EQ(list->scoreText->x, 1280 - list->scoreText->width - 6);
    EXPECT_GT(list->scoreText->width, 300);
    EXPECT_LT(brightness(*image, 1276, 58, 4, 6), brightness(*image, 1276, 80, 4, 6));
    EXPECT_GT(changedBy(list->scoreBG, list->scoreText->x - 6, 0, list->scoreText->width + 12, 66), 2000);
    EXPECT_GT(changedBy(list->scoreText, list->scoreText->x, 5, list->scoreText->width, 36), 500);
    // The help bar along the bottom is darker than the band above it.
    EXPECT_LT(brightness(*image, 0, 694, 200, 26), brightness(*image, 0, 660, 200, 26));
}

}  // namespace
