// Bitmap operations, the graphics cache and the display list's bitmap drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/DisplayObject.h"
#include "openfl/Stage.h"
#include "openfl/display/Bitmap.h"
#include "openfl/display/BitmapData.h"
#include "sys/DataFiles.h"

namespace {

TEST(Bitmaps, PixelWritesAreClippedAndOutsideReadsZero) {
    BitmapData bitmap(4, 3, true, 0x00000000);
    bitmap.fillRect(Rectangle(-2, 1, 4, 10), 0xFF112233);
    EXPECT_EQ(bitmap.getPixel32(0, 2), 0xFF112233u);
    EXPECT_EQ(bitmap.getPixel32(2, 2), 0u);
    EXPECT_EQ(bitmap.getPixel32(-1, 0), 0u);
    EXPECT_EQ(bitmap.getPixel32(4, 0), 0u);
    bitmap.setPixel32(9, 9, 0xFFFFFFFF);  // ignored
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
}

TEST(Bitmaps, SizesAreBoundByTheirPixelsNotByASide) {
    struct Case {
        double width;
        double height;
        bool allowed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{360, 30720, true}, Case{40000, 2, true}, Case{1, 64.0 * 1024 * 1024, true},
                          Case{8192, 8192, true}, Case{8193, 8192, false}, Case{1e9, 1, false}, Case{-1, 10, false},
                          Case{nan, 10, false}, Case{10, nan, false}})
        EXPECT_EQ(BitmapData::sizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
    // A tall bitmap keeps its size and its pixels (the renderer draws it as tiles).
    BitmapData tall(360, 30720, true, 0xFF102030);
    EXPECT_FALSE(tall.disposed());
    EXPECT_EQ(tall.height(), 30720);
    EXPECT_EQ(tall.getPixel32(359, 30719), 0xFF102030u);
}

TEST(Bitmaps, CopyPixelsWithAlphaSourceAndMerge) {
    BitmapData source(2, 1, true, 0xFFFF0000);
    BitmapData mask(2, 1, true, 0x00000000);
    mask.setPixel32(1, 0, 0x80000000);
    BitmapData target(4, 1, true, 0xFF0000FF);
    target.copyPixels(source, Rectangle(0, 0, 2, 1), Point(2, 0), &mask, nullptr, true);
    EXPECT_EQ(target.getPixel32(2, 0), 0xFF0000FFu);  // mask alpha 0: nothing copied
    EXPECT_TRUE(colorNear(target.getPixel32(3, 0), 0xFF80007F));
    target.copyPixels(source, Rectangle(0, 0, 2, 1), Point(-1, 0));
    EXPECT_EQ(target.getPixel32(0, 0), 0xFFFF0000u);
}

TEST(Bitmaps, VideoRowsAreBgraAndPngRoundTrips) {
    BitmapData bitmap(2, 1, true, 0);
    const std::uint8_t bgra[] = {0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x80};
    bitmap.setPixels(Rectangle(0, 0, 2, 1), bgra, sizeof(bgra));
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0xFF302010u);
    std::string path = ::testing::TempDir() + "/bitmap-roundtrip.png";
    ASSERT_TRUE(bitmap.savePNG(path));
    auto loaded = BitmapData::fromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getPixel32(1, 0), 0x80030201u);
    std::remove(path.c_str());
    EXPECT_FALSE(BitmapData::fromFile("no/such/image.png"));
}

// Pictures read from files decode on worker threads: each gets exactly its own
// file's pixels as they were when it was read, and one whose data breaks after
// a good header is a transparent picture of its size.
TEST(Bitmaps, PicturesReadTogetherGetTheirOwnPixelsAsTheFileWasWhenRead) {
    const std::string folder = ::testing::TempDir();
    std::vector<std::string> paths;
    std::vector<Ref<BitmapData>> loaded;
    for (int i = 0; i < 12; ++i) {
        BitmapData picture(30 + i, 20, true, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30 + i; ++x) picture.setPixel32(x, y, 0xFF000000u | (i << 16) | (x << 8) | y);
        paths.push_back(folder + "/decoded-" + std::to_string(i) + ".png");
        ASSERT_TRUE(picture.savePNG(paths.back()));
    }
    for (const std::string& path : paths) loaded.push_back(BitmapData::fromFile(path));
    // Written over at once: the pictures already read keep the old pixels.
    for (const std::string& path : paths) ASSERT_TRUE(BitmapData(30, 20, true, 0xFFFFFFFF).savePNG(path));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(loaded[i]);
        EXPECT_EQ(loaded[i]->width(), 30 + i);
        EXPECT_EQ(loaded[i]->height(), 20);
        EXPECT_FALSE(loaded[i]->pixelsReleased());
        EXPECT_EQ(loaded[i]->getPixel32(0, 0), 0xFF000000u | (i << 16));
        EXPECT_EQ(loaded[i]->getPixel32(29 + i, 19), 0xFF000000u | (i << 16) | ((29 + i) << 8) | 19);
    }

    // The header read, the data cut short.
    std::vector<std::uint8_t> bytes = BitmapData(64, 48, true, 0xFF8040C0).encodePNG();
    ASSERT_GT(bytes.size(), 60u);
    bytes.resize(bytes.size() / 2);
    const std::string cut = folder + "/decoded-cut.png";
    {
        std::FILE* file = std::fopen(cut.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    TraceCapture trace;
    Ref<BitmapData> broken = BitmapData::fromFile(cut);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->width(), 64);
    EXPECT_EQ(broken->getPixel32(10, 10), 0u);
    EXPECT_TRUE(trace.contains("could not be decoded"));
    // A picture let go of before its pixels were wanted is no trouble.
    BitmapData::fromFile(paths[0]).reset();
    for (const std::string& path : paths) std::remove(path.c_str());
    std::remove(cut.c_str());
}

