// The built-in achievements the play state awards: each condition of the
// table, the modifiers and modes that keep them back, and only the first
// earned tag of a call unlocking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Achievements.h"
#include "Boyfriend.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "PlayState.h"
#include "WeekData.h"
#include "test/TestDriver.h"

namespace {

// Asks checkForAchievement() for tags on play states that are set up by hand and never switched
// to, and compares the tag it returns with what the achievements map then holds. Much of what
// decides an award is static (story week, playlist, preferences, the map itself), so reset() has
// to run before a case arranges anything. plainState() supplies a baseline that meets none of the
// tested conditions, and a case changes just the values it is about. The driver lives for the
// whole test and keeps its saves in a folder of its own.
class PlayStateAchievementsTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's saves. The save root has to be in the config before the driver is built from it, and
    // reset() follows once the driver exists.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("play-achievements-" + std::to_string(::getpid()));
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = root_.string();
        driver_ = std::make_unique<TestDriver>(config, true);
        reset();
    }
    // The order matters: the statics are reset while the driver still exists, and the driver is
    // gone before the folder it saves to is deleted.
    void TearDown() override {
        reset();
        driver_.reset();
        std::filesystem::remove_all(root_);
    }
    // Also called between the rows of the table while the driver keeps running, so it must cover
    // each static that a row may change.
    static void reset() {
        PlayState::resetForTests();
        Achievements::resetForTests();
        ClientPrefs::resetToDefaults();
        CoolUtil::resetForTests();
        WeekData::resetForTests();
    }

    // A state that has earned nothing: an idle player, keys on all lanes, a middling rating.
    static Ref<PlayState> plainState() {
        // Each value holds back one tag: having idled rules out "hype", 0.5 lies between the
        // limits of "ur_bad" (below 0.2) and "ur_good" (1), and four pressed lanes are too many
        // for "two_keys".
        auto state = makeRef<PlayState>();
        state->boyfriendIdled = true;
        state->ratingPercent = 0.5;
        for (int lane = 0; lane < 4; ++lane) state->keysPressed.push_back(true);
        return state;
    }

    // The last song of the week "weekN" on "HARD" without a miss.
    static void lastSongOfWeek(const std::string& weekFile) {
        // Story mode, difficulty and week are indices into the lists set here: 2 picks "Hard" and
        // 0 the single week file.
        PlayState::isStoryMode = true;
        CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
        PlayState::storyDifficulty = 2;
        WeekData::weeksList = {weekFile};
        PlayState::storyWeek = 0;
        // One entry left in the playlist makes this the last song. The entry is appended, so the
        // call relies on reset() having emptied the list; a second entry, as in the "not the last
        // song" row, prevents the award.
        PlayState::storyPlaylist.push_back("last");
    }

    std::filesystem::path root_;
    std::unique_ptr<TestDriver> driver_;
};

// One row: arrange changes a fresh plain state or the statics, then the tags in asked are checked
// in one call. An empty unlocked means that the call must return no tag.
struct Condition {
    const char* name;
    std::function<void(PlayState&)> arrange;
    std::vector<std::string> asked;
    std::optional<std::string> unlocked;
};

// The week rows ask for all seven tags at once, so an award for the wrong week would show as a
// different answer.
const std::vector<std::string> kWeeks = {"week1_nomiss", "week2_nomiss", "week3_nomiss", "week4_nomiss",
                                         "week5_nomiss", "week6_nomiss", "week7_nomiss"};

