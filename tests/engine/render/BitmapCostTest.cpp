// Bitmap work that scales with what changed: copies of a rectangle, uploads
// of the written rows in bounded bands, a file's pixels let go of once the GPU
// holds them, bars that redraw on a whole pixel, cache look-ups by bitmap;
// animation names in the order they were added; sizes too large for a texture
// refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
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
#include "render/Renderer.h"

namespace {

// A bitmap whose every pixel tells where it is.
Ref<BitmapData> numbered(int w, int h) {
    auto bitmap = makeRef<BitmapData>(w, h, true, 0);
    // Green holds x and blue holds y, so pixel (3, 5) is 0xFF000305. Each has eight bits, so
    // pixels stay distinct as long as neither side is longer than 256.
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
    // Worked through for the second case: target (0, 0) takes source (4, 5), and of the 5 by 5
    // square only 3 columns and 2 rows land inside the target. The third case keeps 3 of its 6
    // columns, the fourth a 4 by 4 corner of the source.
    const Case cases[] = {
        {"inside", {2, 3, 4, 2}, {1, 1}},
        {"past the destination's left and top", {2, 2, 5, 5}, {-2, -3}},
        {"past the destination's right", {0, 0, 6, 2}, {13, 0}},
        {"past the source's edge", {12, 12, 10, 10}, {0, 0}},
    };
    auto source = numbered(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each case. Its fill has alpha 0x11, which no pixel of the opaque
        // source has, so an untouched pixel can't pass for a copied one.
        auto target = makeRef<BitmapData>(16, 16, true, 0x11223344);
        target->copyPixels(*source, c.source, c.dest);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Goes backwards from the target pixel to the source pixel that would land on it,
                // so pixels that must stay unchanged are checked as well.
                const int sx = x - static_cast<int>(c.dest.x) + static_cast<int>(c.source.x);
                const int sy = y - static_cast<int>(c.dest.y) + static_cast<int>(c.source.y);
                // The 16s are the source's own edges. Clipping to the target needs no term here,
                // because the loops visit only pixels the target has.
                const bool inside = sx >= c.source.x && sy >= c.source.y && sx < c.source.x + c.source.width &&
                                    sy < c.source.y + c.source.height && sx < 16 && sy < 16;
                ASSERT_EQ(target->getPixel32(x, y), inside ? source->getPixel32(sx, sy) : 0x11223344u)
                    << x << "," << y;
            }
    }
}

TEST(BitmapCopy, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
    auto bitmap = numbered(8, 8);
    // The expected values must come from a clone taken before the copy, since the copy overwrites
    // part of its own source.
    auto original = bitmap->clone();
    // Source and destination share the square from (2, 2) to (5, 5). A plain copy from the top
    // left would overwrite (2, 2) before reading it, and (4, 4) would end up with the pixel of (0,
    // 0).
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
        // Rows the next frame is expected to upload, whatever the width of the write: one pixel
        // still costs its whole row.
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
    // The last argument asks for a graphic of the sprite's own, so the writes below don't reach a
    // cached one that others could share.
    sprite->makeGraphic(64, 32, 0xFF000000, true);
    state->add(sprite);
    // The first draw has to send the whole bitmap. Without this frame the one-pixel case would
    // count those rows too.
    ASSERT_TRUE(frame());
    // The cases write to the same bitmap one after the other, with a frame after each, so a count
    // that still held rows of an earlier write would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*sprite->pixels());
        auto image = frame();
        ASSERT_TRUE(image);
        EXPECT_EQ(sprite->pixels()->lastUploadRows(), c.rows);
        EXPECT_TRUE(colorNear(image->getPixel32(c.x, c.y), c.shown));
        // Row 0 lies outside the first three writes (rows 7, 10 to 13 and 20 to 23) and must still
        // be black; only the 32-row case changes it.
        EXPECT_TRUE(colorNear(image->getPixel32(c.x, 0), c.rows == 32 ? c.shown : 0xFF000000));
    }
}

