// Achievement table look-ups, unlocking, and loading from the main slot
// (merge with memory, the older tag list, the counter rule).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Paths.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "test/TestDriver.h"

namespace {

// Drives the static achievement state against a save slot on disk. SetUp builds a driver whose
// save root is a folder of the test's own, binds the slot and then clears the achievement state.
// The tests put values into the slot's data or unlock in memory, call loadAchievements and read
// the outcome back by tag. As the state is static, TearDown clears it again so that nothing
// reaches the next test.
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // saves.
        root_ = std::filesystem::temp_directory_path() /
                ("achievements-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed before TearDown may have left a folder of the same name, and its
        // saves would be loaded here.
        std::filesystem::remove_all(root_);
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = root_.string();
        driver_ = std::make_unique<TestDriver>(config, true);
        FlxG::save->bind("tamble", "wickerbell42");
        Achievements::resetForTests();
    }
    void TearDown() override {
        Achievements::resetForTests();
        // The driver goes before its save folder, so that anything it writes while shutting down
        // is removed as well.
        driver_.reset();
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path root_;
    std::unique_ptr<TestDriver> driver_;
};

TEST_F(AchievementsTest, IndexIsExactAndCaseSensitive) {
    EXPECT_EQ(Achievements::achievementsStuff->size(), 16u);
    EXPECT_EQ(Achievements::getAchievementIndex("week3_nomiss"), 3);
    // 15 is the last index of the 16 entries, and 16, used below, is the first one past the end.
    // Names outside the table come back as empty text.
    EXPECT_EQ(Achievements::getAchievementIndex("debugger"), 15);
    EXPECT_EQ(Achievements::getAchievementIndex("Debugger"), -1);
    EXPECT_EQ(Achievements::getAchievementIndex(""), -1);
    EXPECT_EQ(Achievements::descriptionAt(15), "Beat the \"Test\" Stage from the Chart Editor.");
    EXPECT_EQ(Achievements::nameAt(-1), "");
    EXPECT_EQ(Achievements::nameAt(16), "");
}

TEST_F(AchievementsTest, UnlockMarksAnyTag) {
    // Counted first, because the check is that one sound was added, not that the list holds only
    // one.
    const std::size_t soundsBefore = FlxG::sound->list->members.size();
    Achievements::unlockAchievement("hype");
    // Every unlock plays the confirm sound at 0.7.
    ASSERT_EQ(FlxG::sound->list->members.size(), soundsBefore + 1);
    Ref<FlxSound> played = FlxG::sound->list->members.back();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->sound(), Paths::sound("confirmMenu"));
    EXPECT_DOUBLE_EQ(played->volume(), 0.7);
    EXPECT_TRUE(played->playing());
    Achievements::unlockAchievement("not_in_table");
    EXPECT_TRUE(Achievements::isAchievementUnlocked("hype"));
    EXPECT_TRUE(Achievements::isAchievementUnlocked("not_in_table"));
    EXPECT_EQ(Achievements::getAchievementIndex("not_in_table"), -1);
    // A tag stored as false is locked, just like one that this test never stored.
    Achievements::achievementsMap->set("toastie", false);
    EXPECT_FALSE(Achievements::isAchievementUnlocked("toastie"));
    EXPECT_FALSE(Achievements::isAchievementUnlocked("ur_bad"));
}

TEST_F(AchievementsTest, LoadMergesTheSavedMapTheLegacyListAndUnsavedUnlocks) {
    MapRef stored = ValueMap::make();
    stored->set("ur_good", true);
    stored->set("ur_bad", false);
    FlxG::save->data->set("achievementsMap", stored);
    // The older format is a plain list of tags. The number in it is no tag, and it must not stop
    // "hype" from being read.
    FlxG::save->data->set("achievementsUnlocked", ValueArray::make({"hype", 5}));
    FlxG::save->data->set("henchmenDeath", 40);
    Achievements::achievementsMap->set("toastie", true);  // a script's unlock, not yet saved

    // A counter that is not 0 in memory wins over the saved one, so 5 stays 5 with 40 in the slot.
    // Only once it is 0 again does the second load take the 40.
    Achievements::henchmenDeath = 5;
    Achievements::loadAchievements();
    for (const char* tag : {"ur_good", "hype", "toastie"}) EXPECT_TRUE(Achievements::isAchievementUnlocked(tag)) << tag;
    EXPECT_FALSE(Achievements::isAchievementUnlocked("ur_bad"));
    EXPECT_EQ(Achievements::henchmenDeath, 5);

    Achievements::henchmenDeath = 0;
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::henchmenDeath, 40);
}

TEST_F(AchievementsTest, SavedSettingsCarryTheMapAndTheCounter) {
    ClientPrefs::hooks = ClientPrefsHooks::engineDefaults();
    Achievements::unlockAchievement("two_keys");
    Achievements::henchmenDeath = 7;
    ClientPrefs::saveSettings();
    // Memory is wiped so that the tag and the 7 can come only from what saveSettings stored. The
    // slot is then bound again under the same name and path before loading.
    Achievements::resetForTests();
    FlxG::save->bind("tamble", "wickerbell42");
    Achievements::loadAchievements();
    EXPECT_TRUE(Achievements::isAchievementUnlocked("two_keys"));
    EXPECT_EQ(Achievements::henchmenDeath, 7);
}

TEST_F(AchievementsTest, BadSavedValuesLeaveAUsableMap) {
    // Text stands where a map belongs, and a number where a list belongs. Loading must pass over
    // both and still leave a map, since later unlocks are written into it.
    FlxG::save->data->set("achievementsMap", "nonsense");
    FlxG::save->data->set("achievementsUnlocked", 3);
    Achievements::loadAchievements();
    ASSERT_TRUE(Achievements::achievementsMap);
    Achievements::unlockAchievement("hype");
    EXPECT_TRUE(Achievements::isAchievementUnlocked("hype"));
}

}  // namespace