TEST_F(PlayStateAchievementsTest, ConditionTable) {
    // Sets the preference and leaves the state's cpuControlled alone. The two are told apart
    // below: with the preference alone a rating of 0.1 still earns "ur_bad", while a rating of 1
    // does not earn "ur_good".
    auto botplayModifier = [] { ClientPrefs::gameplaySettings->set("botplay", true); };
    const std::vector<Condition> table = {
        {"nothing earned", [](PlayState&) {}, PlayState::songEndAchievements(), std::nullopt},
        {"week 3 without a miss", [](PlayState&) { lastSongOfWeek("week3"); }, kWeeks, "week3_nomiss"},
        {"week 7 without a miss", [](PlayState&) { lastSongOfWeek("week7"); }, kWeeks, "week7_nomiss"},
        {"a week file of another name", [](PlayState&) { lastSongOfWeek("week3b"); }, kWeeks, std::nullopt},
        {"not the last song", [](PlayState&) { lastSongOfWeek("week3"); PlayState::storyPlaylist.push_back("more"); },
         kWeeks, std::nullopt},
        {"on Normal", [](PlayState&) { lastSongOfWeek("week3"); PlayState::storyDifficulty = 1; }, kWeeks, std::nullopt},
        {"a miss earlier in the week", [](PlayState&) { lastSongOfWeek("week3"); PlayState::campaignMisses = 1; },
         kWeeks, std::nullopt},
        {"a miss in this song", [](PlayState& s) { lastSongOfWeek("week3"); s.songMisses = 1; }, kWeeks, std::nullopt},
        {"the difficulty changed", [](PlayState&) { lastSongOfWeek("week3"); PlayState::changedDifficulty = true; },
         kWeeks, std::nullopt},
        {"practice modifier in the week", [](PlayState&) {
             // Practice is set here as a preference, whereas the "ur_bad in practice mode" row
             // sets the state's own practiceMode.
             lastSongOfWeek("week3");
             ClientPrefs::gameplaySettings->set("practice", true);
         }, kWeeks, std::nullopt},
        {"free play", [](PlayState&) { lastSongOfWeek("week3"); PlayState::isStoryMode = false; }, kWeeks, std::nullopt},
        {"ur_bad below 20%", [](PlayState& s) { s.ratingPercent = 0.19; }, {"ur_bad"}, "ur_bad"},
        {"ur_bad at 20%", [](PlayState& s) { s.ratingPercent = 0.2; }, {"ur_bad"}, std::nullopt},
        {"ur_bad with the bot-play modifier but no bot", [=](PlayState& s) { botplayModifier(); s.ratingPercent = 0.1; },
         {"ur_bad"}, "ur_bad"},
        {"ur_bad in practice mode", [](PlayState& s) { s.practiceMode = true; s.ratingPercent = 0.1; }, {"ur_bad"},
         std::nullopt},
        {"ur_good at 100%", [](PlayState& s) { s.ratingPercent = 1; }, {"ur_good"}, "ur_good"},
        {"ur_good with the bot-play modifier", [=](PlayState& s) { botplayModifier(); s.ratingPercent = 1; },
         {"ur_good"}, std::nullopt},
        {"roadkill at 100", [](PlayState&) { Achievements::henchmenDeath = 100; }, {"roadkill_enthusiast"},
         "roadkill_enthusiast"},
        {"roadkill at 99", [](PlayState&) { Achievements::henchmenDeath = 99; }, {"roadkill_enthusiast"}, std::nullopt},
        {"oversinging at 10 s", [](PlayState& s) { s.boyfriend = makeRef<Boyfriend>(0, 0); s.boyfriend->holdTimer = 10; },
         {"oversinging"}, "oversinging"},
        {"oversinging at 9.9 s", [](PlayState& s) { s.boyfriend = makeRef<Boyfriend>(0, 0); s.boyfriend->holdTimer = 9.9; },
         {"oversinging"}, std::nullopt},
        {"oversinging without a player", [](PlayState&) {}, {"oversinging"}, std::nullopt},
        {"hype without idling", [](PlayState& s) { s.boyfriendIdled = false; }, {"hype"}, "hype"},
        {"two_keys with two lanes", [](PlayState& s) {
             // The four lanes from plainState() must go first, or these would be appended as lanes
             // five to eight. Two of the four are pressed here, which earns the tag.
             s.keysPressed.clear();
             for (bool pressed : {true, false, true, false}) s.keysPressed.push_back(pressed);
         }, {"two_keys"}, "two_keys"},
        {"two_keys with nothing pressed", [](PlayState& s) { s.keysPressed.clear(); }, {"two_keys"}, "two_keys"},
        {"two_keys with three lanes", [](PlayState& s) { s.keysPressed.clear();
             // Three pressed lanes are one too many; together with the empty list above, this
             // shows that the tag wants at most two.
             for (bool pressed : {true, true, true, false}) s.keysPressed.push_back(pressed);
         }, {"two_keys"}, std::nullopt},
        {"toastie", [](PlayState&) {
             // All three preferences are needed: the next row sets just lowQuality and gets
             // nothing.
             ClientPrefs::lowQuality = true;
             ClientPrefs::globalAntialiasing = false;
             ClientPrefs::imagesPersist = false;
         }, {"toastie"}, "toastie"},
        {"toastie with antialiasing", [](PlayState&) { ClientPrefs::lowQuality = true; }, {"toastie"}, std::nullopt},
        {"debugger on the test song", [](PlayState&) {
             PlayState::SONG = Value(ValueRecord::make({{"song", Value("Test")}}));
         }, {"debugger"}, "debugger"},
        {"a tag outside the table", [](PlayState&) {}, {"no_such_tag"}, std::nullopt},
        {"charting mode", [](PlayState& s) { PlayState::chartingMode = true; s.ratingPercent = 1; },
         PlayState::songEndAchievements(), std::nullopt},
        {"bot play", [](PlayState& s) { s.cpuControlled = true; s.boyfriendIdled = false; s.ratingPercent = 1; },
         PlayState::songEndAchievements(), std::nullopt},
        {"only the first earned", [](PlayState& s) { s.ratingPercent = 1; s.boyfriendIdled = false; },
         PlayState::songEndAchievements(), "ur_good"},
        {"an unlocked one is passed over", [](PlayState& s) {
             // Marked directly in the map, so "ur_good" meets its condition but is already held,
             // and the answer moves on to "hype".
             Achievements::achievementsMap->set("ur_good", true);
             s.ratingPercent = 1;
             s.boyfriendIdled = false;
         }, PlayState::songEndAchievements(), "hype"},
    };
    for (const Condition& row : table) {
        SCOPED_TRACE(row.name);
        // Must precede plainState() and arrange, or the statics of the row before would leak into
        // this one.
        reset();
        auto state = plainState();
        row.arrange(*state);
        // Read before the call, so that unlocked afterwards but not before proves this call did
        // it. The first operand keeps an empty optional from being dereferenced.
        const bool wasUnlocked = row.unlocked && Achievements::isAchievementUnlocked(*row.unlocked);
        EXPECT_EQ(state->checkForAchievement(row.asked), row.unlocked);
        if (row.unlocked) EXPECT_TRUE(Achievements::isAchievementUnlocked(*row.unlocked) && !wasUnlocked);
        // Nothing else was unlocked on the way.
        int unlocked = 0;
        // Counts true values rather than entries, so a tag stored as false does not count.
        for (const auto& [tag, value] : Achievements::achievementsMap->entries()) unlocked += value.toBool() ? 1 : 0;
        // The row that marks "ur_good" beforehand expects 2, that one and "hype". It is recognised
        // by its name, so renaming the row means changing this line too.
        EXPECT_EQ(unlocked, (row.unlocked ? 1 : 0) + (std::string(row.name) == "an unlocked one is passed over" ? 1 : 0));
    }
}

TEST_F(PlayStateAchievementsTest, AfterTheFirstTheNextEarnedOneComesAtTheNextAsking) {
    // Both conditions stay true through the three calls; what changes is the map. The answers are
    // therefore "ur_good", then "hype", then nothing, since neither is awarded twice.
    auto state = plainState();
    state->ratingPercent = 1;
    state->boyfriendIdled = false;
    EXPECT_EQ(state->checkForAchievement({"ur_good", "hype"}), "ur_good");
    EXPECT_FALSE(Achievements::isAchievementUnlocked("hype"));
    EXPECT_EQ(state->checkForAchievement({"ur_good", "hype"}), "hype");
    EXPECT_EQ(state->checkForAchievement({"ur_good", "hype"}), std::nullopt);
}

}  // namespace
