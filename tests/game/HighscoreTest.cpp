// Score store: keys, the "only a better score replaces" rule, resets, reads
// that create entries, and the maps written to a real save slot.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CoolUtil.h"
#include "Highscore.h"
#include "core/Trace.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "test/TestDriver.h"

namespace {

// Runs the score store against real save files in a temporary folder. SetUp empties the folder,
// sets the difficulty list and calls startRun, which builds a fresh driver, binds the slot and
// loads the scores; a test that calls startRun again acts as the next launch and sees just what
// reached the disk. The store and the difficulty list are static state, so both are reset around
// each test. SlotWrites watches the slot's folder to count writes, and the rounding cases at the
// end need no fixture.
class HighscoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("scores-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an aborted run could otherwise bring old
        // scores into the test.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        CoolUtil::resetForTests();
        // A difficulty number in these tests is an index into this list, so the list has to be set
        // before a key is formed.
        CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
        Highscore::resetForTests();
        startRun();
    }
    void TearDown() override {
        // The driver goes first, while the folder it saves to still exists.
        driver_.reset();
        Highscore::resetForTests();
        CoolUtil::resetForTests();
        std::filesystem::remove_all(root_);
    }

    // A run of the game up to the score store's load.
    void startRun() {
        // Assigning the new driver alone would build it before the old one is destroyed; resetting
        // first means that two never exist at once.
        driver_.reset();
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = root_.string();
        driver_ = std::make_unique<TestDriver>(config, true);
        FlxG::save->bind("tamble", "wickerbell42");
        // With the maps in memory cleared, whatever load brings back must come from the slot.
        Highscore::resetForTests();
        Highscore::load();
    }

    std::filesystem::path root_;
    std::unique_ptr<TestDriver> driver_;
};

TEST_F(HighscoreTest, KeysFollowTheDifficultyList) {
    EXPECT_EQ(Highscore::formatSong("Dad Battle", 0), "dad-battle-easy");
    // The entry at index 1, "Normal", adds no suffix; the other names are appended in lower case.
    EXPECT_EQ(Highscore::formatSong("Dad Battle", 1), "dad-battle");
    EXPECT_EQ(Highscore::formatSong("Dad Battle", 2), "dad-battle-hard");
    CoolUtil::difficulties = {"Easy", "Normal", "Nightmare"};
    EXPECT_EQ(Highscore::formatSong("Dad Battle", 2), "dad-battle-nightmare");
}

TEST_F(HighscoreTest, OnlyAHigherScoreReplaces) {
    Highscore::saveScore("Song", 1000, 1, 0.9);
    Highscore::saveScore("Song", 1000, 1, 0.5);  // equal: nothing changes
    EXPECT_EQ(Highscore::getScore("Song", 1), 1000);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 1), 0.9);

    Highscore::saveScore("Song", 1001, 1, 0.95);
    EXPECT_EQ(Highscore::getScore("Song", 1), 1001);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 1), 0.95);

    Highscore::saveScore("Song", 1002, 1);  // default rating keeps the stored one
    EXPECT_EQ(Highscore::getScore("Song", 1), 1002);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 1), 0.95);

    Highscore::saveScore("Fresh", 0, 2, 0);  // a missing entry takes any score
    EXPECT_TRUE(Highscore::songScores->has("fresh-hard"));
    EXPECT_TRUE(Highscore::songRating->has("fresh-hard"));

    Highscore::saveWeekScore("Week 1", 300, 0);
    // 299 is below the stored 300, so the week keeps 300.
    Highscore::saveWeekScore("Week 1", 300 - 1, 0);
    EXPECT_EQ(Highscore::getWeekScore("Week 1", 0), 300);
    EXPECT_FALSE(Highscore::songScores->has("week-1-easy"));  // separate maps
}

TEST_F(HighscoreTest, ResetsWriteZeroAndLetAnyScoreBackIn) {
    Highscore::saveScore("Song", 500, 2, 0.8);
    Highscore::resetSong("Song", 2);
    EXPECT_EQ(Highscore::getScore("Song", 2), 0);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 2), 0);
    // The reset leaves a stored 0 rather than the old 500, so a score of 1 counts as higher and
    // goes in.
    Highscore::saveScore("Song", 1, 2, 0.1);
    EXPECT_EQ(Highscore::getScore("Song", 2), 1);

    Highscore::saveWeekScore("w", 10, 1);
    Highscore::resetWeek("w", 1);
    EXPECT_EQ(Highscore::getWeekScore("w", 1), 0);
}

