// The content pack's songs on their own stages, seen through the song
// camera at the stage's default zoom while it follows each character (and
// the girlfriend, where the camera starts): the scenery covers the whole
// view (no clear colour shows through), and where the stage has a sky, the
// ground and the buildings cover the view without it below the sky's line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Character.h"
#include "FrameChecks.h"
#include "Highscore.h"
#include "PlayState.h"
#include "PlayStateFolder.h"
#include "Song.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxPoint.h"
#include "openfl/display/BitmapData.h"

namespace {

struct StageView {
    const char* song;
    // Backdrop pictures hidden for a second look (a sky that may show only
    // above the scenery), and the share of the view, from the top, left out
    // of it; with skyOnlyAbove, the sky may show anywhere above the scenery
    // but never below it in the same column.
    std::vector<std::string> hidden;
    double skyShare;
    bool skyOnlyAbove = false;
};

class StageViewRenderTest : public PlayStateFolderTest, public ::testing::WithParamInterface<StageView> {
protected:
    StageViewRenderTest() : PlayStateFolderTest("stage-view") {}

    // Shows or hides the backdrop pieces the case names (matched by picture key).
    static void showBackdrops(PlayState& state, const std::vector<std::string>& names, bool shown) {
        for (const auto& member : state.members) {
            auto sprite = refCast<FlxSprite>(member);
            if (!sprite || !sprite->graphic) continue;
            for (const auto& name : names)
                if (sprite->graphic->key.find(name) != std::string::npos) sprite->visible = shown;
        }
    }

    static void showSingers(PlayState& state, bool shown) {
        for (const auto& group : {Ref<FlxBasic>(state.boyfriendGroup), Ref<FlxBasic>(state.dadGroup), Ref<FlxBasic>(state.gfGroup)})
            if (group) group->visible = shown;
    }

    // Pixels of the clear colour in the checked part of the frame (every
    // fourth column, every second row); with belowOnly, only those that have
    // something drawn above them in their column.
    static int clearPixels(const BitmapData& frame, double skyShare, bool belowOnly = false) {
        int count = 0;
        for (int x = 0; x < frame.width(); x += 4) {
            bool drawnAbove = false;
            for (int y = 0; y < frame.height(); y += 2) {
                const bool clear = frame.getPixel(x, y) == 0;
                if (clear && y >= frame.height() * skyShare && (!belowOnly || drawnAbove)) ++count;
                drawnAbove = drawnAbove || !clear;
            }
        }
        return count;
    }
};

TEST_P(StageViewRenderTest, TheSceneryCoversTheViewWhicheverCharacterTheCameraFollows) {
    const StageView& view = GetParam();
    PlayState::SONG = Song::loadFromJson(Highscore::formatSong(view.song, 1), view.song);
    ASSERT_FALSE(PlayState::SONG.isNull()) << view.song;
    PlayState::isStoryMode = false;
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto state = makeRef<PlayState>();
    startPlayState(state, config);
    driver->step(2);
    ASSERT_TRUE(state->camFollow && state->camFollowPos && state->camHUD);
    // Only the game's own camera: the HUD and the overlays draw black text.
    state->camHUD->visible = false;
    if (state->camOther) state->camOther->visible = false;

    for (const char* who : {"dad", "boyfriend", "gf"}) {
        if (std::string(who) == "gf") {
            if (!state->gf) continue;
            Ref<FlxPoint> mid = state->gf->getMidpoint();
            state->camFollow->set(mid->x + state->gf->cameraPosition[0], mid->y + state->gf->cameraPosition[1]);
        } else {
            state->moveCamera(std::string(who) == "dad");
        }
        state->snapCamFollowToPos(state->camFollow->x, state->camFollow->y);
        FlxG::camera->zoom = state->defaultCamZoom;
        FlxG::camera->focusOn(state->camFollow->x, state->camFollow->y);
        driver->step();
        FlxG::camera->zoom = state->defaultCamZoom;
        FlxG::camera->focusOn(state->camFollow->x, state->camFollow->y);
        driver->step();
        const std::string name = std::string("view-") + view.song + "-" + who;
        Ref<BitmapData> frame = frame_checks::capture("STAGE_FRAME_PNG_DIR", name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(clearPixels(*frame, 0), 0) << name;
        if (view.hidden.empty()) continue;
        // The second look is at the scenery alone: characters stand in front of it.
        showBackdrops(*state, view.hidden, false);
        showSingers(*state, false);
        driver->step();
        Ref<BitmapData> lower = frame_checks::capture("STAGE_FRAME_PNG_DIR", name + "-without-sky");
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(clearPixels(*lower, view.skyShare, view.skyOnlyAbove), 0) << name << " below the sky";
        showBackdrops(*state, view.hidden, true);
        showSingers(*state, true);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PackSongs, StageViewRenderTest,
    ::testing::Values(StageView{"Inferno", {}, 0}, StageView{"Overpass", {"philly/sky"}, 0, true},
                      StageView{"Senpai", {"weeb/weebSky"}, 0.7}, StageView{"Roses", {"weeb/weebSky"}, 0.7},
                      StageView{"Thorns", {}, 0}),
    [](const ::testing::TestParamInfo<StageView>& info) { return std::string(info.param.song); });

}  // namespace
