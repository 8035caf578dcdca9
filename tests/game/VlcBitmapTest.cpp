// The video bitmap over the real video library: the content pack's clip
// decoded into the bitmap's pixels, its events turned into callbacks once per
// frame, pause and resume, a missing file, the volume rules, dispose and the
// 16:9 size at the stage's height.
#include <cmath>
#include <limits>

#include "VideoFixture.h"
#include "openfl/Stage.h"
#include "openfl/display/BitmapData.h"

namespace {

// One counter for each callback of the bitmap, so a test can tell "once" from "at least once" and
// from "never".
struct Counts {
    int ready = 0, play = 0, complete = 0, error = 0, pause = 0, resume = 0, stop = 0, progress = 0;
};

// Replaces all eight callbacks. They keep a reference to counts, which therefore has to live for
// as long as frames run with them set.
void countInto(VlcBitmap& bitmap, Counts& counts) {
    bitmap.onVideoReady = [&counts] { ++counts.ready; };
    bitmap.onPlay = [&counts] { ++counts.play; };
    bitmap.onComplete = [&counts] { ++counts.complete; };
    bitmap.onError = [&counts] { ++counts.error; };
    bitmap.onPause = [&counts] { ++counts.pause; };
    bitmap.onResume = [&counts] { ++counts.resume; };
    bitmap.onStop = [&counts] { ++counts.stop; };
    bitmap.onProgress = [&counts] { ++counts.progress; };
}

struct Mean {
    double r = 0, g = 0, b = 0;
    int minAlpha = 255;
};

// Pixels are ARGB: 0xFF1A0D2E adds 26 to r, 13 to g and 46 to b. The area must not be empty, since
// the sums are divided by its pixel count.
Mean meanOf(const BitmapData& image, int x0, int y0, int w, int h) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            std::uint32_t p = image.getPixel32(x, y);
            m.r += (p >> 16) & 0xFF;
            m.g += (p >> 8) & 0xFF;
            m.b += p & 0xFF;
            // The lowest alpha is kept, not the mean, so that a single translucent pixel shows.
            m.minAlpha = std::min<int>(m.minAlpha, static_cast<int>(p >> 24));
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// The brightest pixel of an area, as r + g + b.
int brightestIn(const BitmapData& image, int x0, int y0, int w, int h) {
    // White gives the highest possible sum, 765. An area without pixels gives 0.
    int best = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            std::uint32_t p = image.getPixel32(x, y);
            best = std::max<int>(best, static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)));
        }
    return best;
}

using VlcBitmapTest = VideoFixture;

