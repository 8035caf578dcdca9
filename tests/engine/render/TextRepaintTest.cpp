// Text pixels are made when they are needed and only then: changes wait for
// the draw, values set again change nothing, colour changes repaint the same
// bitmap, borders grow the glyphs by any fractional size, and a fixed field
// keeps its width.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/text/FlxText.h"
#include "openfl/text/Font.h"

namespace {

// Checks when FlxText remakes its bitmap and what ends up in it. The first tests watch dirty(),
// the bitmap's version() and the identity of bitmap and graphic, starting from formatted(), which
// is already regenerated, so a difference comes from the test's own setter calls. Setters measure
// at once but leave pixels pending until a draw, pixels() or regenerate(). The border tests
// compare a bordered text with a plain one, shifted by the margin in frame->offset. Registered
// fonts outlive a single text, hence the Font::reset() on both sides of a test.
class TextRepaint : public RenderScene {
protected:
    void SetUp() override {
        start(false);
        Font::reset();
        ASSERT_FALSE(Font::defaultFontFile().empty()) << "no default font installed";
    }
    void TearDown() override {
        Font::reset();
        RenderScene::TearDown();
    }
};

// A text with every setting away from its default.
Ref<FlxText> formatted() {
    auto text = makeRef<FlxText>(0, 0, 120, "Score: 10", 14);
    text->setFormat("", 14, 0xFFFFFF00, "center", FlxTextBorderStyle::OUTLINE, 0xFF000080);
    text->setBorderSize(1.5);
    text->setBold(true);
    // Makes the pending pixels now, so callers start from a text that is not dirty.
    text->regenerate();
    return text;
}

TEST_F(TextRepaint, ChangesWaitForTheDrawAndAreMadeOnce) {
    auto text = formatted();
    // Noted before the three setters; an equal version later means that nothing has been painted
    // in between.
    const std::uint64_t version = text->pixels()->version();
    const double before = text->width;
    text->setText("Score: 20");
    text->setText("Score: 30\nMisses: 1");
    text->setBorderSize(2);
    // Sizes are measured at once...
    EXPECT_EQ(text->lineCount(), 2);
    // The field is fixed at 120, so a second line adds height but no width.
    EXPECT_EQ(text->width, before);
    EXPECT_GT(text->height, 30);
    EXPECT_EQ(text->frameHeight, static_cast<int>(std::ceil(text->height)));
    // ...the pixels only when drawn, once for all three changes.
    EXPECT_TRUE(text->dirty());
    // Read through the graphic and not through pixels(), which would bring the pending changes up
    // to date and spoil the check.
    EXPECT_EQ(text->graphic->bitmap->version(), version);
    // The text has to belong to the state for step() to draw it, and that draw clears the dirty
    // flag.
    state->add(text);
    driver->step();
    EXPECT_FALSE(text->dirty());
    EXPECT_EQ(text->frame->sourceSize.y, text->frameHeight);
}

TEST_F(TextRepaint, SettingTheCurrentValueChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(FlxText&)> set;
    };
    // Two cases spell the current value differently: "CENTER" for "center", and 0x00FFFF00 for
    // 0xFFFFFF00. They count as no change only if setters compare after ignoring letter case and
    // the colour's alpha byte. The wordWrap and autoSize cases match what a field width of 120
    // already implies.
    const std::vector<Case> cases = {
        {"text", [](FlxText& t) { t.setText("Score: 10"); }},
        {"size", [](FlxText& t) { t.setSize(14); }},
        {"font", [](FlxText& t) { t.setFont(""); }},
        {"bold", [](FlxText& t) { t.setBold(true); }},
        {"italic", [](FlxText& t) { t.setItalic(false); }},
        {"alignment", [](FlxText& t) { t.setAlignment("CENTER"); }},
        {"color", [](FlxText& t) { t.setColor(0x00FFFF00); }},
        {"borderStyle", [](FlxText& t) { t.setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000080, 1.5); }},
        {"borderColor", [](FlxText& t) { t.setBorderColor(0xFF000080); }},
        {"borderSize", [](FlxText& t) { t.setBorderSize(1.5); }},
        {"fieldWidth", [](FlxText& t) { t.setFieldWidth(120); }},
        {"wordWrap", [](FlxText& t) { t.setWordWrap(true); }},
        {"autoSize", [](FlxText& t) { t.setAutoSize(false); }},
        {"setFormat", [](FlxText& t) {
             t.setFormat("", 14, 0xFFFFFF00, "center", FlxTextBorderStyle::OUTLINE, 0xFF000080);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = formatted();
        Ref<BitmapData> bitmap = text->pixels();
        const std::uint64_t version = bitmap->version();
        c.set(*text);
        // Asked before pixels() is called again, since that call would paint pending changes.
        EXPECT_FALSE(text->dirty());
        EXPECT_EQ(text->pixels(), bitmap);
        EXPECT_EQ(bitmap->version(), version);
    }
}

TEST_F(TextRepaint, ColourChangesRepaintTheSameBitmapWithTheSameCoverage) {
    struct Case {
        const char* name;
        std::function<void(FlxText&)> set;
        // Both colours expected after the change, including the one that was left alone: the fill
        // case still looks for the border's 0x000080.
        std::uint32_t textRgb, borderRgb;
    };
    const std::vector<Case> cases = {
        {"fill", [](FlxText& t) { t.setColor(0xFF20C040); }, 0x20C040, 0x000080},
        {"border", [](FlxText& t) { t.setBorderColor(0xFFE00000); }, 0xFFFF00, 0xE00000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = formatted();
        Ref<FlxGraphic> graphic = text->graphic;
        Ref<BitmapData> bitmap = text->pixels();
        // This has to be a copy. The repaint writes into the same bitmap, so a reference would
        // compare the new pixels with themselves.
        const std::vector<std::uint32_t> before = bitmap->pixels();
        c.set(*text);
        EXPECT_EQ(text->pixels(), bitmap);
        EXPECT_EQ(text->graphic, graphic);
        const std::vector<std::uint32_t>& after = bitmap->pixels();
        ASSERT_EQ(after.size(), before.size());
        int solidText = 0, solidBorder = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            ASSERT_EQ(after[i] >> 24, before[i] >> 24) << "coverage changed at " << i;
            // Partly transparent edge pixels are left out of the colour counts; their alpha was
            // already compared above.
            if (after[i] >> 24 != 0xFF) continue;
            if ((after[i] & 0xFFFFFF) == c.textRgb) ++solidText;
            if ((after[i] & 0xFFFFFF) == c.borderRgb) ++solidBorder;
        }
        EXPECT_GT(solidText, 10);
        EXPECT_GT(solidBorder, 10);
    }
}

TEST_F(TextRepaint, SameSizeTextReusesTheGraphicAndANewSizeGetsANewOne) {
    auto text = formatted();
    Ref<FlxGraphic> graphic = text->graphic;
    // The field stays 120 wide and the text stays on one line, so the bitmap keeps its size and
    // the graphic can be reused.
    text->setText("Score: 99");
    text->regenerate();
    EXPECT_EQ(text->graphic, graphic);
    text->setText("Score: 99\nMisses: 0");
    text->regenerate();
    EXPECT_NE(text->graphic, graphic);
    EXPECT_EQ(text->pixels()->height(), text->frameHeight + 2 * 3);  // 1.5 border: 3-pixel margin
}

TEST_F(TextRepaint, SizesAreCurrentBeforeTheDrawAndAChosenOriginStays) {
    auto text = makeRef<FlxText>(0, 0, 0, "ab", 16);
    text->setText("abcdefgh");
    EXPECT_EQ(text->frameWidth, static_cast<int>(std::ceil(text->width)));
    // The origin follows the text while nobody has moved it: it sits at half of the new frame
    // width.
    EXPECT_DOUBLE_EQ(text->origin->x, text->frameWidth / 2.0);
    // Once moved, the origin belongs to the game, and neither setText nor regenerate may centre it
    // again.
    text->origin->set(1, 2);
    text->setText("a");
    text->width = 50;  // set by the game after the change
    text->regenerate();
    EXPECT_EQ(text->origin->x, 1);
    EXPECT_EQ(text->origin->y, 2);
    EXPECT_EQ(text->width, 50);
}

TEST_F(TextRepaint, OutlineGrowsTheGlyphsWithoutGapsAtAnySize) {
    // A wide border round a small dot: the ring is solid all the way out,
    // and a fractional size fades over one pixel.
    FlxText plain(0, 0, 0, ".", 20);
    auto dot = plain.pixels();
    int row = 0, centre = 0;
    std::uint32_t best = 0;
    for (int y = 0; y < dot->height(); ++y)
        for (int x = 0; x < dot->width(); ++x)
            if ((dot->getPixel32(x, y) >> 24) > best) {
                // The strict comparison keeps the first of equally opaque pixels, so row and
                // centre name the topmost one, and the leftmost in that row.
                best = dot->getPixel32(x, y) >> 24;
                row = y;
                centre = x;
            }
    ASSERT_EQ(best, 255u);
    for (double size : {4.0, 4.5}) {
        SCOPED_TRACE(size);
        FlxText text(0, 0, 0, ".", 20);
        text.setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, size);
        auto bitmap = text.pixels();
        // The frame offset is negative by the margin, so pixel (x, y) of the plain bitmap lies at
        // (x + margin, y + margin) in the bordered one.
        const int margin = static_cast<int>(-text.frame->offset.x);
        std::vector<int> alpha;
        for (int x = centre + margin; x < bitmap->width(); ++x)
            alpha.push_back(static_cast<int>(bitmap->getPixel32(x, row + margin) >> 24));
        int solid = 0;
        while (solid < static_cast<int>(alpha.size()) && alpha[static_cast<std::size_t>(solid)] == 255) ++solid;
        // Leaves at least one pixel beyond the three allowed for fading, so the last loop has
        // something to check.
        ASSERT_LT(solid + 3, static_cast<int>(alpha.size()));
        // Every pixel from the dot out to its edge plus the border is opaque.
        int dotEdge = 0;
        while ((dot->getPixel32(centre + dotEdge + 1, row) >> 24) == 255) ++dotEdge;
        // The run counts the starting pixel too, hence the 1. With dotEdge 1 and size 4.5, at
        // least 1 + 4 + 1 = 6 opaque pixels are needed.
        EXPECT_GE(solid, dotEdge + static_cast<int>(size) + 1);
        if (size != std::floor(size)) {
            EXPECT_GT(alpha[static_cast<std::size_t>(solid)], 40);
            EXPECT_LT(alpha[static_cast<std::size_t>(solid)], 255);
        }
        for (std::size_t i = static_cast<std::size_t>(solid) + 3; i < alpha.size(); ++i) EXPECT_EQ(alpha[i], 0);
    }
}

