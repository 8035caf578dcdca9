// The chart editor under the real renderer: the screen as it opens on no
// chart, and the grid at its largest zoom, taller than the largest texture,
// drawn as tiles on both sides of a tile edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "ChartEditorFixture.h"
#include "FrameChecks.h"
#include "HealthIcon.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "render/Renderer.h"

namespace {

class ChartEditorRender : public ChartEditorFixture {
protected:
    Ref<ChartingState> openRendered() {
        auto editor = openRenderedEditor(Value());
        step(5);
        return editor;
    }
    static std::uint32_t rgb(const BitmapData& image, int x, int y) { return image.getPixel(x, y); }
};

TEST_F(ChartEditorRender, OpensOnTheTestChartWithItsGridHeadsAndTabs) {
    auto editor = openRendered();
    ASSERT_TRUE(editor);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "ChartEditorOpened");
    ASSERT_TRUE(image);
    EXPECT_EQ(PlayState::SONG.getString("song"), "Test");
    EXPECT_EQ(editor->sections()->size(), 2u);

    // The camera centres the follow point, a 1-pixel object at (360, 0) on
    // the strum line at the song's start: world (x, y) is screen
    // (x + 279.5, y + 359.5).
    ASSERT_DOUBLE_EQ(editor->camPos->y, 0);
    auto screen = [](double x, double y) {
        return std::pair<int, int>{static_cast<int>(x + 279.5), static_cast<int>(y + 359.5)};
    };
    auto [cellX, cellY] = screen(20, 100);
    auto [nextX, nextY] = screen(60, 100);
    EXPECT_NE(rgb(*image, cellX, cellY), rgb(*image, nextX, nextY)) << "the checkerboard";
    EXPECT_EQ(rgb(*image, cellX, cellY) >> 16, 0xE7u) << "light cell";
    auto [dividerX, dividerY] = screen(200.6, 300);
    EXPECT_EQ(rgb(*image, dividerX, dividerY), 0u) << "the side divider";
    auto [eventX, eventY] = screen(40.6, 300);
    EXPECT_EQ(rgb(*image, eventX, eventY), 0u) << "the event divider";
    auto eventIcon = refCast<FlxSprite>(editor->members[3]);
    ASSERT_TRUE(eventIcon);
    EXPECT_GT(frame_checks::drawnBy(*driver, eventIcon, 280 - 45, 360 - 90, 30, 30), 100) << "the event icon";
    EXPECT_GT(frame_checks::drawnBy(*driver, editor->strumLine, 280, 360, 360, 4), 1000) << "the strum line";
    for (const Ref<HealthIcon>& head : {editor->leftIcon, editor->rightIcon}) {
        // Scaled about its centre, 45 pixels high.
        const double x = head->x + 279.5 + head->frameWidth / 2.0 - 25, y = head->y + 359.5 + head->frameHeight / 2.0 - 25;
        EXPECT_GT(frame_checks::drawnBy(*driver, head, x, y, 50, 50), 500) << head->getCharacter();
    }
    EXPECT_GT(frame_checks::drawnBy(*driver, editor->UI_box, 660, 25, 300, 420), 10000) << "the tab box";
    EXPECT_GT(frame_checks::drawnBy(*driver, editor->zoomTxt, 10, 10, 120, 24), 50) << "\"Zoom: 1x\"";
}

TEST_F(ChartEditorRender, TheGridAtZoom24IsDrawnAcrossItsTiles) {
    auto editor = openRendered();
    ASSERT_TRUE(editor && editor->gridBG);
    editor->curZoom = 7;
    editor->updateZoom();
    ASSERT_DOUBLE_EQ(editor->gridBG->height, 30720);
    const int side = Renderer::get() ? Renderer::get()->maxTextureSize() : 0;
    ASSERT_GT(side, 0);
    ASSERT_LT(side, 30720) << "this machine's largest texture is larger than the grid: nothing is tiled";

    // Look at the first tile edge below the shade's top.
    const double edge = side * std::ceil(15400.0 / side);
    // The editor keeps its own follow point on the strum line: the camera
    // follows another one there.
    auto lookout = makeRef<FlxObject>(360, edge, 1, 1);
    FlxG::camera->follow(lookout);
    step(3);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "ChartEditorZoom24");
    ASSERT_TRUE(image);
    const double top = FlxG::camera->scroll->y;
    const int edgeRow = static_cast<int>(edge - top);
    ASSERT_GT(edgeRow, 40);
    ASSERT_LT(edgeRow, 680);
    for (int row : {edgeRow - 30, edgeRow + 30}) {
        SCOPED_TRACE(row);
        const std::uint32_t first = rgb(*image, 280 + 20, row), second = rgb(*image, 280 + 60, row);
        EXPECT_NE(first, second) << "alternating cells, not an empty area";
        for (std::uint32_t cell : {first, second}) {
            EXPECT_GT(cell & 0xFF, 0x60u) << "the checkerboard";
            EXPECT_LT(cell & 0xFF, 0xA0u) << "under the shade of the next section";
        }
    }
}

}  // namespace

namespace {

TEST_F(ChartEditorRender, TheFixtureChartDrawnWithItsWaveform) {
    installFixtureSong();
    auto editor = openRenderedEditor(fixtureChart());
    ASSERT_TRUE(editor);
    for (std::size_t i = 0; i < ChartingState::noteTypeList.size(); ++i)
        editor->noteTypeMap[ChartingState::noteTypeList[i]] = static_cast<int>(i);
    editor->waveformEnabled = makeRef<FlxUICheckBox>();
    editor->waveformUseInstrumental = makeRef<FlxUICheckBox>();
    editor->waveformEnabled->setChecked(true);
    editor->waveformUseInstrumental->setChecked(true);
    editor->updateGrid();
    editor->updateWaveform();
    step(3);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "ChartEditorFixtureDrawn");
    ASSERT_TRUE(image);
    // The instrumental's waveform behind the lanes of the shown section and
    // the next (world x 40 + 160 is screen 479.5; world y 0 is screen 359.5).
    for (int y : {380, 700}) EXPECT_EQ(image->getPixel(470, y), 0x0000FFu) << y;
    EXPECT_GT(editor->curRenderedNotes->size(), 8) << "the notes and the event markers";
    EXPECT_GT(frame_checks::drawnBy(*driver, editor->curRenderedNoteType, 0, 350, 279, 60), 100)
        << "the first event's label left of the grid";
}

}  // namespace