// Follows one playback from the call of play to the end: set-up, a look at a decoded frame, then
// the end event.
TEST_F(VlcBitmapTest, PlaysTheClipIntoItsPixelsAndCompletesOnce) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip (built without an encoder)";
    startEngine();
    auto bitmap = bitmapOnStage();
    Counts counts;
    countInto(*bitmap, counts);
    // Set while the size of the video is still unknown, so the bitmap has to remember it and work
    // out the scale once playback starts.
    bitmap->setHeight(720);
    bitmap->setWidth(1280);
    bitmap->play(FlxVideo::checkFile(CLIP));
    // onPlay is called within play itself, before any frame has run, unlike the ready event that
    // is waited for below.
    EXPECT_EQ(counts.play, 1);
    EXPECT_EQ(bitmap->libvlc->location(), FlxVideo::checkFile(CLIP));

    ASSERT_TRUE(runUntil([&] { return counts.ready > 0; })) << "no playing event";
    EXPECT_TRUE(bitmap->initComplete);
    EXPECT_TRUE(bitmap->isPlaying);
    EXPECT_EQ(bitmap->videoWidth, CLIP_WIDTH);
    EXPECT_EQ(bitmap->videoHeight, CLIP_HEIGHT);
    // Four bytes for each pixel: 320 * 180 * 4 = 230400.
    EXPECT_EQ(bitmap->frameSize, CLIP_WIDTH * CLIP_HEIGHT * 4);
    ASSERT_TRUE(bitmap->bitmapData);
    EXPECT_EQ(bitmap->bitmapData->width(), CLIP_WIDTH);
    EXPECT_EQ(bitmap->bitmapData->height(), CLIP_HEIGHT);
    // The size asked for before the start is the size shown.
    EXPECT_DOUBLE_EQ(bitmap->width(), 1280);
    // 1280 / 320 and 720 / 180 both give 4, so the picture is not distorted.
    EXPECT_DOUBLE_EQ(bitmap->scaleX, 4);
    EXPECT_DOUBLE_EQ(bitmap->scaleY, 4);

    // A decoded frame: the clip's gradient, its title and opaque pixels.
    ASSERT_TRUE(runUntil([&] { return bitmap->time > 400 || counts.complete > 0; }));
    ASSERT_EQ(counts.complete, 0) << "ended before a frame was looked at";
    const BitmapData& frame = *bitmap->bitmapData;
    Mean top = meanOf(frame, 0, 0, CLIP_WIDTH, 16);
    // Between 1A0D2E (first frame) and 43307A (last frame), blue over red over green.
    const double tolerance = 14;
    EXPECT_GT(top.r, 0x1A - tolerance);
    EXPECT_LT(top.r, 0x43 + tolerance);
    EXPECT_GT(top.g, 0x0D - tolerance);
    EXPECT_LT(top.g, 0x30 + tolerance);
    EXPECT_GT(top.b, 0x2E - tolerance);
    EXPECT_LT(top.b, 0x7A + tolerance);
    // The bounds of the three channels overlap, so their order is checked separately. Swapped red
    // and blue would fail here.
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(top.r, top.g);
    Mean bottom = meanOf(frame, 0, CLIP_HEIGHT - 4, CLIP_WIDTH, 4);
    EXPECT_NEAR(bottom.r, 0x0C, tolerance);
    EXPECT_NEAR(bottom.g, 0x08, tolerance);
    EXPECT_NEAR(bottom.b, 0x18, tolerance);
    EXPECT_EQ(top.minAlpha, 255);
    EXPECT_EQ(bottom.minAlpha, 255);
    // The title's light letters stand out of the dark backdrop.
    EXPECT_GT(brightestIn(frame, 60, 85, 200, 20), 400);
    EXPECT_GT(bitmap->getTime(), 0);
    EXPECT_NEAR(bitmap->getFPS(), 24, 0.5);

    ASSERT_TRUE(runUntil([&] { return counts.complete > 0; })) << "no end event";
    EXPECT_FALSE(bitmap->isPlaying);
    // In milliseconds, for a clip of 48 frames at 24 fps.
    EXPECT_NEAR(bitmap->duration, 2000, 100);
    // A few frames more: the end is reported once, and nothing fails.
    driver->step(10);
    EXPECT_EQ(counts.complete, 1);
    EXPECT_EQ(counts.ready, 1);
    EXPECT_EQ(counts.error, 0);
    EXPECT_GT(counts.progress, 0);
    bitmap->dispose();
}

TEST_F(VlcBitmapTest, PausesAndResumesWithoutSettingUpTwice) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    startEngine();
    auto bitmap = bitmapOnStage();
    Counts counts;
    countInto(*bitmap, counts);
    // Before playback has started, pause and resume do nothing.
    bitmap->pause();
    bitmap->resume();
    EXPECT_EQ(counts.pause + counts.resume, 0);

    bitmap->play(FlxVideo::checkFile(CLIP));
    // Waits for some playing time as well as for the ready event, so the pause meets a video that
    // is really running.
    ASSERT_TRUE(runUntil([&] { return counts.ready > 0 && bitmap->time > 100; }));
    bitmap->pause();
    EXPECT_FALSE(bitmap->isPlaying);
    // The number of pause reports is left open, while the resume below must be reported exactly
    // once.
    EXPECT_GE(counts.pause, 1);
    // Paused: the player's time stands still.
    driver->step(3);
    // The player runs on real time, not on stepped frames, so the test has to sleep. The first
    // wait lets the pause take hold, and the second is the one that is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int pausedAt = bitmap->getTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(bitmap->getTime(), pausedAt);
    EXPECT_EQ(counts.complete, 0);

    bitmap->resume();
    EXPECT_TRUE(bitmap->isPlaying);
    EXPECT_EQ(counts.resume, 1);
    // Resuming brings a second "playing" event: the bitmap is set up once.
    ASSERT_TRUE(runUntil([&] { return counts.complete > 0; }));
    EXPECT_EQ(counts.ready, 1);
    EXPECT_EQ(counts.error, 0);
    bitmap->dispose();
}