TEST_F(TextRepaint, ShadowIsTheGlyphsMovedDownRight) {
    FlxText plain(0, 0, 0, "I", 20);
    FlxText shadowed(0, 0, 0, "I", 20);
    shadowed.setBorderStyle(FlxTextBorderStyle::SHADOW, 0xFFFF0000, 2);
    auto p = plain.pixels(), s = shadowed.pixels();
    const int margin = static_cast<int>(-shadowed.frame->offset.x);
    int red = 0;
    for (int y = 0; y < p->height(); ++y)
        for (int x = 0; x < p->width(); ++x) {
            // The shadow at (x, y) comes from the glyph pixel two up and two left. In the first
            // two rows and columns this asks getPixel32 for negative coordinates.
            std::uint32_t glyph = p->getPixel32(x, y), moved = p->getPixel32(x - 2, y - 2);
            std::uint32_t out = s->getPixel32(x + margin, y + margin);
            // Only clear-cut pixels are judged: a clear glyph over a solid shadow is pure red.
            // Blended edges are skipped because their exact value depends on the font.
            if ((glyph >> 24) == 0 && (moved >> 24) == 0xFF) {
                EXPECT_EQ(out, 0xFFFF0000u) << x << "," << y;
                ++red;
            }
            if ((glyph >> 24) == 0 && (moved >> 24) == 0) {
                EXPECT_EQ(out >> 24, 0u) << x << "," << y;
            }
        }
    // Without this count the test would pass even if no pixel had met the shadow condition.
    EXPECT_GT(red, 8);
}

