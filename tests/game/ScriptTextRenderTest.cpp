// A script text and a debug line drawn by the real renderer on a play state:
// the text keeps its place on the HUD camera whatever the game camera's
// scroll and zoom, the debug line stands at the top left. Set
// SCRIPT_TEXT_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ModchartSprite.h"
#include "ModchartText.h"
#include "OffscreenPlayStateTest.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/math/FlxPoint.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

class ScriptTextRenderTest : public OffscreenPlayStateTest {
protected:
    ScriptTextRenderTest() : OffscreenPlayStateTest("SCRIPT_TEXT_PNG_DIR") {}

    // Light grey to white pixels (glyph cores) inside the box.
    static int whitePixels(const BitmapData& image, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((image.getPixel(x, y) & 0x808080) == 0x808080) ++count;
        return count;
    }
    // Near-black pixels (the outline over the grey backdrop).
    static int darkPixels(const BitmapData& image, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((image.getPixel(x, y) & 0xE0E0E0) == 0) ++count;
        return count;
    }
    static bool sameBox(const BitmapData& a, const BitmapData& b, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
        return true;
    }
};

TEST_F(ScriptTextRenderTest, ScriptTextOnTheHudAndADebugLineAtTheTopLeft) {
    // A grey backdrop on the game camera, so the text's black outline shows.
    auto backdrop = makeRef<ModchartSprite>(-1000, -1000);
    backdrop->makeGraphic(3280, 2720, 0xFF606060);
    backdrop->scrollFactor->set(0, 0);
    backdrop->setCameras({state->camGame});
    state->add(backdrop);
    auto text = makeRef<ModchartText>(200, 300, "SCRIPT TEXT", 400);
    state->add(text);
    state->addTextToDebug("debug line");
    Ref<BitmapData> first = capture("script-text");
    ASSERT_NE(first, nullptr);
    EXPECT_GT(whitePixels(*first, 200, 300, 600, 330), 40);   // the text, centred in its 400 pixels
    EXPECT_EQ(whitePixels(*first, 200, 300, 330, 330), 0);
    EXPECT_GT(darkPixels(*first, 330, 295, 470, 325), 40);    // its outline on the grey
    EXPECT_EQ(darkPixels(*first, 200, 340, 600, 400), 0);
    EXPECT_EQ(whitePixels(*first, 200, 340, 600, 400), 0);    // nothing below it
    EXPECT_GT(whitePixels(*first, 10, 10, 200, 40), 40);      // the debug line
    EXPECT_EQ(whitePixels(*first, 300, 10, 600, 40), 0);

    state->camGame->scroll->set(500, 300);
    state->camGame->zoom = 2;
    Ref<BitmapData> moved = capture("script-text-camera-moved");
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(sameBox(*first, *moved, 150, 280, 650, 350));
}

}  // namespace