TEST_F(VlcBitmapTest, AMissingFileEndsWithTheErrorTraceAndNoStart) {
    startEngine();
    auto bitmap = bitmapOnStage();
    Counts counts;
    countInto(*bitmap, counts);
    bitmap->play(FlxVideo::checkFile("assets/videos/not-there.mp4"));
    // The failure is reported from a frame after play, not by play itself.
    ASSERT_TRUE(runUntil([&] { return counts.error > 0; }));
    // Further frames show that the error is reported once and is not followed by a start.
    driver->step(5);
    EXPECT_TRUE(trace.contains("VLC ERROR - File not found?"));
    EXPECT_EQ(counts.error, 1);
    EXPECT_EQ(counts.ready, 0);
    EXPECT_EQ(counts.complete, 0);
    EXPECT_FALSE(bitmap->initComplete);
    EXPECT_FALSE(bitmap->bitmapData);
    // Nothing started, so there is nothing to ask the player.
    EXPECT_EQ(bitmap->getTime(), 0);
    EXPECT_EQ(bitmap->getVolume(), 0);
    bitmap->dispose();
}

TEST_F(VlcBitmapTest, PlayingWithNothingOpenedFailsLikeAMissingFile) {
    startEngine();
    auto bitmap = bitmapOnStage();
    Counts counts;
    countInto(*bitmap, counts);
    // Without a location there is no file to open, yet the call must end in the same error and
    // trace.
    bitmap->play();
    driver->step();
    EXPECT_EQ(counts.error, 1);
    EXPECT_TRUE(trace.contains("VLC ERROR - File not found?"));
}

TEST_F(VlcBitmapTest, VolumeWaitsForTheStartAndIsCappedAt100) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    startEngine();
    auto bitmap = bitmapOnStage();
    bitmap->set_volume(0.4);
    // The stored value is given back at once, although the player has not received it yet.
    EXPECT_DOUBLE_EQ(bitmap->get_volume(), 0.4);
    bitmap->play(FlxVideo::checkFile(CLIP));
    // Silent until playback starts, whatever was stored.
    EXPECT_EQ(bitmap->libvlc->requestedVolume(), 0);
    // -1 lies outside the range of 0 to 100, so it marks that the callback has not run.
    int volumeAtStart = -1;
    // Read inside the callback, which shows that the stored 0.4 has reached the player as 40
    // before onVideoReady is called.
    bitmap->onVideoReady = [&] { volumeAtStart = bitmap->libvlc->requestedVolume(); };
    ASSERT_TRUE(runUntil([&] { return volumeAtStart != -1; }));
    EXPECT_EQ(volumeAtStart, 40);
    // 1.5 would be 150 for the player, so it is cut to 100.
    bitmap->set_volume(1.5);
    EXPECT_EQ(bitmap->libvlc->requestedVolume(), 100);
    bitmap->set_volume(0.25);
    EXPECT_EQ(bitmap->libvlc->requestedVolume(), 25);
    bitmap->dispose();
}

