// Damaged files a mod can ship: an image that does not decode, and text
// files that start with a byte-order mark.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoolUtil.h"
#include "FixturePath.h"
#include "Paths.h"
#include "TraceCapture.h"
#include "WeekData.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in an empty game folder of its own. The paths given to the engine are relative,
// so the fixture moves the whole process into that folder and back again.
class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Leftovers under the
        // same id are removed before the folder is built.
        game = fs::temp_directory_path() / ("damaged-files-" + std::to_string(::getpid()));
        fs::remove_all(game);
        fs::create_directories(game / "mods/images");
        fs::create_directories(game / "assets");
        previous = fs::current_path();
        fs::current_path(game);
        Log::setEcho(false);
        Paths::resetForTests();
        FlxG::initServices();
    }
    void TearDown() override {
        // Undoes SetUp. The process must leave the game folder before it is deleted, so the old
        // working folder is restored first.
        FlxG::resetGlobals();
        Paths::resetForTests();
        Log::setEcho(true);
        fs::current_path(previous);
        fs::remove_all(game);
    }
    static void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path game, previous;
};

TEST_F(DamagedFiles, AnImageThatDoesNotDecodeIsTracedAndNotRememberedAsAGraphic) {
    // The length 16 is needed because the bytes contain zeros, and a plain literal would end at
    // the first one. It keeps the PNG signature and the start of the first chunk, then stops.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"garbage", "not a png"}, {"truncated", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}, {"empty", ""}};
    for (const auto& [key, bytes] : damaged) {
        SCOPED_TRACE(key);
        write(game / "mods/images" / (std::string(key) + ".png"), bytes);
        // A new capture for each key, so the count of one line concerns this image alone.
        TraceCapture trace;
        EXPECT_FALSE(Paths::image(key));
        ASSERT_EQ(trace.lines().size(), 1u) << ::testing::PrintToString(trace.lines());
        EXPECT_NE(trace.lines()[0].find("image could not be loaded: mods/images/" + std::string(key) + ".png"),
                  std::string::npos)
            << trace.lines()[0];
        EXPECT_FALSE(Paths::currentTrackedAssets.has(std::string("mods/images/") + key + ".png"));
    }
    // Mended, the same key loads at the next call.
    fs::copy_file(fixturesRoot() / "modtree/assets/images/chars/sheet.png", game / "mods/images/garbage.png",
                  fs::copy_options::overwrite_existing);
    // This works only if the earlier failure left nothing behind under the key.
    Ref<FlxGraphic> graphic = Paths::image("garbage");
    ASSERT_TRUE(graphic);
    EXPECT_GT(graphic->width(), 0);
}

TEST_F(DamagedFiles, AByteOrderMarkIsNotPartOfTheFirstLine) {
    // The literal is split after the mark because a hex escape takes every hex digit that follows,
    // and the "f" of "first" is one.
    write(game / "mods/data/list.txt", "\xEF\xBB\xBF" "first\nsecond\n");
    EXPECT_EQ(CoolUtil::coolTextFile("mods/data/list.txt"), (std::vector<std::string>{"first", "second"}));
    // The mark goes before the trimming; otherwise the spaces behind it would not be at the start
    // of the text.
    EXPECT_EQ(CoolUtil::listFromString("\xEF\xBB\xBF  only  "), std::vector<std::string>{"only"});
    // Only a mark at the very start is one.
    EXPECT_EQ(CoolUtil::listFromString("a\n\xEF\xBB\xBF" "b"), (std::vector<std::string>{"a", "\xEF\xBB\xBF" "b"}));

    // A mark left in place would become part of the folder name and no longer equal "MyMod".
    write(game / "modsList.txt", "\xEF\xBB\xBF" "MyMod|1\nOther|1\n");
    WeekData::loadTheFirstEnabledMod();
    EXPECT_EQ(Paths::currentModDirectory, "MyMod");
}

}  // namespace