// A picture file of the test's own, removed afterwards.
class PictureFile {
public:
    // Process id and test name together keep test processes that run side by side off each other's
    // file. Two of these alive in one test would share a path.
    explicit PictureFile(const BitmapData& picture)
        : path_(std::filesystem::temp_directory_path() /
                ("bitmap-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png")) {
        EXPECT_TRUE(picture.savePNG(path_.string()));
    }
    ~PictureFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Every pixel its own colour, with alphas down to 1 (which a premultiplied
// GPU copy cannot give back).
Ref<BitmapData> translucentPicture() {
    auto picture = makeRef<BitmapData>(40, 20, true, 0);
    // Alpha runs from 1 to 255 and is never 0: (0, 0) gives 1 and (12, 14) gives 1 + 254 = 255.
    // Red reaches 39 * 6 = 234 and green 19 * 12 = 228, so neither spills into the next channel.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            picture->setPixel32(x, y, (std::uint32_t(1 + (x * 20 + y) % 255) << 24) | (x * 6 << 16) | (y * 12 << 8) | 0x5A);
    return picture;
}

TEST_F(BitmapUpload, AFilePictureLetsGoOfItsPixelsOnceDrawnAndReadsThemBackExactly) {
    auto original = translucentPicture();
    PictureFile file(*original);
    Ref<BitmapData> loaded = BitmapData::fromFile(file.path());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->pixelsReleased());
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->loadGraphic(loaded);
    state->add(sprite);
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(loaded->pixelsReleased());
    // The picture is 40 wide, so x = 30 is on it and x = 50 is past its right edge.
    EXPECT_NE(image->getPixel32(30, 10), image->getPixel32(50, 10));
    // Drawn from the GPU copy as before: an opaque pixel shows its colour.
    loaded->setPixel32(3, 2, 0xFF00FF00);
    // Writing one pixel needs all the others back in memory first, so the write ends the released
    // state.
    EXPECT_FALSE(loaded->pixelsReleased());
    image = frame();
    ASSERT_TRUE(image);
    // Only row 2 goes up. Bringing the pixels back must not mark the whole picture as changed.
    EXPECT_EQ(loaded->lastUploadRows(), 1);
    EXPECT_TRUE(colorNear(image->getPixel32(3, 2), 0xFF00FF00));
    // Written pixels are kept: the next draw lets go of nothing.
    EXPECT_FALSE(loaded->pixelsReleased());
    // Comparing all pixels shows that the write was made on top of the file's exact values, not on
    // rounded ones from the GPU.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(loaded->getPixel32(x, y), x == 3 && y == 2 ? 0xFF00FF00u : original->getPixel32(x, y))
                << x << "," << y;

    // A released picture reads every pixel back exactly, through each reader.
    const std::pair<const char*, std::function<std::vector<std::uint32_t>(const BitmapData&)>> readers[] = {
        {"pixels", [](const BitmapData& b) { return b.pixels(); }},
        {"clone", [](const BitmapData& b) { return b.clone()->pixels(); }},
        {"getPixel32",
         [](const BitmapData& b) {
             std::vector<std::uint32_t> read;
             for (int y = 0; y < b.height(); ++y)
                 for (int x = 0; x < b.width(); ++x) read.push_back(b.getPixel32(x, y));
             return read;
         }},
        {"encodePNG", [](const BitmapData& b) { return BitmapData::fromBytes(b.encodePNG())->pixels(); }},
    };
    // Each reader gets a newly loaded picture that has been drawn and released, so none can profit
    // from pixels an earlier reader brought back.
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        Ref<BitmapData> again = BitmapData::fromFile(file.path());
        ASSERT_TRUE(again);
        sprite->loadGraphic(again);
        ASSERT_TRUE(frame());
        ASSERT_TRUE(again->pixelsReleased());
        EXPECT_EQ(read(*again), original->pixels());
    }
}

TEST_F(BitmapUpload, APictureFileGoneSinceItWasReadGivesTheGpuCopy) {
    // Both colours are opaque, so premultiplying leaves them as they are and the GPU copy can be
    // compared exactly.
    auto original = makeRef<BitmapData>(16, 8, true, 0xFF336699);
    original->fillRect(Rectangle(0, 4, 16, 4), 0xFFCC8844);
    // Held in an optional so that the file can be deleted halfway through the test. It is built in
    // place because the destructor of a temporary would delete the file at once.
    std::optional<PictureFile> file(std::in_place, *original);
    Ref<BitmapData> loaded = BitmapData::fromFile(file->path());
    ASSERT_TRUE(loaded);
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->loadGraphic(loaded);
    state->add(sprite);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(loaded->pixelsReleased());
    file.reset();
    TraceCapture trace;
    // Rows 1 and 7 lie in halves of different colour, so a copy read back upside down would fail.
    EXPECT_EQ(loaded->getPixel32(2, 1), 0xFF336699u);
    EXPECT_EQ(loaded->getPixel32(15, 7), 0xFFCC8844u);
    EXPECT_TRUE(trace.contains("gone"));
}

