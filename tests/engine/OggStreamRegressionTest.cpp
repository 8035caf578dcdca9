// Replays every input the OGG fuzz target kept (fuzz/regressions/ogg-stream)
// and a few hand-damaged files through the same reads: none may crash, hang
// or read out of bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/OggStreamExercise.h"
#include "OggWriter.h"

namespace {

// Loads files as raw bytes and passes them to exerciseOggStream, which does the stream reads. The
// tests make no claim about the decoded sound: what counts is that each call returns. A file that
// cannot be opened loads as zero bytes.
std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void exercise(const std::vector<unsigned char>& bytes) { exerciseOggStream(bytes.data(), bytes.size()); }

TEST(OggStreamRegressions, KeptFuzzInputsReadHarmlessly) {
    const std::filesystem::path folder = "../fuzz/regressions/ogg-stream";
    // Checked first because directory_iterator throws on a missing folder.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "run from the tests folder";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        exercise(readFile(entry.path()));
        ++replayed;
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(replayed, 0);
}

TEST(OggStreamRegressions, DamagedFilesReadHarmlessly) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("ogg-damage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ogg");
    ASSERT_TRUE(writeOggTone(path.string(), 2, 32000, 32000 * 2));
    const std::vector<unsigned char> good = readFile(path);
    std::filesystem::remove(path);
    ASSERT_GT(good.size(), 4000u);
    std::vector<std::vector<unsigned char>> cases;
    for (std::size_t cut : {good.size() / 2, std::size_t{5000}, std::size_t{60}, std::size_t{0}})
        cases.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    for (std::size_t at : {std::size_t{30}, std::size_t{3000}, good.size() / 2, good.size() - 20}) {
        auto flipped = good;
        // XOR with a nonzero value changes each of the 16 bytes, and the std::min bound stops at
        // the end of the file.
        for (std::size_t i = at; i < std::min(at + 16, flipped.size()); ++i) flipped[i] ^= 0x5a;
        cases.push_back(std::move(flipped));
    }
    auto chained = good;  // a second stream chained after the first
    // The range comes from good, not from chained itself, since inserting a vector's own elements
    // can leave the source iterators invalid.
    chained.insert(chained.end(), good.begin(), good.end());
    cases.push_back(std::move(chained));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index names the damage: 0 to 3 are cuts, 4 to 7 flipped bytes, 8 the chained file.
        SCOPED_TRACE(i);
        exercise(cases[i]);
    }
}

}  // namespace
