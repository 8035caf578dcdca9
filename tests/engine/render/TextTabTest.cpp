// A tab only moves the pen: nothing of it is drawn, so a line that starts
// with a tab looks exactly like one that starts with four spaces.
#include <gtest/gtest.h>

#include "openfl/display/BitmapData.h"
#include "openfl/text/Font.h"
#include "openfl/text/TextBitmap.h"
#include "render/TextRenderer.h"

namespace {

TEST(TextTab, DrawsNothingOfItsOwn) {
    Font::reset();
    TextStyle style;
    style.fontFile = Font::defaultFontFile();
    ASSERT_FALSE(style.fontFile.empty()) << "no default font installed";
    style.size = 24;
    // Tab stops every four spaces: three tabs from the line start are twelve spaces.
    for (const auto& [text, spaced] : {std::pair{"\t\t\tx", "            x"}, std::pair{"\t", "    "}}) {
        Ref<BitmapData> tabbed = TextBitmap::render(TextRenderer::layout(text, style), style, 0);
        Ref<BitmapData> spaces = TextBitmap::render(TextRenderer::layout(spaced, style), style, 0);
        ASSERT_EQ(tabbed->width(), spaces->width()) << text;
        ASSERT_EQ(tabbed->height(), spaces->height()) << text;
        int differing = 0;
        for (int y = 0; y < tabbed->height(); ++y)
            for (int x = 0; x < tabbed->width(); ++x)
                if (tabbed->getPixel32(x, y) != spaces->getPixel32(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << text;
    }
}

}  // namespace
