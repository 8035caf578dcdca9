// The credits drawn by the real renderer: the selected person row with its
// icon beside it, and the description framed by its dark box at the bottom.
// RENDER_TEST_PNG_DIR keeps the captured frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameChecks.h"
#include "Alphabet.h"
#include "AttachedSprite.h"
#include "CreditsState.h"
#include "SongListFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

namespace {

using CreditsRender = SongListFixture;

TEST_F(CreditsRender, PersonRowIconAndFramedDescription) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeSave(R"({"flashing": true})");
    start(afterStartUp([] { return Ref<FlxState>(makeRef<CreditsState>()); }), config);
    auto credits = current<CreditsState>();
    ASSERT_TRUE(credits);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);  // past the gap and the title: the former member
    seconds(1.5);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "CreditsRender");
    ASSERT_TRUE(image);

    // Pixels of the box the sprite draws (the frame with it against one with it transparent).
    auto changedBy = [&](const Ref<FlxSprite>& hidden, double x0, double y0, double w, double h) {
        const double alpha = hidden->alpha();
        return frame_checks::drawnBy(
            *driver, [&](bool shown) { hidden->setAlpha(shown ? alpha : 0); }, x0, y0, w, h);
    };
    ASSERT_EQ(credits->creditsStuff[credits->curSelected][0], "Elwick");
    const auto& row = credits->grpOptions->members[credits->curSelected];
    EXPECT_NEAR(row->y, 720 * 0.48 - 70, 1);
    // Plain glyphs stand on a baseline 110 below the row's origin.
    EXPECT_GT(changedBy(row, row->x, row->y, row->getWidth(), 110), 1000);
    // Its icon (the fourth person's) stands right of the row.
    const auto& icon = credits->iconArray[3];
    EXPECT_EQ(icon->sprTracker, std::static_pointer_cast<FlxSprite>(row));
    EXPECT_NEAR(icon->x, row->x + icon->xAdd, 1e-6);
    icon->copyAlpha = false;
    EXPECT_GT(changedBy(icon, icon->x, icon->y, icon->width, icon->height), 3000);
    // The box: darker than the background around it, 10 px beyond the text.
    const auto& box = credits->descBox;
    EXPECT_EQ(credits->descText->text(), "Former programmer of Vexel Engine");
    EXPECT_GT(changedBy(box, box->x, box->y, box->width, box->height), 5000);
    EXPECT_GT(changedBy(credits->descText, credits->descText->x, credits->descText->y, credits->descText->width,
                        credits->descText->height),
              500);
}

}  // namespace
