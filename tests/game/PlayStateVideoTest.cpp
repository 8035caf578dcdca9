// Video cutscenes started on a running play state: the clip found in the mod
// folders or the base assets and shown over a black backdrop on the HUD
// camera, then the song going on with the countdown, or with its end when it
// had ended; a clip found nowhere goes on at once.
#include <cstdlib>
#include <filesystem>

#include "FlxVideo.h"
#include "PlaySceneFixture.h"
#include "RunFramesUntil.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"
#include "TambleLua.h"
#include "vlc/VlcBitmap.h"

namespace {

constexpr const char* PACK_CLIP = "assets/videos/moor-intro.mp4";

class PlayStateVideoTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        FlxVideo::vlcBitmap = nullptr;
        // A song script holds the countdown back once, as cutscene scripts do.
        write("mods/scripts/cutscene.lua", "-- recorded");
        state->onHost = [this](RecordingHost& host) {
            host.answer = [this](RecordingHost&, const std::string& event, const std::vector<Value>&) {
                if (event == "onStartCountdown" && !released_) return Value(TambleLua::Function_Stop);
                return Value(TambleLua::Function_Continue);
            };
        };
    }
    void TearDown() override {
        FlxVideo::vlcBitmap = nullptr;
        PlaySceneFixture::TearDown();
    }

    bool havePackClip() const { return std::filesystem::exists(PACK_CLIP); }

    // Runs frames until done() holds, within a real-time limit.
    bool runUntil(const std::function<bool()>& done, double seconds = 20) {
        return runFramesUntil(*driver, done, seconds);
    }

    // The black backdrop among the state's members, when there is one.
    Ref<FlxSprite> backdrop() const {
        for (const auto& member : state->members) {
            auto sprite = refCast<FlxSprite>(member);
            if (sprite && sprite->x == -FlxG::width && sprite->y == -FlxG::height &&
                sprite->width == FlxG::width * 3.0)
                return sprite;
        }
        return nullptr;
    }

    // From now on the scripts let the countdown start.
    void release() { released_ = true; }

private:
    bool released_ = false;
};

TEST_F(PlayStateVideoTest, AClipBeforeTheSongShowsOverTheBackdropThenCountsIn) {
    if (!havePackClip()) GTEST_SKIP() << "the content pack has no clip";
    start();
    ASSERT_EQ(logged("onStartCountdown").size(), 1u);
    ASSERT_FALSE(state->startedCountdown);

    state->startVideo("moor-intro");
    release();
    EXPECT_TRUE(state->inCutscene);
    Ref<FlxSprite> cover = backdrop();
    ASSERT_TRUE(cover);
    EXPECT_DOUBLE_EQ(cover->height, FlxG::height * 3.0);
    EXPECT_EQ(cover->scrollFactor->x, 0);
    ASSERT_EQ(cover->getCameras().size(), 1u);
    EXPECT_EQ(cover->getCameras()[0], state->camHUD);
    Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(FlxG::game->belowMouse()->contains(bitmap));
    EXPECT_EQ(bitmap->libvlc->location(), FlxVideo::checkFile(PACK_CLIP));

    // Playing: the song waits.
    ASSERT_TRUE(runUntil([&] { return bitmap->initComplete; }));
    EXPECT_FALSE(state->startedCountdown);
    EXPECT_EQ(logged("onStartCountdown").size(), 1u);

    ASSERT_TRUE(runUntil([&] { return state->startedCountdown; }));
    EXPECT_EQ(logged("onStartCountdown").size(), 2u);
    EXPECT_TRUE(logged("onEndSong").empty());
    EXPECT_FALSE(backdrop());
    EXPECT_TRUE(cover->destroyed());
    EXPECT_FALSE(state->inCutscene);
    EXPECT_FALSE(FlxG::game->belowMouse()->contains(bitmap));
    EXPECT_FALSE(FlxVideo::vlcBitmap);
}

