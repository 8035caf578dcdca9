// The cutscene video object: the clip played full-height from a path below
// the working folder, its volume tied to the game's, focus loss and regain,
// and the one finish call after an end, a missing, broken or refused file,
// after which nothing of the video stays on screen or in memory.
// RENDER_TEST_PNG_DIR keeps the captured frame.
#include <cstdlib>

#include "MusicBeatState.h"
#include "VideoFixture.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/display/BitmapData.h"

namespace {

using FlxVideoTest = VideoFixture;

// The callback keeps a pointer to this object, so it must stay in place, neither moved nor
// destroyed, for as long as its video can still end.
struct Finished {
    int calls = 0;
    void attach(FlxVideo& video) {
        video.finishCallback = [this] { ++calls; };
    }
};

bool onDisplayList(const Ref<VlcBitmap>& bitmap) { return FlxG::game && FlxG::game->belowMouse()->contains(bitmap); }

TEST_F(FlxVideoTest, ALocationIsAnEncodedFileUriOfTheConfinedPath) {
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(FlxVideo::checkFile("assets/videos/intro.mp4"), "file://" + here + "/assets/videos/intro.mp4");
    // Only characters with a meaning in a URI are escaped here: a space becomes %20, # becomes %23
    // and % becomes %25, while the slashes stay. A bare # would cut the path off as a fragment.
    EXPECT_EQ(FlxVideo::checkFile("mods/My Mod/videos/a#1 100%.mp4"),
              "file://" + here + "/mods/My%20Mod/videos/a%231%20100%25.mp4");
    // Dot segments are resolved before the location is built: x/.. cancels out and the single dot
    // vanishes.
    EXPECT_EQ(FlxVideo::checkFile("mods/x/../videos/./v.mp4"), "file://" + here + "/mods/videos/v.mp4");
    // What the path check refuses has no location: never another folder,
    // never a network address.
    for (const char* refused : {"/etc/passwd", "C:\\videos\\v.mp4", "http://example.com/v.mp4",
                                "file:///etc/passwd", "../v.mp4", "assets/../../v.mp4", "docs/v.mp4", ""})
        EXPECT_EQ(FlxVideo::checkFile(refused), "") << refused;
    EXPECT_TRUE(trace.contains("Rejected path: /etc/passwd"));
}

TEST_F(FlxVideoTest, PlaysFullHeightAndFinishesOnceWithNothingLeftBehind) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    startEngine();
    Finished finished;
    Ref<FlxVideo> video = FlxVideo::create(CLIP);
    finished.attach(*video);
    WeakRef<FlxVideo> weakVideo = video;
    // This reference is taken while the video is alive and outlasts it, so the state of the bitmap
    // can still be checked after the end.
    Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
    video = nullptr;  // the video keeps itself alive until it is over
    ASSERT_TRUE(bitmap);
    ASSERT_FALSE(weakVideo.expired());
    EXPECT_TRUE(onDisplayList(bitmap));
    EXPECT_DOUBLE_EQ(bitmap->height(), 720);
    EXPECT_DOUBLE_EQ(bitmap->width(), 1280);
    EXPECT_EQ(bitmap->repeat, 0);
    EXPECT_FALSE(bitmap->inWindow);
    EXPECT_FALSE(bitmap->fullscreen);

    ASSERT_TRUE(runUntil([&] { return bitmap->initComplete; }));
    EXPECT_DOUBLE_EQ(bitmap->scaleX, 4);
    ASSERT_TRUE(runUntil([&] { return finished.calls > 0; }));
    // The extra steps give a second finish call the chance to show up in the count.
    driver->step(5);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_FALSE(onDisplayList(bitmap));
    EXPECT_FALSE(FlxVideo::vlcBitmap);
    EXPECT_TRUE(bitmap->isDisposed);
    // The test gave up its own reference above, so expiry proves that the video also let go of
    // itself.
    EXPECT_TRUE(weakVideo.expired());
    EXPECT_FALSE(trace.contains("An error has occured"));
}

