// Bitmap work that scales with what changed: copies of a rectangle, uploads
// of the written rows, bars that redraw on a whole pixel, cache look-ups by
// bitmap; animation names in the order they were added; sizes too large for
// a texture refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"

namespace {

// A bitmap whose every pixel tells where it is.
Ref<BitmapData> numbered(int w, int h) {
    auto bitmap = makeRef<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap->setPixel32(x, y, 0xFF000000u | (x << 8) | y);
    return bitmap;
}

TEST(BitmapCopy, CopiesTheRectangleOnlyAndClipsItToBothBitmaps) {
    struct Case {
        const char* name;
        Rectangle source;
        Point dest;
    };
    const Case cases[] = {
        {"inside", {2, 3, 4, 2}, {1, 1}},
        {"past the destination's left and top", {2, 2, 5, 5}, {-2, -3}},
        {"past the destination's right", {0, 0, 6, 2}, {13, 0}},
        {"past the source's edge", {12, 12, 10, 10}, {0, 0}},
    };
    auto source = numbered(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = makeRef<BitmapData>(16, 16, true, 0x11223344);
        target->copyPixels(*source, c.source, c.dest);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int sx = x - static_cast<int>(c.dest.x) + static_cast<int>(c.source.x);
                const int sy = y - static_cast<int>(c.dest.y) + static_cast<int>(c.source.y);
                const bool inside = sx >= c.source.x && sy >= c.source.y && sx < c.source.x + c.source.width &&
                                    sy < c.source.y + c.source.height && sx < 16 && sy < 16;
                ASSERT_EQ(target->getPixel32(x, y), inside ? source->getPixel32(sx, sy) : 0x11223344u)
                    << x << "," << y;
            }
    }
}

TEST(BitmapCopy, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
    auto bitmap = numbered(8, 8);
    auto original = bitmap->clone();
    bitmap->copyPixels(*bitmap, Rectangle(0, 0, 6, 6), Point(2, 2));
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x) ASSERT_EQ(bitmap->getPixel32(x, y), original->getPixel32(x - 2, y - 2));
    EXPECT_EQ(bitmap->getPixel32(1, 1), original->getPixel32(1, 1));
}

class BitmapUpload : public RenderScene {
protected:
    void SetUp() override { start(true, 64, 32); }
};

TEST_F(BitmapUpload, WritesSendOnlyTheRowsTheyTouched) {
    struct Case {
        const char* name;
        std::function<void(BitmapData&)> write;
        int rows;
        int x, y;
        std::uint32_t shown;
    };
    auto other = makeRef<BitmapData>(4, 4, true, 0xFF0000FF);
    const std::vector<Case> cases = {
        {"one pixel", [](BitmapData& b) { b.setPixel32(5, 7, 0xFFFF0000); }, 1, 5, 7, 0xFFFF0000},
        {"a filled band", [](BitmapData& b) { b.fillRect(Rectangle(0, 10, 64, 4), 0xFF00FF00); }, 4, 30, 12,
         0xFF00FF00},
        {"a copied square", [&](BitmapData& b) { b.copyPixels(*other, other->rect(), Point(40, 20)); }, 4, 41, 22,
         0xFF0000FF},
        {"the whole bitmap", [](BitmapData& b) { b.fillRect(b.rect(), 0xFFFFFFFF); }, 32, 60, 30, 0xFFFFFFFF},
    };
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->makeGraphic(64, 32, 0xFF000000, true);
    state->add(sprite);
    ASSERT_TRUE(frame());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*sprite->pixels());
        auto image = frame();
        ASSERT_TRUE(image);
        EXPECT_EQ(sprite->pixels()->lastUploadRows(), c.rows);
        EXPECT_TRUE(colorNear(image->getPixel32(c.x, c.y), c.shown));
        EXPECT_TRUE(colorNear(image->getPixel32(c.x, 0), c.rows == 32 ? c.shown : 0xFF000000));
    }
}