TEST(Bitmaps, VideoFramesGiveTheRowsTheBitmapHas) {
    // A 3 × 3 frame whose pixel (x, y) is B = 10x + y, G = 0x20, R = 0x30, A = 0x40.
    std::vector<std::uint8_t> frame;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) frame.insert(frame.end(), {std::uint8_t(10 * x + y), 0x20, 0x30, 0x40});
    auto pixelOf = [](int x, int y) { return 0x40302000u | std::uint32_t(10 * x + y); };

    // Taller and wider than the bitmap: each row keeps the frame's stride.
    BitmapData small(2, 2, true, 0);
    small.setPixels(Rectangle(0, 0, 3, 3), frame.data(), frame.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(small.getPixel32(x, y), pixelOf(x, y)) << x << "," << y;
    // Placed one pixel to the left: the bitmap starts at the frame's second column.
    BitmapData shifted(2, 2, true, 0);
    shifted.setPixels(Rectangle(-1, 0, 3, 3), frame.data(), frame.size());
    EXPECT_EQ(shifted.getPixel32(0, 1), pixelOf(1, 1));
    // An opaque bitmap keeps alpha FF.
    BitmapData opaque(3, 3, false, 0);
    opaque.setPixels(Rectangle(0, 0, 3, 3), frame.data(), frame.size());
    EXPECT_EQ(opaque.getPixel32(2, 2), pixelOf(2, 2) | 0xFF000000u);
    // Bytes that end inside a row fill that row as far as they go.
    BitmapData cut(3, 3, true, 0x11111111);
    cut.setPixels(Rectangle(0, 0, 3, 3), frame.data(), frame.size() - 4);
    EXPECT_EQ(cut.getPixel32(1, 2), pixelOf(1, 2));
    EXPECT_EQ(cut.getPixel32(2, 2), 0x11111111u);
}

TEST(Bitmaps, DrawRendersTheTreeWithMatricesAndAlpha) {
    auto red = makeRef<BitmapData>(2, 2, true, 0xFFFF0000);
    auto root = makeRef<Sprite>();
    auto inner = makeRef<Sprite>();
    inner->x = 4;
    inner->alpha = 0.5;
    root->addChild(inner);
    auto bitmap = makeRef<Bitmap>(red);
    bitmap->scaleX = 2;
    inner->addChild(bitmap);
    root->x = 100;  // the source's own transform is not applied

    BitmapData canvas(10, 4, true, 0x00000000);
    Matrix shift(1, 0, 0, 1, 1, 1);
    canvas.draw(root, &shift);
    EXPECT_EQ(canvas.getPixel32(4, 1), 0u);
    EXPECT_TRUE(colorNear(canvas.getPixel32(5, 1), 0x80FF0000));
    EXPECT_TRUE(colorNear(canvas.getPixel32(8, 2), 0x80FF0000));
    EXPECT_EQ(canvas.getPixel32(9, 1), 0u);
    Rectangle bounds = inner->getBounds(root);
    EXPECT_EQ(bounds.x, 4);
    EXPECT_EQ(bounds.width, 4);
}

class GraphicsCache : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(GraphicsCache, SameKeySameGraphicAndClearUnusedKeepsUsedOrPersistent) {
    std::string path = ::testing::TempDir() + "/cache-fixture.png";
    BitmapData(3, 3, true, 0xFF00FF00).savePNG(path);
    auto a = FlxG::bitmap->add(path);
    auto b = FlxG::bitmap->add(path);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    auto unique = FlxG::bitmap->add(path, true);
    EXPECT_NE(unique, a);
    EXPECT_NE(unique->bitmap, a->bitmap);

