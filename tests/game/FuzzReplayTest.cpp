// The fuzz targets' bodies on every input kept beside them: the seeds, and
// each input the fuzzer once crashed or hung on (fuzz/regressions/<name>/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FixturePath.h"
#include "FuzzTarget.h"
#include "TraceCapture.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"

namespace {

namespace fs = std::filesystem;

// Climbs two levels from the fixtures root, then enters fuzz: a root of /r/tests/fixtures gives
// /r/fuzz.
fs::path fuzzFolder() { return fixturesRoot().parent_path().parent_path() / "fuzz"; }

// Takes regular files directly in the folder, in no fixed order. A missing folder sets ec and
// yields an empty list, so a target needs no regressions folder.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    return files;
}

// Binary mode keeps line endings and control bytes exactly as stored.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        FlxG::initServices();
    }
    // Undoes SetUp in reverse, so the globals are reset while the log echo is still off.
    void TearDown() override {
        FlxG::resetGlobals();
        Log::setEcho(true);
    }
    TraceCapture trace;
};

TEST_F(FuzzReplay, EveryReaderHasSeedsAndEverySeedFolderAReader) {
    const auto& targets = FuzzTargets::registry();
    for (const char* name : {"json", "chart", "sparrow", "packer", "textureatlas", "savecodec", "presenceframe",
                             "character", "stage", "week", "dialogue", "dialogueportrait",
                             "textdialogue", "menucharacter", "credits", "saveslotpath"}) {
        EXPECT_EQ(targets.count(name), 1u) << name;
        // A missing seed folder fails here just as an empty one does.
        EXPECT_FALSE(filesIn(fuzzFolder() / "seeds" / name).empty()) << name;
    }
    // Every entry counts, so a stray file in seeds fails too unless a target bears its name.
    for (const auto& entry : fs::directory_iterator(fuzzFolder() / "seeds"))
        EXPECT_EQ(targets.count(entry.path().filename().string()), 1u) << entry.path();
}

// Checks no result itself: a kept input fails by crashing, hanging or letting an exception escape.
TEST_F(FuzzReplay, KeptInputsRunCleanly) {
    for (const auto& [name, body] : FuzzTargets::registry())
        for (const char* kind : {"seeds", "regressions"})
            for (const fs::path& file : filesIn(fuzzFolder() / kind / name)) {
                // Adds the input's path to failures reported while body runs.
                SCOPED_TRACE(file.string());
                // Owns the buffer through the call; an empty file passes a valid pointer with size
                // 0.
                std::string bytes = bytesOf(file);
                body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            }
}

}  // namespace
