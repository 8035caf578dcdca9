// The editor widgets as drawn: 9-slice boxes, and a whole widget page under
// a real GL context (only the selected page, the check mark, the caret).
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "WidgetPage.h"
#include "openfl/display/BitmapData.h"

namespace {

// A 16 × 16 source whose four corners, edges and centre differ.
Ref<BitmapData> cornerSource() {
    auto source = makeRef<BitmapData>(16, 16, true, 0xFF808080);  // centre
    source->fillRect(Rectangle(0, 0, 16, 1), 0xFF00FF00);           // top edge
    source->fillRect(Rectangle(0, 15, 16, 1), 0xFF0000FF);          // bottom edge
    source->setPixel32(0, 0, 0xFFFF0000);
    source->setPixel32(15, 0, 0xFFFFFF00);
    source->setPixel32(0, 15, 0xFF00FFFF);
    source->setPixel32(15, 15, 0xFFFFFFFF);
    return source;
}

TEST(NineSlice, CornersStayEdgesAndCentreStretch) {
    auto box = FlxUI9SliceSprite::render(*cornerSource(), Rectangle(0, 0, 16, 16), 100, 40, {1, 1, 15, 15}, false);
    ASSERT_EQ(box->width(), 100);
    ASSERT_EQ(box->height(), 40);
    EXPECT_EQ(box->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(box->getPixel32(99, 0), 0xFFFFFF00u);
    EXPECT_EQ(box->getPixel32(0, 39), 0xFF00FFFFu);
    EXPECT_EQ(box->getPixel32(99, 39), 0xFFFFFFFFu);
    EXPECT_EQ(box->getPixel32(50, 0), 0xFF00FF00u);
    EXPECT_EQ(box->getPixel32(50, 39), 0xFF0000FFu);
    EXPECT_EQ(box->getPixel32(50, 20), 0xFF808080u);

    // Tiling repeats the middle instead of stretching it.
    auto striped = makeRef<BitmapData>(4, 1, true, 0xFF000000);
    striped->setPixel32(2, 0, 0xFFFFFFFF);
    auto tiled = FlxUI9SliceSprite::render(*striped, Rectangle(0, 0, 4, 1), 10, 1, {1, 0, 3, 1}, true);
    EXPECT_EQ(tiled->getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(tiled->getPixel32(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(tiled->getPixel32(3, 0), 0xFF000000u);
    EXPECT_EQ(tiled->getPixel32(4, 0), 0xFFFFFFFFu);
}

TEST(NineSlice, BadGridsAndSizesAreKeptToTheImage) {
    TraceCapture trace;
    auto clamped = FlxUI9SliceSprite::render(*cornerSource(), Rectangle(0, 0, 16, 16), 30, 30, {-5, 1, 40, 15},
                                             false, "grid.png");
    EXPECT_TRUE(trace.contains("grid.png"));
    EXPECT_EQ(clamped->getPixel32(29, 29), 0xFFFFFFFFu);
    // Non-finite and absurd sizes give a usable bitmap.
    for (double side : {std::nan(""), -3.0, 0.0, HUGE_VAL, 1e12}) {
        auto box = FlxUI9SliceSprite::render(*cornerSource(), Rectangle(0, 0, 16, 16), side, 8, {1, 1, 15, 15},
                                             false);
        EXPECT_GE(box->width(), 1) << side;
        EXPECT_LE(box->width(), BitmapData::maxSide()) << side;
    }
    // Smaller than its corners: the corners shrink, the far corner stays.
    auto tiny = FlxUI9SliceSprite::render(*cornerSource(), Rectangle(0, 0, 16, 16), 1, 1, {4, 4, 12, 12}, false);
    EXPECT_EQ(tiny->width(), 1);
}

class WidgetPageLook : public RenderScene {
protected:
    void SetUp() override { start(true, WidgetPage::GAME_WIDTH, WidgetPage::GAME_HEIGHT); }

    // How many pixels of two same-sized areas of an image differ.
    static int differing(const BitmapData& image, int ax, int ay, int bx, int by, int w, int h) {
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!colorNear(image.getPixel32(ax + x, ay + y), image.getPixel32(bx + x, by + y), 16)) ++count;
        return count;
    }
    static bool dark(std::uint32_t argb) {
        return ((argb >> 16) & 0xFF) < 0x60 && ((argb >> 8) & 0xFF) < 0x60 && (argb & 0xFF) < 0x60;
    }
};

TEST_F(WidgetPageLook, ShowsTheSelectedPageTheCheckMarkAndTheCaret) {
    if (!FlxG::game) GTEST_SKIP();
    WidgetPage page = WidgetPage::build(*state);
    page.freezeButtonLooks();
    page.field->setHasFocus(true);
    page.field->setCaretIndex(page.field->length());
    Ref<BitmapData> image = frame();
    if (!image) GTEST_SKIP() << "no GL context";
    if (const char* folder = std::getenv("RENDER_TEST_PNG_DIR"))
        image->savePNG(std::string(folder) + "/WidgetPageLook.first-page.png");

    // The second page's block does not show under the first tab.
    const int blockX = static_cast<int>(WidgetPage::PAGE_X + 300 + 30), blockY = static_cast<int>(WidgetPage::PAGE_Y + 115);
    EXPECT_FALSE(colorNear(image->getPixel32(blockX, blockY), WidgetPage::MAGENTA, 40));

    // The ticked box shows its mark; the unticked one does not.
    const auto& tickedBox = page.ticked->box;
    const auto& plainBox = page.unticked->box;
    EXPECT_GT(differing(*image, static_cast<int>(tickedBox->x), static_cast<int>(tickedBox->y),
                        static_cast<int>(plainBox->x), static_cast<int>(plainBox->y), 16, 16),
              8);

    // The caret: a dark column after the text, which is light without focus.
    const int caretX = static_cast<int>(std::floor(page.field->caretX()));
    const int caretY = static_cast<int>(page.field->y + page.field->height / 2);
    EXPECT_TRUE(dark(image->getPixel32(caretX, caretY))) << std::hex << image->getPixel32(caretX, caretY);

    // The 9-slice panel keeps its 1-pixel border at every corner.
    const int px = static_cast<int>(page.panel->x), py = static_cast<int>(page.panel->y);
    for (auto [cx, cy] : {std::pair(px, py), std::pair(px + 99, py), std::pair(px, py + 39), std::pair(px + 99, py + 39)})
        EXPECT_TRUE(dark(image->getPixel32(cx, cy))) << cx << "," << cy;
    EXPECT_FALSE(dark(image->getPixel32(px + 50, py + 20)));

    page.field->setHasFocus(false);
    page.menu->set_selected_tab(1);
    Ref<BitmapData> other = frame();
    EXPECT_FALSE(dark(other->getPixel32(caretX, caretY)));
    EXPECT_TRUE(colorNear(other->getPixel32(blockX, blockY), WidgetPage::MAGENTA, 8));
    // The first page's panel is gone with it.
    EXPECT_FALSE(dark(other->getPixel32(px, py)));
}

}  // namespace
