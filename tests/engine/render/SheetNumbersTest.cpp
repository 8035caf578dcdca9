// Numbers a sheet file gives for its frames: a frame whose piece is outside
// the sheet, negative, not finite or too large is skipped with one trace per
// sheet, and every size the sprite takes from a frame is a sane integer.
#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

namespace {

// Feeds atlas descriptions with extreme numbers to the Sparrow and packer parsers and checks which
// frames survive, what is traced and what size a sprite takes. Both parser tests use this 40×20
// sheet, so a piece fits only if x + width is at most 40 and y + height at most 20. No GL is
// needed, because nothing is drawn.
Ref<FlxGraphic> sheet() { return makeRef<FlxGraphic>("numbers", makeRef<BitmapData>(40, 20)); }

class SheetNumbers : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

// The attributes are pasted as they stand into a SubTexture element, so each row controls every
// number of its frame.
struct BadFrame {
    const char* name;
    const char* attributes;
};

TEST_F(SheetNumbers, SparrowFramesOutOfRangeAreSkippedWithOneTrace) {
    // The edge rows miss by two pixels: 38 + 4 = 42 against 40, and 18 + 4 = 22 against 20. 1e400
    // is beyond the range of a double. In the last two rows the piece itself fits and only the
    // frame box is bad.
    const BadFrame bad[] = {
        {"HugeWidth", R"(x="0" y="0" width="3e9" height="10")"},
        {"NanWidth", R"(x="0" y="0" width="nan" height="10")"},
        {"InfiniteWidth", R"(x="0" y="0" width="1e400" height="10")"},
        {"NegativeWidth", R"(x="0" y="0" width="-4" height="10")"},
        {"NegativeX", R"(x="-1" y="0" width="4" height="4")"},
        {"PastTheRightEdge", R"(x="38" y="0" width="4" height="4")"},
        {"PastTheBottom", R"(x="0" y="18" width="4" height="4")"},
        {"HugeBox", R"(x="0" y="0" width="4" height="4" frameX="0" frameY="0" frameWidth="3e9" frameHeight="4")"},
        {"NanOffset", R"(x="0" y="0" width="4" height="4" frameX="nan" frameY="0" frameWidth="4" frameHeight="4")"},
    };
    for (const BadFrame& frame : bad) {
        SCOPED_TRACE(frame.name);
        // The good frame follows the bad one and covers the whole sheet, so parsing must go on
        // after a skip and accept a piece that exactly fills the bitmap.
        std::string xml = std::string("<TextureAtlas><SubTexture name=\"bad\" ") + frame.attributes +
                          "/><SubTexture name=\"good\" x=\"0\" y=\"0\" width=\"40\" height=\"20\"/></TextureAtlas>";
        TraceCapture trace;
        Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow(sheet(), xml);
        ASSERT_TRUE(frames);
        EXPECT_EQ(frames->numFrames(), 1);
        EXPECT_FALSE(frames->getByName("bad"));
        EXPECT_TRUE(frames->getByName("good"));
        // Must be an ASSERT, since the next check indexes the first line.
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find("skipped (first: \"bad\")"), std::string::npos) << trace.lines()[0];
    }
}

TEST_F(SheetNumbers, PackerLinesOutOfRangeAreSkipped) {
    TraceCapture trace;
    // Each line reads name = x y width height. "outside" ends at 36 + 8 = 44, past 40, while
    // "edge" ends exactly at 32 + 8 = 40 and 16 + 4 = 20.
    auto frames = FlxAtlasFrames::fromSpriteSheetPacker(
        sheet(), "huge = 0 0 8 3e9\nnegative = 0 0 -8 4\noutside = 36 0 8 4\nedge = 32 16 8 4\n");
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->numFrames(), 1);
    EXPECT_EQ(frames->frames[0]->name, "edge");  // a piece ending on the sheet's edge is inside
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("3 frame(s)"), std::string::npos) << trace.lines()[0];
}

// The frame box may be far larger than the 8×8 piece it holds. The fractional height 8191.9 is cut
// to 8191, not rounded up to 8192.
TEST_F(SheetNumbers, SpriteSizesFromTheLargestAllowedFrameAreExact) {
    auto big = makeRef<FlxGraphic>("big", makeRef<BitmapData>(8, 8));
    auto frames = FlxAtlasFrames::fromSparrow(
        big, R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="8" height="8" frameX="0" frameY="0" )"
             R"(frameWidth="8192" frameHeight="8191.9"/></TextureAtlas>)");
    ASSERT_TRUE(frames);
    FlxSprite sprite;
    sprite.setFrames(frames);
    EXPECT_EQ(sprite.frameWidth, 8192);
    EXPECT_EQ(sprite.frameHeight, 8191);
}

}  // namespace