TEST_F(FlxVideoTest, AMissingBrokenOrRefusedFileFinishesAtOnceWithTheErrorMessage) {
    // This file exists but holds no playable clip, which separates a decoding failure from the
    // missing file and the refused path in the list below.
    writeFile("assets/videos/broken.mp4", std::string(4096, '\x5A'));
    startEngine();
    for (const char* name : {"assets/videos/not-there.mp4", "assets/videos/broken.mp4", "../outside.mp4"}) {
        Finished finished;
        Ref<FlxVideo> video = FlxVideo::create(name);
        // The callback is attached only after create() has returned, so a failure reported from
        // inside create() would be lost and the wait below would time out.
        finished.attach(*video);
        Ref<VlcBitmap> bitmap = video->bitmap();
        ASSERT_TRUE(runUntil([&] { return finished.calls > 0; })) << name;
        driver->step(3);
        EXPECT_EQ(finished.calls, 1) << name;
        // Nothing of the video stays on screen.
        EXPECT_FALSE(onDisplayList(bitmap)) << name;
        EXPECT_FALSE(bitmap->bitmapData) << name;
        EXPECT_FALSE(FlxVideo::vlcBitmap) << name;
    }
    EXPECT_TRUE(trace.contains(
        "An error has occured while trying to load the video.\nPlease, check if the file you're loading exists."));
    EXPECT_TRUE(trace.contains("Rejected path: ../outside.mp4"));
}

TEST_F(FlxVideoTest, TheNewestVideoOwnsTheStaticUntilItEnds) {
    startEngine();
    Finished first, second;
    Ref<FlxVideo> a = FlxVideo::create("assets/videos/a.mp4");
    first.attach(*a);
    Ref<FlxVideo> b = FlxVideo::create("assets/videos/b.mp4");
    second.attach(*b);
    // With two videos alive the static names the later one. Once both are over it must be empty,
    // whichever of them ended first.
    EXPECT_EQ(FlxVideo::vlcBitmap, b->bitmap());
    ASSERT_TRUE(runUntil([&] { return first.calls > 0 && second.calls > 0; }));
    EXPECT_FALSE(FlxVideo::vlcBitmap);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(FlxVideoTest, AVideoEndsWithTheScreenItBelongsToWithoutItsFinishCall) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    startEngine();
    auto screen = makeRef<FlxBasic>();
    Finished finished;
    Ref<FlxVideo> video = FlxVideo::create(CLIP);
    finished.attach(*video);
    video->endWith(screen);
    Ref<VlcBitmap> bitmap = video->bitmap();
    ASSERT_TRUE(runUntil([&] { return bitmap->initComplete; }));
    driver->step(3);
    EXPECT_TRUE(onDisplayList(bitmap));
    // Destroying the screen is the only trigger here: the clip was still on the display list just
    // before, and one step later it has to be gone.
    screen->destroy();
    driver->step();
    EXPECT_FALSE(onDisplayList(bitmap));
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(FlxVideo::vlcBitmap);
    // A finish call that arrives late would be counted during these steps.
    driver->step(5);
    EXPECT_EQ(finished.calls, 0);
}

TEST_F(FlxVideoTest, TheVideoFollowsTheGameVolume) {
    startEngine();
    Ref<FlxVideo> video = FlxVideo::create("assets/videos/none.mp4");
    // Above a small threshold the video plays at 0.5 + master / 2: 0.5 gives 0.75 and 0.1 gives
    // 0.55. At 0.01 the formula would give 0.505, but the expected value is silence, as it is for
    // 0 and for a muted game.
    const struct {
        bool muted;
        double master;
        double expected;
    } cases[] = {{false, 1, 1}, {false, 0.5, 0.75}, {false, 0.1, 0.55}, {false, 0.01, 0}, {false, 0, 0},
                 {true, 1, 0},  {true, 0.5, 0}};
    for (const auto& c : cases) {
        FlxG::sound->muted = c.muted;
        FlxG::sound->setVolume(c.master);
        video->fixVolume();
        EXPECT_DOUBLE_EQ(video->bitmap()->volume, c.expected) << "muted " << c.muted << ", master " << c.master;
    }
    FlxG::sound->muted = false;
}