TEST_F(HighscoreTest, ReadsCreateEntriesAndEverythingSurvivesTheNextRun) {
    EXPECT_EQ(Highscore::getRating("Never Played", 1), 0);
    EXPECT_EQ(Highscore::getScore("Never Played", 1), 0);
    EXPECT_TRUE(FlxG::save->data->get("songRating").isMap());
    EXPECT_TRUE(FlxG::save->data->get("songScores").asMap()->has("never-played"));
    Highscore::saveScore("Song", 700, 0, 0.75);
    Highscore::saveWeekScore("week1", 900, 2);

    startRun();
    EXPECT_TRUE(Highscore::songScores->has("never-played"));
    EXPECT_EQ(Highscore::getScore("Song", 0), 700);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 0), 0.75);
    EXPECT_EQ(Highscore::getWeekScore("week1", 2), 900);
    // Later writes change the map the save data holds.
    Highscore::saveScore("Song", 800, 0);
    // Comparing the pointers proves that both sides hold one map; equal contents in two maps would
    // not pass.
    EXPECT_EQ(FlxG::save->data->get("songScores").asMap().get(), Highscore::songScores.get());
}

// Counts the slot files renamed into place: each is one whole write.
class SlotWrites {
public:
    // Without IN_NONBLOCK the last read in take would wait for a further event; with it, read
    // returns -1 once the queue is empty and the loop ends.
    explicit SlotWrites(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~SlotWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Slot writes since the last call.
    int take(const std::string& slotFile) {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                // The kernel pads the name with zero bytes, so it compares as a C string. Events
                // for other files in the folder are stepped over.
                if (event->len > 0 && slotFile == event->name) ++count;
                // Events vary in length: a fixed header is followed by len bytes of name, and both
                // must be skipped to reach the next one.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

TEST_F(HighscoreTest, EachSaveOperationIsOneWrite) {
    const std::filesystem::path slot = FlxG::save->filePath();
    // Flushing before the watch starts keeps this write out of the counts below.
    ASSERT_TRUE(FlxG::save->flush());
    SlotWrites writes(slot.parent_path());
    ASSERT_TRUE(writes.ok());
    const std::string name = slot.filename().string();

    Highscore::saveScore("Song", 1000, 1, 0.9);  // score and rating together
    EXPECT_EQ(writes.take(name), 1);
    Highscore::saveScore("Song", 10, 1, 0.1);  // not better: no write
    EXPECT_EQ(writes.take(name), 0);
    Highscore::resetSong("Song", 1);
    EXPECT_EQ(writes.take(name), 1);
    Highscore::saveWeekScore("Week", 5, 1);
    EXPECT_EQ(writes.take(name), 1);

    startRun();
    EXPECT_EQ(Highscore::getScore("Song", 1), 0);
    EXPECT_EQ(Highscore::getRating("Song", 1), 0);
}

TEST_F(HighscoreTest, WorksWithoutABoundSlot) {
    // With no save object the scores can live just in the static maps, and load and saveScore must
    // both cope with the null pointer.
    FlxG::save = nullptr;
    Highscore::load();
    Highscore::saveScore("Song", 5, 1);
    EXPECT_EQ(Highscore::getScore("Song", 1), 5);
}

struct FloorCase {
    double value;
    int decimals;
    double expected;
};

class HighscoreFloor : public ::testing::TestWithParam<FloorCase> {};

TEST_P(HighscoreFloor, RoundsDown) {
    EXPECT_DOUBLE_EQ(Highscore::floorDecimal(GetParam().value, GetParam().decimals), GetParam().expected);
}

// 98.7654 with 2 decimals is 9876.54 hundredths, cut to 9876 and so 98.76. Rounding goes towards
// minus infinity, which turns -1.5 into -2, and a negative number of decimals gives the same
// result as 0.
INSTANTIATE_TEST_SUITE_P(Cases, HighscoreFloor,
                         ::testing::Values(FloorCase{98.7654, 2, 98.76}, FloorCase{0.999, 2, 0.99},
                                           FloorCase{-1.5, 0, -2}, FloorCase{-1.5, -3, -2},
                                           FloorCase{12.34, 1, 12.3}));

}  // namespace
