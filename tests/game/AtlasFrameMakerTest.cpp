// Baking a tiny export on disk into named frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AtlasFixture.h"
#include "Paths.h"
#include "TraceCapture.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"

using namespace atlasfixture;

namespace {

// Writes mods/images/<key>/ below a fresh temporary folder and works there.
class AtlasBaking : public ::testing::Test {
protected:
    // Scratch folder of the running test; SetUp creates it and TearDown deletes it with everything
    // in it.
    std::filesystem::path root;
    // Working directory from before the test. It is process-wide state, so it has to be put back
    // for whichever test runs next.
    std::filesystem::path previous;
    TraceCapture trace;

    // Builds a complete export for the key "hero". The current directory is saved before it is
    // changed, and the process id and test name in the folder name keep test processes running
    // side by side out of each other's files.
    void SetUp() override {
        previous = std::filesystem::current_path();
        root = std::filesystem::temp_directory_path() /
               ("atlas-bake-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier run that ended before TearDown and happened to have the
        // same process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "mods" / "images" / "hero");
        std::filesystem::current_path(root);
        Log::setEcho(false);
        Paths::resetForTests();

        // idle: frames 0-1 show the red piece at x 20; walk: frame 2 the turned
        // green piece, frame 3 the red piece at the origin.
        const std::string main = symbol(
            "main", layer("a", keyframe(0, 2, spriteElement("red", 20, 0), "idle") + "," +
                                   keyframe(2, 1, spriteElement("green"), "walk") + "," +
                                   keyframe(3, 1, spriteElement("red"))));
        write("Animation.json", animation(main, ""));
        // The leading bytes are a UTF-8 byte order mark, so each successful bake in this fixture
        // also proves that the mark does not upset the JSON reading.
        write("spritemap.json", "\xEF\xBB\xBF" + spritemap());
        // A failure here makes googletest skip the test body, while TearDown still runs and cleans
        // up.
        ASSERT_TRUE(sheet()->savePNG((root / "mods/images/hero/spritemap.png").string()));
    }

    void TearDown() override {
        Paths::resetForTests();
        Log::setEcho(true);
        // Leave the folder before deleting it: some platforms refuse to remove the current
        // directory, and others would leave the process in one that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a later construct() reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "mods/images/hero" / name, std::ios::binary) << text;
    }

    // w and h are the size of the frame and sw and sh its source size, which may differ. A failed
    // ASSERT leaves only this helper, so the calling test carries on with its next check.
    static void expectFrame(const Ref<FlxFramesCollection>& frames, const std::string& name, int w, int h, int sw,
                            int sh) {
        Ref<FlxFrame> frame = frames->getByName(name);
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(frame->frame.width, w) << name;
        EXPECT_EQ(frame->frame.height, h) << name;
        EXPECT_EQ(frame->sourceSize.x, sw) << name;
        EXPECT_EQ(frame->sourceSize.y, sh) << name;
        ASSERT_TRUE(frame->parent && frame->parent->bitmap);
        EXPECT_EQ(frame->parent->bitmap->width(), w) << name;
    }
};

// The red piece is 4 wide and sits at x 20, so an idle frame is 20 + 4 = 24 wide: the size is
// measured from the clip's origin, not from the left edge of the content. Keyframe 3 has no label
// of its own and still belongs to "walk", with numbering that restarts at 0 for each label.
TEST_F(AtlasBaking, EveryLabelBakesFrameByFrameFromTheClipOrigin) {
    Ref<FlxFramesCollection> frames = AtlasFrameMaker::construct("hero");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->type, FlxFrameCollectionType::IMAGE);
    ASSERT_EQ(frames->numFrames(), 4);
    EXPECT_EQ(frames->frames[0]->name, "idle0");
    EXPECT_EQ(frames->frames[3]->name, "walk1");
    expectFrame(frames, "idle0", 24, 4, 24, 4);
    expectFrame(frames, "idle1", 24, 4, 24, 4);
    expectFrame(frames, "walk0", 2, 4, 2, 4);
    // The frame is 4 wide but its source size is 2 × 4, the size of walk0, the first frame of the
    // label.
    expectFrame(frames, "walk1", 4, 4, 2, 4);

    const Ref<BitmapData> idle = frames->getByName("idle0")->parent->bitmap;
    EXPECT_EQ(idle->getPixel32(21, 1), 0xFFFF0000u);
    EXPECT_EQ(idle->getPixel32(5, 1), 0u);  // left of the content stays transparent
    const Ref<BitmapData> walk = frames->getByName("walk0")->parent->bitmap;
    EXPECT_EQ(walk->getPixel32(1, 1) >> 24, 0xFFu);
    EXPECT_EQ(walk->getPixel32(1, 1) & 0x00FFFFFF, 0x00FF00u);
    EXPECT_TRUE(trace.contains("Creating: [idle,walk]"));
}

// "ghost" is not in the export and is skipped without an error, and the second "walk" adds
// nothing, which leaves walk0 and walk1.
TEST_F(AtlasBaking, GivenLabelsInTheirOrderOnceEach) {
    Ref<FlxFramesCollection> frames =
        AtlasFrameMaker::construct("hero", std::vector<std::string>{"walk", "ghost", "walk"});
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->numFrames(), 2);
    EXPECT_EQ(frames->frames[0]->name, "walk0");

    // An empty list differs from no list: it selects no labels instead of all of them, and the
    // result is an empty collection rather than null.
    Ref<FlxFramesCollection> empty = AtlasFrameMaker::construct("hero", std::vector<std::string>{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->numFrames(), 0);
    ASSERT_TRUE(empty->parent);
    EXPECT_EQ(empty->parent->bitmap->width(), 8);  // the sheet
}

TEST_F(AtlasBaking, MultiSheetAndMissingExportsGiveNoFrames) {
    EXPECT_EQ(AtlasFrameMaker::construct("nobody"), nullptr);
    // The three files of the valid export are still in place, so the presence of this extra
    // numbered file alone turns the result into null.
    write("spritemap1.json", spritemap());
    EXPECT_EQ(AtlasFrameMaker::construct("hero"), nullptr);
    EXPECT_TRUE(trace.contains("Only Spritemaps made with Adobe Animate 2018 are supported"));
}

}  // namespace
