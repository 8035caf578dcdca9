// The story menu drawn by the real renderer: the black bar over the week's
// background picture, the three characters at x 170, 490 and 810, the
// difficulty picture between its arrows, and a locked week's padlock beside
// its own title. RENDER_TEST_PNG_DIR keeps the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MenuCharacter.h"
#include "MenuItem.h"
#include "FrameChecks.h"
#include "SongListFixture.h"
#include "StoryMenuState.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

namespace {

using StoryMenuRender = SongListFixture;

using frame_checks::brightness;

TEST_F(StoryMenuRender, BarCharactersDifficultyAndPadlock) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    writeSave(R"({"flashing": true})");
    StoryMenuState::curWeek = 1;  // week1: dad, bf, gf
    start(afterStartUp([] { return Ref<FlxState>(makeRef<StoryMenuState>()); }), config);
    auto menu = current<StoryMenuState>();
    ASSERT_TRUE(menu);
    seconds(1.5);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "StoryMenuRender");
    ASSERT_TRUE(image);

    auto changedBy = [&](const Ref<FlxBasic>& hidden, double x0, double y0, double w, double h) {
        return frame_checks::drawnBy(*driver, hidden, x0, y0, w, h);
    };
    // The black bar from y 0 to 56 (apart from the score and title texts).
    EXPECT_LT(brightness(*image, 400, 0, 300, 56), 0.02);
    EXPECT_GT(brightness(*image, 400, 60, 300, 40), 0.2);
    const double xs[] = {170, 490, 810};
    for (int k = 0; k < 3; ++k) {
        const auto& figure = menu->grpWeekCharacters->members[k];
        EXPECT_DOUBLE_EQ(figure->x, xs[k]) << k;
        EXPECT_DOUBLE_EQ(figure->y, 70) << k;
        EXPECT_GT(changedBy(figure, figure->x - figure->offset->x, figure->y - figure->offset->y, figure->width,
                            figure->height),
                  2000)
            << k;
    }
    EXPECT_GT(changedBy(menu->sprDifficulty, menu->sprDifficulty->x, menu->sprDifficulty->y,
                        menu->sprDifficulty->width, menu->sprDifficulty->height),
              1000);
    EXPECT_GT(changedBy(menu->leftArrow, menu->leftArrow->x, menu->leftArrow->y, menu->leftArrow->width,
                        menu->leftArrow->height),
              500);

    // The locked demo week: its padlock beside its own title once it is the selected one.
    const int locked = static_cast<int>(menu->loadedWeeks.size()) - 1;
    ASSERT_EQ(menu->loadedWeeks[locked]->fileName, "locked-demo");
    menu->changeWeek(locked - StoryMenuState::curWeek);
    seconds(1.5);
    ASSERT_EQ(menu->grpLocks->members.size(), 1u);
    const auto& lock = menu->grpLocks->members[0];
    const auto& title = menu->grpWeekText->members[locked];
    EXPECT_DOUBLE_EQ(lock->x, title->x + title->width + 10);
    EXPECT_DOUBLE_EQ(lock->y, title->y);
    EXPECT_TRUE(lock->visible);
    // (Its visibility is its own rule each frame: hide it through its alpha.)
    const int changed = frame_checks::drawnBy(
        *driver, [&lock](bool shown) { lock->setAlpha(shown ? 1 : 0); }, lock->x, lock->y, lock->width,
        lock->height);
    EXPECT_GT(changed, 500);
    // The arrows and the difficulty picture fit on the screen beside the title.
    EXPECT_LE(menu->rightArrow->x + menu->rightArrow->width, 1280);
    frame_checks::capture("RENDER_TEST_PNG_DIR", "StoryMenuLockedRender");
}

}  // namespace