// The input is already on the scale of 0 to 100. Fractions are cut off, not rounded, so 75.9 gives
// 75. NaN and the infinities need an answer of their own, because C++ leaves their conversion to
// int undefined.
TEST(NativeVlcPlayerVolume, WholeNumbersFrom0To100) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int out;
    } cases[] = {{0, 0}, {1, 1}, {75.9, 75}, {100, 100}, {150, 100}, {-20, 0}, {nan, 0}, {inf, 100}, {-inf, 0}};
    for (const auto& c : cases) EXPECT_EQ(NativeVlcPlayer::playerVolume(c.in), c.out) << c.in;
}

TEST_F(VlcBitmapTest, AfterDisposeNothingTheLibraryReportsReachesACallback) {
    if (!placeClip()) GTEST_SKIP() << "the content pack has no clip";
    startEngine();
    auto bitmap = bitmapOnStage();
    Counts counts;
    countInto(*bitmap, counts);
    bitmap->play(FlxVideo::checkFile(CLIP));
    ASSERT_TRUE(runUntil([&] { return counts.ready > 0; }));
    bitmap->dispose();
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(bitmap->isPlaying);
    EXPECT_FALSE(bitmap->libvlc->hasPlayer());
    EXPECT_FALSE(bitmap->bitmapData);
    // Dispose drops the callbacks too, so what they captured is no longer referenced from here.
    EXPECT_FALSE(bitmap->onComplete);

    // Callbacks set again and events recorded late still reach nothing.
    Counts late;
    countInto(*bitmap, late);
    // Records events on the player object directly, as if the library had reported them after the
    // bitmap was disposed.
    for (auto slot : {NativeVlcPlayer::PLAYING, NativeVlcPlayer::ENDED, NativeVlcPlayer::ERROR,
                      NativeVlcPlayer::PAUSED, NativeVlcPlayer::STOPPED})
        bitmap->libvlc->raise(slot);
    driver->step(5);
    // Called by hand, so the result does not depend on whether the frame loop still reaches a
    // disposed bitmap.
    bitmap->checkFlags();
    bitmap->pause();
    bitmap->resume();
    EXPECT_EQ(late.ready + late.complete + late.error + late.pause + late.resume + late.stop + late.progress, 0);
    // Disposing twice is harmless.
    bitmap->dispose();
}

// Only the height of the stage counts: 1000 x 600 gives a width of 1066.67, wider than the window,
// and 2560 x 1080 gives 1920, narrower than it.
TEST_F(VlcBitmapTest, KeepsSixteenByNineAtTheStageHeightAfterEveryResize) {
    startEngine();
    auto bitmap = bitmapOnStage();
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {1000, 600}, {640, 1000}, {2560, 1080}};
    for (const auto& size : sizes) {
        driver->resize(size.width, size.height);
        driver->step();
        EXPECT_DOUBLE_EQ(bitmap->height(), size.height) << size.width << "x" << size.height;
        EXPECT_DOUBLE_EQ(bitmap->width(), size.height * 16.0 / 9.0) << size.width << "x" << size.height;
    }
    // A disposed bitmap stops following the stage.
    bitmap->dispose();
    driver->resize(800, 450);
    driver->step();
    // Still the height from the last size in the list, not the new 450.
    EXPECT_DOUBLE_EQ(bitmap->height(), 1080);
}

TEST_F(VlcBitmapTest, StartValues) {
    // Made without an engine and never added to a stage, so these are the values of the
    // constructor alone.
    VlcBitmap bitmap;
    EXPECT_DOUBLE_EQ(bitmap.volume, 1.0);
    EXPECT_EQ(bitmap.repeat, 0);
    EXPECT_FALSE(bitmap.inWindow);
    EXPECT_FALSE(bitmap.initComplete);
    EXPECT_FALSE(bitmap.isPlaying);
    EXPECT_FALSE(bitmap.isDisposed);
    EXPECT_TRUE(bitmap.smoothing);
    EXPECT_FALSE(bitmap.bitmapData);
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
    // Off the display list the library has not started.
    EXPECT_FALSE(bitmap.libvlc);
    // getTime has to answer without the player object, which is null at this point.
    EXPECT_EQ(bitmap.getTime(), 0);
}

}  // namespace
