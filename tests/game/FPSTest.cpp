// The frame-rate overlay's mean, ceiling, colour rule and memory text.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "ClientPrefs.h"
#include "FPS.h"

namespace {

struct Overlay : ::testing::Test {
    // These two statics are shared by the whole program, so their values are read when the fixture
    // is built and put back in TearDown; otherwise a later test would inherit a changed rate or
    // memory source.
    int savedRate = ClientPrefs::framerate;
    std::function<std::int64_t()> savedMemory = FPS::totalMemory;
    void SetUp() override { FPS::totalMemory = [] { return std::int64_t{152349999}; }; }
    void TearDown() override {
        ClientPrefs::framerate = savedRate;
        FPS::totalMemory = savedMemory;
    }
};

TEST_F(Overlay, FirstFrameIsRedAtRateOne) {
    ClientPrefs::framerate = 60;
    FPS fps(10, 3, 0xFFFFFF);
    EXPECT_EQ(fps.text, "FPS: ");
    fps.__enterFrame(16);
    EXPECT_EQ(fps.currentFPS, 1);
    EXPECT_EQ(fps.times.size(), 1u);
    EXPECT_EQ(fps.text, "FPS: 1\nMemory: 152.3 MB\n");
    EXPECT_EQ(fps.textColor, 0xFFFF0000u);
    EXPECT_EQ(fps.cacheCount, 1);
}

TEST_F(Overlay, WindowKeepsEntriesExactlyOneSecondOld) {
    FPS fps;
    // The argument is the time since the last frame, so the clock reads 500, 1500 and 1501. At
    // 1501 the entry of 500 has left and 1500 and 1501 remain.
    fps.__enterFrame(500);
    fps.__enterFrame(1000);  // first entry is exactly 1000 ms older: kept
    EXPECT_EQ(fps.times.size(), 2u);
    fps.__enterFrame(1);  // now 1001 ms older: removed
    EXPECT_EQ(fps.times.size(), 2u);
    EXPECT_DOUBLE_EQ(fps.times.front(), 1500);
}

struct ColourCase {
    int setting;
    int framesPerSecond;
    bool red;
};

class OverlayColour : public Overlay, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(OverlayColour, HalfTheSettingTurnsRed) {
    const ColourCase& c = GetParam();
    ClientPrefs::framerate = c.setting;
    FPS fps;
    // The previous frame counted n - 1 frames in its window; this one counts n.
    fps.times.assign(c.framesPerSecond - 1, 0);
    fps.cacheCount = c.framesPerSecond - 1;
    // A step of 0 keeps the clock at 0, so none of the entries ages out and the window holds
    // exactly n.
    fps.__enterFrame(0);
    EXPECT_EQ(fps.currentFPS, std::min(c.framesPerSecond, c.setting));
    EXPECT_EQ(fps.textColor == 0xFFFF0000u, c.red) << fps.text;
}

// Exactly half counts as red: 30 of 60. Half of 61 is 30.5, so 30 is red and 31 is not. 75 frames
// at a setting of 60 are reported as 60.
INSTANTIATE_TEST_SUITE_P(Table, OverlayColour,
                         ::testing::Values(ColourCase{60, 30, true}, ColourCase{60, 31, false},
                                           ColourCase{61, 30, true}, ColourCase{61, 31, false},
                                           ColourCase{60, 75, false}));

TEST_F(Overlay, MemoryFigures) {
    EXPECT_EQ(FPS::memoryText(152349999), "152.3");
    // 152.96 rounds to 153.0, which is shown without its decimal.
    EXPECT_EQ(FPS::memoryText(152960000), "153");
    ClientPrefs::framerate = 60;
    for (auto [bytes, red] : {std::pair<std::int64_t, bool>{3000000000, false}, {3000050000, true}}) {
        FPS::totalMemory = [b = bytes] { return b; };
        FPS fps;
        // 59 entries plus this frame make 60 at a setting of 60, so only the memory rule can turn
        // the text red.
        fps.times.assign(59, 0);
        fps.cacheCount = 59;
        fps.__enterFrame(0);
        EXPECT_EQ(fps.textColor == 0xFFFF0000u, red) << bytes;
    }
}

}  // namespace