    auto user = makeRef<FlxSprite>();
    user->loadGraphic(a);
    auto kept = FlxGraphic::fromBitmapData(makeRef<BitmapData>(1, 1), false, "kept");
    kept->persist = true;
    auto idle = FlxGraphic::fromBitmapData(makeRef<BitmapData>(1, 1), false, "idle");
    FlxG::bitmap->clearUnused();
    EXPECT_TRUE(FlxG::bitmap->checkCache(path));
    EXPECT_TRUE(FlxG::bitmap->checkCache("kept"));
    EXPECT_FALSE(FlxG::bitmap->checkCache("idle"));
    EXPECT_TRUE(idle->destroyed());

    // A destroyed graphic leaves the cache; its users keep drawing it.
    for (const std::string& key : FlxG::bitmap->keys()) FlxG::bitmap->removeByKey(key);
    EXPECT_TRUE(FlxG::bitmap->keys().empty());
    EXPECT_TRUE(user->frame);
    EXPECT_EQ(user->pixels()->getPixel32(1, 1), 0xFF00FF00u);
    std::remove(path.c_str());
}

// A picture named by a path (a script's FlxG.bitmap.add, a sprite's
// loadGraphic) is read only where the game's file rule allows.
TEST_F(GraphicsCache, APathTheFileRuleRefusesLoadsNothing) {
    const std::string allowed = ::testing::TempDir() + "/rule-allowed.png";
    const std::string refused = ::testing::TempDir() + "/rule-refused.png";
    BitmapData(2, 2, true, 0xFF0000FF).savePNG(allowed);
    BitmapData(2, 2, true, 0xFFFF0000).savePNG(refused);
    std::vector<std::string> asked;
    // Put back however the test ends.
    struct RuleInstalled {
        DataFiles::Rule previous;
        ~RuleInstalled() { DataFiles::setRule(std::move(previous)); }
    } installed{DataFiles::setRule([&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        if (path == allowed) return path;
        if (path == "missing.png") return std::string();
        return std::nullopt;
    })};
    TraceCapture trace;
    auto graphic = FlxG::bitmap->add(allowed);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->bitmap->getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_FALSE(FlxG::bitmap->add(refused));
    EXPECT_FALSE(FlxG::bitmap->checkCache(refused));
    auto sprite = makeRef<FlxSprite>();
    sprite->loadGraphic(refused);
    EXPECT_FALSE(sprite->graphic && sprite->graphic->key == refused);
    EXPECT_FALSE(FlxG::bitmap->add("missing.png"));
    EXPECT_TRUE(trace.contains("image not found: missing.png"));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), refused), 2) << "both reads asked the rule";
    std::remove(allowed.c_str());
    std::remove(refused.c_str());
}

TEST_F(GraphicsCache, FramePixelsCopyTheSourceBoxOfATurnedFrame) {
    // A 2×1 image stored turned: a 1×2 column in the sheet.
    auto sheetBitmap = makeRef<BitmapData>(1, 2, true, 0);
    sheetBitmap->setPixel32(0, 0, 0xFFFF0000);
    sheetBitmap->setPixel32(0, 1, 0xFF00FF00);
    auto sprite = makeRef<FlxSprite>();
    auto graphic = makeRef<FlxGraphic>("turned", sheetBitmap);
    auto frames = makeRef<FlxFramesCollection>(graphic);
    frames->addAtlasFrame(Rectangle(0, 0, 1, 2), Point(2, 1), Point(0, 0), "t", -90);
    sprite->setFrames(frames);
    auto pixels = sprite->framePixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 2);
    // Stored turned clockwise: the image's top row runs down the sheet column.
    EXPECT_EQ(pixels->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(1, 0), 0xFF00FF00u);
}

class OverlayPixels : public RenderScene {
protected:
    void SetUp() override { start(true, 32, 16); }
};

TEST_F(OverlayPixels, DisplayListDrawsAboveTheGameView) {
    auto bitmap = makeRef<Bitmap>(makeRef<BitmapData>(4, 4, true, 0xFFFFFF00));
    bitmap->x = 3;
    bitmap->y = 2;
    Lib::current->addChild(bitmap);
    driver->step();
    auto window = FlxG::game->captureWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(colorNear(window->getPixel32(4, 3), 0xFFFFFF00));
    EXPECT_TRUE(colorNear(window->getPixel32(10, 3), 0xFF000000));
    auto view = FlxG::game->captureFrame();
    EXPECT_TRUE(colorNear(view->getPixel32(4, 3), 0xFF000000));
}

}  // namespace
