// The pause overlay drawn by the real renderer over a running song: the song
// and its HUD dimmed under the black backdrop, the white menu items on the
// left with the selected one brightest, the song, difficulty and death lines
// at the top right. Set PLAY_RENDER_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include "Alphabet.h"
#include "FrameChecks.h"
#include "OggWriter.h"
#include "PlaySceneFixture.h"
#include "PlayerSettings.h"
#include "flixel/input/FlxKey.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"

namespace {

class PauseSubStateRenderTest : public PlaySceneFixture {
protected:
    Ref<BitmapData> capture(const std::string& name) {
        driver->step();
        return frame_checks::capture("PLAY_RENDER_PNG_DIR", name);
    }
    // Mean brightness (0..1) of the box from (x0, y0) to (x1, y1).
    static double brightness(const BitmapData& image, int x0, int y0, int x1, int y1) {
        return frame_checks::brightness(image, x0, y0, x1 - x0, y1 - y0);
    }
    // Pixels of a box that are near white.
    static int whitePixels(const BitmapData& image, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((image.getPixel32(x, y) & 0xE0E0E0u) == 0xE0E0E0u) ++count;
        return count;
    }
};

TEST_F(PauseSubStateRenderTest, MenuAndLinesOnTheTopCameraAboveTheDimmedSong) {
    std::filesystem::create_directories(folder() / "mods/songs/fixture-song");
    ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song/Inst.ogg").string(), 1, 22050, 8 * 22050));
    CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
    PlayState::storyDifficulty = 2;
    PlayerSettings::init();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    start(config);
    for (int i = 0; i < 600 && state->startingSong; ++i) driver->step();
    driver->step(30);
    Ref<BitmapData> playing = capture("playing");
    ASSERT_NE(playing, nullptr);

    driver->keyDown(FlxKey::ESCAPE);
    driver->step();
    driver->keyUp(FlxKey::ESCAPE);
    driver->step(90);  // the backdrop and the three lines have eased in
    auto overlay = refCast<PauseSubState>(state->subState);
    ASSERT_NE(overlay, nullptr);
    Ref<BitmapData> paused = capture("paused");
    ASSERT_NE(paused, nullptr);

    // The stage and the HUD's health bar under a 0.6 black: 40 % of their light.
    const auto& bar = *state->healthBar;
    const int barY = static_cast<int>(bar.y + bar.height / 2);
    struct Box {
        const char* name;
        int x0, y0, x1, y1;
    };
    for (const Box& box : {Box{"stage", 500, 400, 1200, 560},
                           Box{"health bar", static_cast<int>(bar.x) + 20, barY - 3, static_cast<int>(bar.x + bar.width) - 20, barY + 3}}) {
        const double before = brightness(*playing, box.x0, box.y0, box.x1, box.y1);
        const double after = brightness(*paused, box.x0, box.y0, box.x1, box.y1);
        ASSERT_GT(before, 0.08) << box.name;
        EXPECT_NEAR(after / before, 0.4, 0.06) << box.name;
    }

    // The selected item at the list's row (0.48 of the height), in full white;
    // the next row dimmed to 0.6.
    auto resume = overlay->grpMenuShit->members[0];
    auto restart = overlay->grpMenuShit->members[1];
    ASSERT_EQ(resume->text, "Resume");
    EXPECT_NEAR(resume->y, FlxG::height * 0.48, 2);
    EXPECT_NEAR(resume->x, 90, 2);
    // A row's box: its glyphs' 70 pixels of height over the width of "RESUME".
    auto rowBox = [](const Alphabet& item) {
        const int x = static_cast<int>(item.x), y = static_cast<int>(item.y);
        return Box{item.text.c_str(), x, y, x + 340, y + 70};
    };
    const Box lit = rowBox(*resume), dim = rowBox(*restart);
    EXPECT_GT(whitePixels(*paused, lit.x0, lit.y0, lit.x1, lit.y1), 1500);
    EXPECT_LT(whitePixels(*paused, dim.x0, dim.y0, dim.x1, dim.y1), 50);
    EXPECT_GT(brightness(*paused, dim.x0, dim.y0, dim.x1, dim.y1), brightness(*playing, dim.x0, dim.y0, dim.x1, dim.y1) * 0.4 + 0.05)
        << "the dimmed item still shows above the darkened stage";

    // The three lines, right-aligned 20 pixels from the edge.
    for (const auto& member : overlay->members) {
        auto line = refCast<FlxText>(member);
        if (!line || !line->visible) continue;
        SCOPED_TRACE(line->text());
        EXPECT_NEAR(line->x + line->width, FlxG::width - 20, 1);
        const int x0 = static_cast<int>(line->x), y0 = static_cast<int>(line->y);
        EXPECT_GT(whitePixels(*paused, x0, y0, x0 + static_cast<int>(line->width), y0 + static_cast<int>(line->height)), 100);
    }
    EXPECT_EQ(whitePixels(*paused, 600, 20, 900, 110), 0) << "nothing white left of the lines";
}

}  // namespace
