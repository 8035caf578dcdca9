// The play screen drawn by the real renderer after creation: the health bar
// in the two characters' colours at the bottom, both icons on it, the score
// line below it. Set PLAY_RENDER_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Boyfriend.h"
#include "Character.h"
#include "HealthIcon.h"
#include "PlaySceneFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"

namespace {

class PlayStateRenderTest : public PlaySceneFixture {
protected:
    Ref<BitmapData> capture(const std::string& name) {
        driver->step();
        Ref<BitmapData> image = FlxG::game->captureFrame();
        if (image && std::getenv("PLAY_RENDER_PNG_DIR"))
            image->savePNG(std::string(std::getenv("PLAY_RENDER_PNG_DIR")) + "/" + name + ".png");
        return image;
    }
    static unsigned int rgb(const BitmapData& image, double x, double y) {
        return image.getPixel32(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFFu;
    }
    static unsigned int colourOf(const Character& c) {
        auto at = [&](std::size_t i) { return static_cast<unsigned int>(c.healthColorArray.at(i)); };
        return at(0) << 16 | at(1) << 8 | at(2);
    }
    // Pixels in the box that differ from the colour.
    static int pixelsUnlike(const BitmapData& image, unsigned int colour, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((image.getPixel32(x, y) & 0xFFFFFFu) != colour) ++count;
        return count;
    }
};

TEST_F(PlayStateRenderTest, HealthBarInTheCharactersColoursWithBothIcons) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    start(config);
    driver->step(60);  // past the screen's fade-in
    Ref<BitmapData> frame = capture("after-creation");
    ASSERT_NE(frame, nullptr);

    const auto& bar = *state->healthBar;
    ASSERT_GT(bar.width, 100);
    const double middle = bar.y + bar.height / 2;
    // Health 1 of 2, filled from the right: the opponent's colour on the
    // left half, the player's on the right.
    EXPECT_EQ(rgb(*frame, bar.x + bar.width * 0.1, middle), colourOf(*state->dad));
    EXPECT_EQ(rgb(*frame, bar.x + bar.width * 0.9, middle), colourOf(*state->boyfriend));
    EXPECT_NE(colourOf(*state->dad), colourOf(*state->boyfriend));
    // The frame around the bar: 4 pixels of the background image.
    EXPECT_NE(rgb(*frame, bar.x - 2, middle), colourOf(*state->dad));

    // Each icon covers its place with pixels other than the backdrop.
    for (const Ref<HealthIcon>& icon : {state->iconP1, state->iconP2}) {
        const int x0 = static_cast<int>(icon->x), y0 = static_cast<int>(icon->y);
        EXPECT_GT(pixelsUnlike(*frame, 0x000000u, x0, y0, x0 + 150, y0 + 150), 1000) << icon->getCharacter();
    }
}

}  // namespace