TEST_F(BitmapUpload, ALargePictureGoesUpInBandsOfBoundedSize) {
    // 4 MB of pixels; the bottom rows differ, so the last band is seen.
    auto big = makeRef<BitmapData>(1024, 1024, true, 0xFF2040A0);
    big->fillRect(Rectangle(0, 1000, 1024, 24), 0xFFE0C020);
    // Moves the bitmap's bottom right corner into the 64 by 32 view: image pixel (10, 2) is bitmap
    // pixel (970, 994), above the change at row 1000, and (10, 20) is (970, 1012), below it.
    auto sprite = makeRef<FlxSprite>(-960, -992);
    sprite->loadGraphic(big);
    state->add(sprite);
    auto image = frame();
    ASSERT_TRUE(image);
    // The count covers all bands of the upload together, not just the last one.
    EXPECT_EQ(big->lastUploadRows(), 1024);
    // A row takes 4096 bytes, so a buffer of 1 MB holds 256 rows and the picture needs at least
    // four bands.
    EXPECT_LE(Renderer::get()->uploadBuffer().capacity(), std::size_t(1) << 20);
    EXPECT_TRUE(colorNear(image->getPixel32(10, 2), 0xFF2040A0));
    EXPECT_TRUE(colorNear(image->getPixel32(10, 20), 0xFFE0C020));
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
        // The long side follows the direction of the fill, so the arithmetic is the same for all
        // four directions.
        FlxBar bar(0, 0, direction, horizontal ? 50 : 6, horizontal ? 6 : 50, nullptr, "", 0, 1000);
        bar.numDivisions = 1000;
        bar.setValue(500);
        // The bitmap's version stands in for a redraw: it must stay the same while the filled
        // length does. At 500 of 1000 that is 25 of 50 pixels.
        const std::uint64_t version = bar.pixels()->version();
        // These give 25.05, 25.25 and 25.45 pixels, all still 25 whole ones; 520 below gives 26.
        for (double v : {501.0, 505.0, 509.0}) bar.setValue(v);
        // Catches a redraw that was put off until the update instead of being skipped.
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
    // A 16 by 4 sheet cut into 4 by 4 frames gives frames 0 to 3, the indices the animations below
    // use.
    sprite->loadGraphic(FlxGraphic::fromRectangle(16, 4, 0xFFFFFFFF), true, 4, 4);
    // The names are deliberately out of alphabetical order, so a list taken from a sorted map
    // would fail.
    for (const char* name : {"zeta", "alpha", "mid", "beta"}) sprite->animation->add(name, {0, 1}, 24);
    sprite->animation->add("alpha", {2, 3}, 12);  // replaced in place
    sprite->animation->remove("mid");
    // "alpha" keeps second place though it was added again last, and removing "mid" closes the gap
    // without moving the others.
    EXPECT_EQ(sprite->animation->getNameList(), (std::vector<std::string>{"zeta", "alpha", "beta"}));
    sprite->animation->destroyAnimations();
    EXPECT_TRUE(sprite->animation->getNameList().empty());
}

TEST_F(BitmapCache, SizesBeyondThePixelBoundAreRefused) {
    struct Case {
        double w, h;
        bool allowed;
    };
    // A side longer than the largest texture is drawn as tiles: only the
    // pixel count bounds a size.
    const double side = BitmapData::maxSide();
    EXPECT_GE(side, 4096);
    // The bound is 8192 * 8192 = 67,108,864 pixels, itself still allowed; one more column is
    // refused. An empty size passes, while negative, NaN and infinite sides don't.
    const Case cases[] = {
        {1, 1, true},          {side, 1, true},  {side + 1, 1, true},         {1, side + 1, true},
        {8192, 8192, true}, {8193, 8192, false}, {0, 0, true},      {-1, 4, false},
        {std::nan(""), 4, false}, {4, INFINITY, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BitmapData::sizeAllowed(c.w, c.h), c.allowed) << c.w << "x" << c.h;

    TraceCapture trace;
    // A refused size doesn't throw: the constructor leaves a disposed bitmap of width 0 and a
    // trace message.
    BitmapData huge(8193, 8192);
    EXPECT_TRUE(huge.disposed());
    EXPECT_EQ(huge.width(), 0);
    EXPECT_TRUE(trace.contains("too large"));

    auto sprite = makeRef<FlxSprite>();
    sprite->makeGraphic(8, 8);
    // With a side of at least 4096 this is 8192 * 9000 = 73,728,000 pixels or more, over the bound
    // whatever the largest texture is.
    sprite->makeGraphic(static_cast<int>(side) * 2, 9000);
    // The earlier 8 by 8 graphic is dropped as well, so the sprite doesn't go on showing a size
    // nobody asked for. The next valid call makes it usable again.
    EXPECT_FALSE(sprite->graphic);
    EXPECT_FALSE(sprite->frame);
    sprite->makeGraphic(8, 8);
    EXPECT_TRUE(sprite->frame);
}

}  // namespace