TEST_F(TextRepaint, BorderSizesThatAreNotNumbersStayDrawable) {
    for (double size : {std::nan(""), double(INFINITY), -double(INFINITY), -3.0, 0.0, 1e300}) {
        SCOPED_TRACE(size);
        FlxText text(0, 0, 0, "x", 12);
        text.setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, size);
        ASSERT_TRUE(text.pixels());
        // Allows at most 65 extra pixels on each side, so infinity and 1e300 have to be limited
        // before the bitmap is sized.
        EXPECT_LE(text.pixels()->width(), text.frameWidth + 2 * 65);
    }
}

TEST_F(TextRepaint, AutoSizeOffKeepsTheFieldWidth) {
    FlxText text(0, 0, 0, "one two", 12);
    const double width = text.width;
    // Freezes the width the text has at this moment, so the longer text below wraps instead of
    // widening the field.
    text.setAutoSize(false);
    EXPECT_FALSE(text.autoSize());
    text.setText("one two three four five");
    EXPECT_EQ(text.width, width);
    EXPECT_GT(text.lineCount(), 1);
    text.setAutoSize(true);
    EXPECT_GT(text.width, width);
    EXPECT_EQ(text.lineCount(), 1);
}

TEST_F(TextRepaint, DefaultFontComesFromTheGameFonts) {
    const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(mono)) GTEST_SKIP() << "no second font installed";
    EXPECT_EQ(Font::resolve(""), Font::defaultFontFile());
    Font::registerFont("_sans", mono);
    // Registering "_sans" changes the answer for the empty name and for unknown families too, not
    // just for its own name.
    for (const char* name : {"", "_sans", "No Such Family"}) EXPECT_EQ(Font::resolve(name), mono) << name;
    // A registered file that is gone leaves the system font as the last resort.
    Font::registerFont("_sans", "/nonexistent/font.ttf");
    EXPECT_EQ(Font::resolve("_sans"), Font::defaultFontFile());
}

TEST_F(TextRepaint, TextBeyondThePixelBoundHasNoGraphic) {
    // Wider than the largest texture: drawn as tiles.
    FlxText wide(0, 0, 40000, "wide", 12);
    EXPECT_EQ(wide.width, 40000);
    EXPECT_TRUE(wide.graphic);

    // Has to exist before the text is made, to catch the message.
    TraceCapture trace;
    std::string lines = "tall";
    // Gives 401 lines. The width of 40000 was accepted above for a single line, so here the added
    // height is what goes past the bound.
    for (int i = 0; i < 400; ++i) lines += "\nline";
    FlxText text(0, 0, 40000, lines, 12);
    EXPECT_EQ(text.width, 40000);
    EXPECT_FALSE(text.graphic);
    EXPECT_FALSE(text.frame);
    EXPECT_TRUE(trace.contains("too large"));
    // The refusal is not final: a narrower field brings the size back within the bound, and the
    // next regenerate() makes a graphic.
    text.setFieldWidth(100);
    text.regenerate();
    EXPECT_TRUE(text.graphic);
}

}  // namespace