TEST(BarRedraw, RedrawsOnlyWhenTheFillMovesByAPixel) {
    const FlxBarFillDirection directions[] = {FlxBarFillDirection::LEFT_TO_RIGHT, FlxBarFillDirection::RIGHT_TO_LEFT,
                                              FlxBarFillDirection::TOP_TO_BOTTOM,
                                              FlxBarFillDirection::BOTTOM_TO_TOP};
    for (FlxBarFillDirection direction : directions) {
        SCOPED_TRACE(static_cast<int>(direction));
        // 50 pixels long, 1000 steps: a step is a fiftieth of a pixel.
        const bool horizontal =
            direction == FlxBarFillDirection::LEFT_TO_RIGHT || direction == FlxBarFillDirection::RIGHT_TO_LEFT;
        FlxBar bar(0, 0, direction, horizontal ? 50 : 6, horizontal ? 6 : 50, nullptr, "", 0, 1000);
        bar.numDivisions = 1000;
        bar.setValue(500);
        const std::uint64_t version = bar.pixels()->version();
        for (double v : {501.0, 505.0, 509.0}) bar.setValue(v);
        bar.update(0);
        EXPECT_EQ(bar.pixels()->version(), version);
        bar.setValue(520);  // one pixel more
        EXPECT_GT(bar.pixels()->version(), version);
        const std::uint64_t after = bar.pixels()->version();
        bar.createFilledBar(0xFF000000, 0xFFFF0000);  // new colours always redraw
        EXPECT_GT(bar.pixels()->version(), after);
    }
}

class BitmapCache : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(BitmapCache, AddingABitmapWithoutAKeyFindsItsSharedGraphic) {
    auto bitmap = makeRef<BitmapData>(4, 4);
    Ref<FlxGraphic> first = FlxG::bitmap->add(bitmap);
    ASSERT_TRUE(first);
    EXPECT_EQ(FlxG::bitmap->add(bitmap), first);
    // A unique copy is never the shared one, and never found for the bitmap.
    Ref<FlxGraphic> unique = FlxG::bitmap->add(bitmap, true);
    EXPECT_NE(unique, first);
    EXPECT_EQ(FlxG::bitmap->add(bitmap), first);
    // Once the graphic is gone, the bitmap gets a new one.
    first->destroy();
    Ref<FlxGraphic> second = FlxG::bitmap->add(bitmap);
    EXPECT_NE(second, first);
    EXPECT_EQ(FlxG::bitmap->add(bitmap), second);
    // A graphic that shows another bitmap now is not found for the old one.
    second->bitmap = makeRef<BitmapData>(2, 2);
    EXPECT_NE(FlxG::bitmap->add(bitmap), second);
    FlxG::bitmap->clearCache();
    EXPECT_FALSE(FlxG::bitmap->checkCache(first->key));
    EXPECT_TRUE(FlxG::bitmap->add(bitmap));
}

TEST_F(BitmapCache, AnimationNamesComeInTheOrderTheyWereAdded) {
    auto sprite = makeRef<FlxSprite>();
    sprite->loadGraphic(FlxGraphic::fromRectangle(16, 4, 0xFFFFFFFF), true, 4, 4);
    for (const char* name : {"zeta", "alpha", "mid", "beta"}) sprite->animation->add(name, {0, 1}, 24);
    sprite->animation->add("alpha", {2, 3}, 12);  // replaced in place
    sprite->animation->remove("mid");
    EXPECT_EQ(sprite->animation->getNameList(), (std::vector<std::string>{"zeta", "alpha", "beta"}));
    sprite->animation->destroyAnimations();
    EXPECT_TRUE(sprite->animation->getNameList().empty());
}

TEST_F(BitmapCache, SizesBeyondTheLargestTextureAreRefused) {
    struct Case {
        double w, h;
        bool allowed;
    };
    const double side = BitmapData::maxSide();
    EXPECT_GE(side, 4096);
    const Case cases[] = {
        {1, 1, true},          {side, 1, true},  {side + 1, 1, false},         {1, side + 1, false},
        {8192, 8192, side >= 8192}, {8193, 8192, false}, {0, 0, true},      {-1, 4, false},
        {std::nan(""), 4, false}, {4, INFINITY, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BitmapData::sizeAllowed(c.w, c.h), c.allowed) << c.w << "x" << c.h;

    TraceCapture trace;
    BitmapData huge(static_cast<int>(side) + 1, 4);
    EXPECT_TRUE(huge.disposed());
    EXPECT_EQ(huge.width(), 0);
    EXPECT_TRUE(trace.contains("too large"));

    auto sprite = makeRef<FlxSprite>();
    sprite->makeGraphic(8, 8);
    sprite->makeGraphic(static_cast<int>(side) * 2, 9000);
    EXPECT_FALSE(sprite->graphic);
    EXPECT_FALSE(sprite->frame);
    sprite->makeGraphic(8, 8);
    EXPECT_TRUE(sprite->frame);
}

}  // namespace
