// Text: geometry that follows the text and format, wrapping, alignment,
// borders and font fallback.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/text/FlxText.h"
#include "openfl/text/Font.h"

namespace {

// Checks FlxText geometry against numbers worked out from its own layout, then its borders pixel
// by pixel. Most of the arithmetic rests on a gutter of 2 pixels on each side of the field, 4 in
// total. The Text fixture resets Font before each test so that registered names do not carry over,
// while TextPixels further down captures a whole drawn frame. Exact glyph sizes depend on the
// installed font, so sizes are compared with each other or with loose bounds.
class Text : public RenderScene {
protected:
    void SetUp() override {
        start(false);
        Font::reset();
        ASSERT_FALSE(Font::defaultFontFile().empty()) << "no default font installed";
    }
};

TEST_F(Text, SizeFollowsTheTextAndTheFontSize) {
    FlxText text(0, 0, 0, "Hi", 16);
    double oneWord = text.width, oneLine = text.height;
    EXPECT_GT(oneWord, 4);
    text.setText("Hi there");
    EXPECT_GT(text.width, oneWord);
    text.setText("Hi\nthere");
    EXPECT_EQ(text.lineCount(), 2);
    // The gutter counts once, not per line. If one line measures 22, its own height is 18, and two
    // lines give 2 * 18 + 4 = 40.
    EXPECT_NEAR(text.height, 2 * (oneLine - 4) + 4, 1e-9);
    text.setSize(32);
    EXPECT_GT(text.height, 2 * oneLine);
    EXPECT_EQ(text.frameWidth, static_cast<int>(text.width));
}

TEST_F(Text, FieldWidthWrapsWordsAndFixesTheWidth) {
    FlxText text(0, 0, 60, "one two three four five six", 12);
    EXPECT_EQ(text.width, 60);
    EXPECT_GT(text.lineCount(), 2);
    // The 60 pixel field less the 4 pixel gutter leaves 56 for the words.
    for (const auto& line : text.layout().lines) EXPECT_LE(line.width, 56);
    text.setFieldWidth(0);
    EXPECT_EQ(text.lineCount(), 1);
}

TEST_F(Text, AlignmentPlacesLinesInsideTheField) {
    FlxText text(0, 0, 200, "abc", 12);
    double w = text.layout().lines[0].width;
    EXPECT_EQ(text.layout().lines[0].x, 2);
    text.setAlignment("center");
    // 196 is the field less its gutter. With w = 21, half of the remaining 175 is 87.5, rounded
    // down to 87, so the line starts at 89; aligned right it would start at 177.
    EXPECT_NEAR(text.layout().lines[0].x, 2 + std::floor((196 - w) / 2), 1e-9);
    text.setAlignment("right");
    EXPECT_NEAR(text.layout().lines[0].x, 2 + std::floor(196 - w), 1e-9);
    EXPECT_EQ(text.alignment(), "right");
}

TEST_F(Text, OutlineSurroundsTheGlyphsWithoutChangingTheSize) {
    FlxText plain(0, 0, 0, "I", 20);
    FlxText outlined(0, 0, 0, "I", 20);
    outlined.setFormat("", 20, 0xFFFFFFFF, "left", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    outlined.setBorderSize(2);
    EXPECT_EQ(outlined.width, plain.width);
    EXPECT_EQ(outlined.height, plain.height);
    // Find the glyph's leftmost solid column on the text row through the middle.
    auto bitmap = outlined.pixels();
    int margin = static_cast<int>(-outlined.frame->offset.x);
    int row = margin + static_cast<int>(plain.height / 2);
    // Stays -1 when no solid white pixel is found, and the assertion after the loop then stops the
    // test before the value is used as a coordinate.
    int firstSolid = -1;
    for (int x = 0; x < bitmap->width(); ++x)
        if ((bitmap->getPixel32(x, row) & 0x00FFFFFF) == 0xFFFFFF && (bitmap->getPixel32(x, row) >> 24) == 0xFF) {
            firstSolid = x;
            break;
        }
    ASSERT_GT(firstSolid, 2);
    // Two pixels to the left: the opaque black outline.
    EXPECT_TRUE(colorNear(bitmap->getPixel32(firstSolid - 2, row), 0xFF000000, 8));
    // The plain text has nothing there.
    auto plainBitmap = plain.pixels();
    // Taking the margin off both coordinates leads back to the same spot in the plain bitmap.
    EXPECT_EQ(plainBitmap->getPixel32(firstSolid - 2 - margin, row - margin) >> 24, 0u);
}

TEST_F(Text, MissingFontFallsBackWithOneTrace) {
    TraceCapture trace;
    FlxText text(0, 0, 0, "x", 10);
    text.setFont("No Such Family");
    // Repeating the missing name must not add a second trace.
    text.setFont("No Such Family");
    // The name asked for is kept, although the glyphs come from the fallback font.
    EXPECT_EQ(text.font(), "No Such Family");
    EXPECT_GT(text.width, 4);
    EXPECT_EQ(trace.lines().size(), 1u);
    Font::registerFont("Fixture Sans", Font::defaultFontFile());
    EXPECT_EQ(Font::resolve("Fixture Sans"), Font::defaultFontFile());
}

TEST_F(Text, TabsAdvanceToTheNextStopOfFourSpaces) {
    FlxText spaces(0, 0, 0, "    x", 12);
    FlxText tab(0, 0, 0, "\tx", 12);
    // The "a" is narrower than four spaces, so the tab ends at the same stop and "x" lands in the
    // same place.
    FlxText partial(0, 0, 0, "a\tx", 12);
    EXPECT_NEAR(tab.width, spaces.width, 1e-9);
    EXPECT_NEAR(partial.width, spaces.width, 1e-9);
}

}  // namespace

namespace {

class TextPixels : public RenderScene {
protected:
    void SetUp() override { start(true, 96, 48); }
};

TEST_F(TextPixels, OutlinedTextShowsBorderAroundWhiteGlyphs) {
    // A background that is neither white nor black keeps it out of both counts below.
    FlxG::camera->bgColor = 0xFF3050A0;
    auto text = makeRef<FlxText>(4, 4, 0, "Ab", 28);
    text->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 2);
    state->add(text);
    auto image = frame();
    ASSERT_TRUE(image);
    int white = 0, black = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            std::uint32_t p = image->getPixel32(x, y);
            if (colorNear(p, 0xFFFFFFFF, 4)) ++white;
            if (colorNear(p, 0xFF000000, 4)) ++black;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(black, 40);
    // Close to the bottom right corner, beyond the text, so the plain background has to show.
    EXPECT_TRUE(colorNear(image->getPixel32(94, 46), 0xFF3050A0));
}

}  // namespace