TEST_F(PlayStateVideoTest, TheBackdropHidesTheStageAndTheClipCoversTheWindow) {
    if (!havePackClip()) GTEST_SKIP() << "the content pack has no clip";
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    start(config);
    driver->step(60);  // the fade-in is over: the stage shows
    Ref<BitmapData> before = FlxG::game->captureFrame();
    ASSERT_TRUE(before);
    state->startVideo("moor-intro");
    Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
    ASSERT_TRUE(runUntil([&] { return bitmap->initComplete && bitmap->time > 500; }));
    Ref<BitmapData> view = FlxG::game->captureFrame();
    Ref<BitmapData> window = FlxG::game->captureWindow();
    ASSERT_TRUE(view && window);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) {
        before->savePNG(std::string(dir) + "/PlayStateVideoBefore.png");
        window->savePNG(std::string(dir) + "/PlayStateVideoWindow.png");
    }
    // Under the clip the game view is black: the HUD's backdrop covers the stage.
    int lit = 0, litBefore = 0;
    for (int y = 0; y < view->height(); y += 16)
        for (int x = 0; x < view->width(); x += 16) {
            if ((view->getPixel32(x, y) & 0x00FFFFFF) != 0) ++lit;
            if ((before->getPixel32(x, y) & 0x00FFFFFF) != 0) ++litBefore;
        }
    EXPECT_GT(litBefore, 100);
    EXPECT_EQ(lit, 0);
    // Over it the clip fills the window: its gradient at the top, blue over red.
    std::uint32_t top = window->getPixel32(640, 8);
    EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF);
}

TEST_F(PlayStateVideoTest, AClipAfterTheSongsEndGoesOnToTheEndNotTheCountdown) {
    start();
    state->endingSong = true;
    release();
    // Any file the library cannot play ends the same way as one it played.
    write("mods/videos/outro.mp4", "not a video");
    state->startVideo("outro");
    ASSERT_TRUE(backdrop());
    ASSERT_TRUE(runUntil([&] { return !backdrop(); }));
    // The song's end runs (after an achievement's pop-up, when the song
    // earned one): "onEndSong" once, then free play leaves for the song list.
    ASSERT_TRUE(runUntil([&] { return !logged("onEndSong").empty(); }));
    EXPECT_TRUE(state->transitioning);
    driver->step(5);
    EXPECT_EQ(logged("onEndSong").size(), 1u);
    EXPECT_EQ(logged("onStartCountdown").size(), 1u);
    EXPECT_FALSE(state->startedCountdown);
}

TEST_F(PlayStateVideoTest, TheModFoldersComeFirstThenTheBaseAssets) {
    if (!havePackClip()) GTEST_SKIP() << "the content pack has no clip";
    start();
    // Only in the base assets: found by the second lookup.
    state->startVideo("moor-intro");
    ASSERT_TRUE(FlxVideo::vlcBitmap);
    EXPECT_EQ(FlxVideo::vlcBitmap->libvlc->location(), FlxVideo::checkFile(PACK_CLIP));
    // In the mod folders as well: the mod's copy.
    std::filesystem::create_directories("mods/videos");
    std::filesystem::copy_file(PACK_CLIP, "mods/videos/moor-intro.mp4");
    state->startVideo("moor-intro");
    EXPECT_EQ(FlxVideo::vlcBitmap->libvlc->location(), FlxVideo::checkFile("mods/videos/moor-intro.mp4"));
}

TEST_F(PlayStateVideoTest, AClipFoundNowhereGoesOnAtOnce) {
    start();
    release();
    for (const char* name : {"not-there", "../../etc/passwd", ""}) {
        const std::size_t before = logged("onStartCountdown").size();
        state->startVideo(name);
        EXPECT_FALSE(backdrop()) << name;
        EXPECT_FALSE(FlxVideo::vlcBitmap) << name;
        EXPECT_EQ(logged("onStartCountdown").size(), before + 1) << name;
    }
    EXPECT_TRUE(state->startedCountdown);
}

TEST_F(PlayStateVideoTest, AClipOutlivingItsStateEndsWithIt) {
    if (!havePackClip()) GTEST_SKIP() << "the content pack has no clip";
    start();
    state->startVideo("moor-intro");
    Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
    ASSERT_TRUE(bitmap);
    state->destroy();
    driver->step(2);
    EXPECT_FALSE(FlxG::game->belowMouse()->contains(bitmap));
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(FlxVideo::vlcBitmap);
}

}  // namespace
