// The play screen drawn by the real renderer after creation: the health bar
// in the two characters' colours at the bottom, both icons on it, the score
// line below it. Set PLAY_RENDER_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameChecks.h"
#include "Boyfriend.h"
#include "Character.h"
#include "HealthIcon.h"
#include "Note.h"
#include "StrumNote.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"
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
        return frame_checks::capture("PLAY_RENDER_PNG_DIR", name);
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

    // The icons meet at the bar's middle (health 1), the player's on the right.
    const double middleX = bar.x + bar.width / 2;
    EXPECT_GT(state->iconP1->x, middleX - 60);
    EXPECT_LT(state->iconP2->x + 150, middleX + 60);
    for (const Ref<HealthIcon>& icon : {state->iconP1, state->iconP2}) {
        const int x0 = static_cast<int>(icon->x), y0 = static_cast<int>(icon->y);
        EXPECT_GT(pixelsUnlike(*frame, 0x000000u, x0 + 20, y0 + 20, x0 + 130, y0 + 130), 2000) << icon->getCharacter();
    }
    // The score line: white glyphs in a band below the bar, around the middle.
    const int textY = static_cast<int>(state->scoreTxt->y);
    int white = 0;
    for (int y = textY; y < textY + 24; ++y)
        for (int x = 400; x < 880; ++x)
            if ((frame->getPixel32(x, y) & 0xE0E0E0u) == 0xE0E0E0u) ++white;
    EXPECT_GT(white, 150);
    EXPECT_EQ(state->scoreTxt->text(), "Score: 0 | Misses: 0 | Rating: ?");
}

// A note one second before its time stands 450 pixels from its receptor:
// below it with up scroll, above it with down scroll.
TEST_F(PlayStateRenderTest, NotesAtTheirDistanceFromTheReceptors) {
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down scroll" : "up scroll");
        ClientPrefs::downScroll = down;
        driver.reset();
        log.clear();
        state = makeRef<RecordingPlayState>(log);
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        start(config);
        driver->step(60);
        state->startTimer->cancel();
        state->startingSong = false;
        if (FlxG::sound) FlxG::sound->music = nullptr;
        for (const auto& strum : state->strumLineNotes->members) strum->setAlpha(1);
        Conductor::songPosition = 5000 - 1000.0 / 60;
        auto note = makeRef<Note>(6000, 2);
        note->mustPress = true;
        state->notes->add(note);
        Ref<BitmapData> frame = capture(down ? "note-down-scroll" : "note-up-scroll");
        ASSERT_NE(frame, nullptr);
        auto strum = state->playerStrums->members[2];
        EXPECT_NEAR(note->y, strum->y + (down ? -450 : 450), 1e-6);
        // The up note's bright green where the note should be, none halfway to the receptor.
        auto noteLike = [&](double y) {
            int green = 0;
            for (int py = static_cast<int>(y) + 10; py < static_cast<int>(y) + 100; ++py)
                for (int px = static_cast<int>(strum->x) + 10; px < static_cast<int>(strum->x) + 100; ++px) {
                    const unsigned int p = frame->getPixel32(px, py);
                    if (((p >> 8) & 0xFF) > 180 && ((p >> 16) & 0xFF) < 90 && (p & 0xFF) < 90) ++green;
                }
            return green;
        };
        EXPECT_GT(noteLike(note->y), 800);
        EXPECT_EQ(noteLike((note->y + strum->y) / 2), 0);
    }
}

}  // namespace
