// The note colour page drawn by the real renderer: the left arrow at hue 90
// matches the colour-swap reference pixel for pixel against the same arrow
// unshifted, and a number is drawn moved left by its offset.
// RENDER_TEST_PNG_DIR keeps the captured frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ColorSwapReference.h"
#include "LoadingState.h"
#include "Alphabet.h"
#include "MenuFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"
#include "options/NotesSubState.h"

namespace {

using NotesSubStateRender = MenuFixture;
using colorswap_reference::shifted;

// The alpha byte is dropped and a fixed 1.0 goes in its place, so 0xFF804020 gives about {0.50,
// 0.25, 0.13, 1}. The comparison below reads the first three entries only.
std::array<double, 4> channels(std::uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, 1.0};
}

// Three frames are taken of the same page: the arrow as stored, the arrow hidden, and the arrow at
// hue 90. The first two tell which pixels belong to the arrow, and the first and third are then
// compared pixel by pixel, so nothing may move between the captures.
TEST_F(NotesSubStateRender, LeftArrowAtHue90MatchesTheReference) {
    NotesSubState::resetForTests();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto host = makeRef<FlxState>();
    start(afterStartUp([host] { return LoadingState::getNextState(host, false); }), config);
    auto page = makeRef<NotesSubState>();
    host->openSubState(page);
    step(2);
    const auto& arrow = page->grpNotes->members[0];
    const int x0 = static_cast<int>(arrow->x), y0 = static_cast<int>(arrow->y);
    const int w = static_cast<int>(arrow->width), h = static_cast<int>(arrow->height);
    Ref<BitmapData> plain = FlxG::game->captureFrame();
    // Hidden for a single frame to get the bare background; it must be visible again before the
    // turned frame is taken.
    arrow->visible = false;
    step();
    Ref<BitmapData> without = FlxG::game->captureFrame();
    arrow->visible = true;
    page->curValue = 90;
    // updateValue adds its argument to curValue and stores the rounded sum for the selected arrow
    // and value, here 90 + 0 into arrow 0, hue.
    page->updateValue(0);
    step();
    Ref<BitmapData> turned = FlxG::game->captureFrame();
    ASSERT_TRUE(plain && without && turned);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) {
        plain->savePNG(std::string(dir) + "/NotesPagePlain.png");
        turned->savePNG(std::string(dir) + "/NotesPageHue90.png");
    }
    EXPECT_EQ(ClientPrefs::arrowHSVAt(0, 0), 90);

    // Opaque inside pixels of the arrow (its pixel and its four neighbours
    // differ from the frame without it) are the texel itself.
    auto covered = [&](int x, int y) { return plain->getPixel32(x, y) != without->getPixel32(x, y); };
    int compared = 0, off = 0;
    // The margin of 2 keeps the neighbours sampled at a distance of 2 inside the arrow's box.
    for (int y = y0 + 2; y < y0 + h - 2; ++y)
        for (int x = x0 + 2; x < x0 + w - 2; ++x) {
            if (!covered(x, y) || !covered(x - 2, y) || !covered(x + 2, y) || !covered(x, y - 2) || !covered(x, y + 2))
                continue;
            std::uint32_t p = plain->getPixel32(x, y);
            // Next to a colour edge the drawn pixel can be a blend, and shifting a blend is not
            // the same as blending shifted colours.
            if (p != plain->getPixel32(x - 1, y) || p != plain->getPixel32(x + 1, y)) continue;  // flat fill only
            // The reference takes hue as a part of a full turn: 90 / 360 = 0.25.
            const std::array<double, 4> expected = shifted(channels(p), 0.25, 0, 0);
            const std::array<double, 4> got = channels(turned->getPixel32(x, y));
            ++compared;
            for (int k = 0; k < 3; ++k)
                if (std::abs(expected[k] - got[k]) > 3 / 255.0) {
                    // Leaving the channel loop here counts a pixel once, however many of its
                    // channels are off.
                    ++off;
                    break;
                }
        }
    // Without this floor an arrow that drew nothing would pass, since 0 off out of 0 compared
    // meets the next check.
    EXPECT_GT(compared, 500);
    // Integer division allows one pixel in fifty: with 520 compared, up to 10 may differ.
    EXPECT_LE(off, compared / 50) << off << " of " << compared << " pixels differ from the reference";
}

TEST_F(NotesSubStateRender, ANumberIsDrawnMovedLeftByItsOffset) {
    NotesSubState::resetForTests();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto host = makeRef<FlxState>();
    start(afterStartUp([host] { return LoadingState::getNextState(host, false); }), config);
    auto page = makeRef<NotesSubState>();
    host->openSubState(page);
    step(2);
    page->curValue = -180;
    page->updateValue(0);
    const Ref<Alphabet> number = page->grpNumbers->members[0];
    ASSERT_EQ(number->text, "-180");
    ASSERT_DOUBLE_EQ(number->offset->x, 70);  // 40 x 3 / 2, plus 10 below zero
    step();
    Ref<BitmapData> with = FlxG::game->captureFrame();
    number->visible = false;
    step();
    Ref<BitmapData> without = FlxG::game->captureFrame();
    ASSERT_TRUE(with && without);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) with->savePNG(std::string(dir) + "/NotesPageMinus180.png");

    // The leftmost column the number's ink reaches, in its own rows.
    int leftmost = with->width();
    const int top = std::max(0, static_cast<int>(number->y)), bottom = std::min(with->height(), top + 80);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < with->width(); ++x)
            if (with->getPixel32(x, y) != without->getPixel32(x, y)) {
                // Scanning runs left to right, so the first differing pixel is the row's leftmost
                // and the rest of the row can be skipped.
                leftmost = std::min(leftmost, x);
                break;
            }
    // The full frame width is the starting value of leftmost and remains only if no pixel
    // differed.
    ASSERT_LT(leftmost, with->width()) << "the number drew nothing";
    // The offset moves the drawing and leaves number->x alone. For a number at x 480 the ink has
    // to begin between 398 and 422.
    EXPECT_NEAR(leftmost, number->x - 70, 12) << "drawn at x " << leftmost << ", the number stands at " << number->x;
}

}  // namespace