// Adds nothing of its own, so the pause and the resume seen in the test come from the base class.
class FocusScreen : public MusicBeatState {};

TEST_F(FlxVideoTest, EveryScreenPausesTheVideoWithTheFocusAndResumesIt) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    // This static outlives the test, so it is set back at the end.
    FlxTransitionableState::skipNextTransOut = true;
    driver = std::make_unique<TestDriver>([] { return Ref<FlxState>(makeRef<FocusScreen>()); });
    driver->step();
    // Without a video the hooks do nothing.
    driver->focus(false);
    driver->step();
    driver->focus(true);
    driver->step();

    Finished finished;
    Ref<FlxVideo> video = FlxVideo::create(CLIP);
    finished.attach(*video);
    Ref<VlcBitmap> bitmap = video->bitmap();
    ASSERT_TRUE(runUntil([&] { return bitmap->initComplete && bitmap->time > 100; }));
    driver->focus(false);
    driver->step();
    EXPECT_FALSE(bitmap->isPlaying);
    // The player runs on real time, not on the driver's steps. The first wait lets the pause take
    // hold; the second shows that the position stands still.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int pausedAt = bitmap->getTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(bitmap->getTime(), pausedAt);
    // Back in focus the clip goes on from where it stood, and frames flow
    // again, even when the library reports the pause after the resume.
    driver->focus(true);
    driver->step();
    // The flag alone could be set while the clip stands still, so the position must also move on
    // by more than 100.
    EXPECT_TRUE(runUntil([&] { return bitmap->isPlaying && bitmap->getTime() > pausedAt + 100; }, 5));
    ASSERT_TRUE(runUntil([&] { return finished.calls > 0; }));
    EXPECT_EQ(finished.calls, 1);
    FlxTransitionableState::skipNextTransOut = false;
}

TEST_F(FlxVideoTest, DrawsTheClipOverTheWholeWindow) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    startEngine(config);
    Ref<FlxVideo> video = FlxVideo::create(CLIP);
    Ref<VlcBitmap> bitmap = video->bitmap();
    ASSERT_TRUE(runUntil([&] { return bitmap->initComplete && bitmap->time > 500; }));
    Ref<BitmapData> image = FlxG::game->captureWindow();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) image->savePNG(std::string(dir) + "/FlxVideoRender.png");
    ASSERT_EQ(image->width(), 1280);
    // The clip's top and bottom colours reach the window's edges, scaled ×4.
    for (int x : {8, 640, 1270}) {
        // Rows 8 and 712 lie 8 pixels from the edges of a 720-high picture, which is two rows of
        // the clip at ×4. A clip drawn smaller would leave these samples outside it.
        std::uint32_t top = image->getPixel32(x, 8);
        std::uint32_t bottom = image->getPixel32(x, 712);
        EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << "blue over red at the top, x " << x;
        // The sum of the three channels stays below 96 of a possible 765, so the bottom is close
        // to black.
        EXPECT_LT((bottom & 0xFF) + ((bottom >> 8) & 0xFF) + ((bottom >> 16) & 0xFF), 0x60u) << x;
    }
    // Letters cover only part of the row, so the brightest pixel is taken; an average would be
    // pulled down by the gaps between them.
    std::uint32_t title = 0;
    for (int x = 300; x < 980; ++x) {
        std::uint32_t p = image->getPixel32(x, 384);
        title = std::max(title, ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    }
    EXPECT_GT(title, 400u) << "the title's letters";
    // The clip may still be running here, so it is ended by hand instead of being waited for.
    bitmap->dispose();
}

}  // namespace
