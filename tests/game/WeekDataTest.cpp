// Week catalogue: search roots from the mod list, the catalogue order, the
// week-file defaults and the start-up mod folder, in a throw-away content tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoolUtil.h"
#include "Paths.h"
#include "PlayState.h"
#include "WeekData.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueArray.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own directory tree as the working directory, because the catalogue looks up
// the relative roots "mods/" and "assets/". The classes under test keep static state that outlives
// a test, so SetUp resets it.
class WeekTree : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("weeks-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "weeks");
        fs::create_directories(root_ / "mods");
        fs::current_path(root_);
        Log::setEcho(false);
        Paths::resetForTests();
        CoolUtil::resetForTests();
        PlayState::resetForTests();
        WeekData::resetForTests();
    }
    void TearDown() override {
        WeekData::resetForTests();
        PlayState::resetForTests();
        Paths::resetForTests();
        Log::setEcho(true);
        // The process leaves the tree before it is deleted; otherwise its working directory would
        // no longer exist and relative paths in later tests would fail.
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    static void write(const fs::path& path, const std::string& text) {
        // A bare name such as modsList.txt has no parent, so create_directories is not called with
        // an empty path.
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static void modFolder(const std::string& name) { fs::create_directories(fs::path("mods") / name); }
    // A week file whose storyName tells where it came from.
    static void week(const std::string& root, const std::string& name, const std::string& extra = "") {
        // Root and name are joined without a separator, so week("mods/A", "alpha") gives the
        // storyName "mods/Aalpha". The text in extra goes in before the closing brace and must
        // begin with a comma.
        write(fs::path(root) / "weeks" / (name + ".json"),
              "{\"storyName\": \"" + root + name + "\"" + extra + "}");
    }

    fs::path root_;
    fs::path previous_;
};

// ---- The mod list ----------------------------------------------------------

struct ModListCase {
    const char* name;
    std::optional<std::string> modsList;  // no value: no file
    std::vector<std::string> folders;     // created below "mods/"
    // Expected order: "mods/" and "assets/", then the listed mods in list order, then folders the
    // list does not name.
    std::vector<std::string> roots;
    std::string firstMod;
};

class WeekModList : public WeekTree, public ::testing::WithParamInterface<ModListCase> {};

TEST_P(WeekModList, GivesTheRootsAndTheFirstMod) {
    const ModListCase& c = GetParam();
    for (const std::string& folder : c.folders) modFolder(folder);
    if (c.modsList) write("modsList.txt", *c.modsList);
    EXPECT_EQ(WeekData::searchRoots(), c.roots);
    // A leftover value shows that the loader clears the directory when no line enables a mod, as
    // in the rows that expect an empty firstMod.
    Paths::currentModDirectory = "stale";
    WeekData::loadTheFirstEnabledMod();
    EXPECT_EQ(Paths::currentModDirectory, c.firstMod);
}

// For a root the first line naming a mod counts: "A|0" then "A|1" keeps A out, and B follows as an
// unlisted folder. The first-mod scan instead takes the first line whose flag is 1, so the same
// list gives A. A flag of 2 or no flag leaves K among the roots but does not make it the first
// mod. A root also needs an existing folder with an acceptable name, while the scan checks
// neither: Gone and images come out as first mods.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeekModList,
    ::testing::Values(
        ModListCase{"Absent", std::nullopt, {"A", "B"}, {"mods/", "assets/", "mods/A/", "mods/B/"}, ""},
        ModListCase{"B1A0", "B|1\nA|0\n", {"A", "B"}, {"mods/", "assets/", "mods/B/"}, "B"},
        ModListCase{"A0ThenA1", "A|0\nA|1", {"A", "B"}, {"mods/", "assets/", "mods/B/"}, "A"},
        ModListCase{"A1ThenA0", "A|1\nA|0", {"A", "B"}, {"mods/", "assets/", "mods/A/", "mods/B/"}, "A"},
        ModListCase{"K2", "K|2", {"A", "K"}, {"mods/", "assets/", "mods/K/", "mods/A/"}, ""},
        ModListCase{"KWithoutBar", "  K  ", {"A", "K"}, {"mods/", "assets/", "mods/K/", "mods/A/"}, ""},
        ModListCase{"XYZ", "X|0\nY|1\nZ|1", {"X", "Y", "Z"}, {"mods/", "assets/", "mods/Y/", "mods/Z/"}, "Y"},
        ModListCase{"ListedButMissing", "Gone|1\nA|1", {"A"}, {"mods/", "assets/", "mods/A/"}, "Gone"},
        ModListCase{"ReservedAndClimbing", "images|1\n..|1\n../x|1", {"A"}, {"mods/", "assets/", "mods/A/"},
                    "images"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The catalogue ---------------------------------------------------------

TEST_F(WeekTree, BaseListOrderThenEachRootAndModsReplacesTheBaseWeek) {
    modFolder("A");
    modFolder("B");
    write("assets/weeks/weekList.txt", "tutorial\nweek1\nonlyInA\n");
    week("assets", "tutorial");
    week("assets", "week1");
    week("mods", "week1");                 // replaces the base week1
    week("mods/A", "onlyInA");             // listed in the base list, found in A
    week("mods/B", "onlyInA");             // A comes first
    week("mods/A", "zeta");
    week("mods/A", "alpha");
    write("mods/A/weeks/weekList.txt", "zeta\n");  // zeta before alpha in A
    week("mods/B", "alpha");               // already from A
    week("assets", "week2");               // unlisted base file after the listed ones
    write("assets/weeks/empty.json", "");
    write("assets/weeks/broken.json", "{ not json");

    // The base list is resolved first, each name against the roots in order: tutorial in assets,
    // week1 in mods, onlyInA in A. Files not listed follow root by root: week2 from assets, then
    // zeta and alpha from A. The empty and the broken file are left out without stopping the load.
    WeekData::reloadWeekFiles(false);
    std::vector<std::string> expected{"tutorial", "week1", "onlyInA", "week2", "zeta", "alpha"};
    EXPECT_EQ(WeekData::weeksList, expected);
    ASSERT_EQ(WeekData::weeksLoaded.size(), expected.size());
    EXPECT_EQ(WeekData::weeksLoaded["week1"]->storyName, "modsweek1");
    // The folder is empty for a week found directly under "mods/", and holds the mod's name for a
    // week from a mod folder.
    EXPECT_EQ(WeekData::weeksLoaded["week1"]->folder, "");
    EXPECT_EQ(WeekData::weeksLoaded["onlyInA"]->folder, "A");
    EXPECT_EQ(WeekData::weeksLoaded["alpha"]->storyName, "mods/Aalpha");
    EXPECT_EQ(WeekData::weeksLoaded["tutorial"]->fileName, "tutorial");
}

TEST_F(WeekTree, FilterLeavesTheNameFreeForALaterRoot) {
    write("assets/weeks/weekList.txt", "w\n");
    week("mods", "w", ", \"hideStoryMode\": true");
    week("assets", "w");
    // The number 1 counts as true here, so the week shows in story mode and is gone in free play.
    week("mods", "free", ", \"hideFreeplay\": 1");

    // The menus set the mode before they reload; the per-root files read it.
    PlayState::isStoryMode = true;
    // In story mode the copy of w in mods is filtered out. Its name is not marked as taken, so the
    // copy in assets fills it; in free play the one in mods wins again.
    WeekData::reloadWeekFiles(true);
    EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"w", "free"}));
    EXPECT_EQ(WeekData::weeksLoaded["w"]->storyName, "assetsw");

    PlayState::isStoryMode = false;
    WeekData::reloadWeekFiles(false);
    EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"w"}));
    EXPECT_EQ(WeekData::weeksLoaded["w"]->storyName, "modsw");
}

TEST_F(WeekTree, FieldConversionAndDefaults) {
    Value file = Json::parse(R"({"songs": [["Song", "dad", [1, 2, 3]]], "weekCharacters": ["dad", 5, true],
        "weekBackground": 12, "storyName": true, "weekName": ["x"], "freeplayColor": [1.9, "7", 3],
        "startUnlocked": 2.5, "hiddenUntilUnlocked": "true", "hideStoryMode": 0.5, "difficulties": "Easy,Hard",
        "extra": 1})").value;
    // Text fields take strings, numbers and booleans as text, and a list reads as empty. Colour
    // parts become integers: 1.9 gives 1 and "7" gives 7. Flags behave as if numbers lose their
    // fraction first, so 2.5 is true and 0.5 false; the string "true" is false.
    WeekData week(file, "w");
    ASSERT_TRUE(week.songs);
    EXPECT_EQ(week.songs->size(), 1u);
    EXPECT_EQ(week.weekCharacters, (std::vector<std::string>{"dad", "5", "true"}));
    EXPECT_EQ(week.weekBackground, "12");
    EXPECT_EQ(week.storyName, "true");
    EXPECT_EQ(week.weekName, "");
    EXPECT_EQ(week.freeplayColor, (std::vector<int>{1, 7, 3}));
    EXPECT_TRUE(week.startUnlocked);
    EXPECT_FALSE(week.hiddenUntilUnlocked);
    EXPECT_FALSE(week.hideStoryMode);
    EXPECT_EQ(week.difficulties, "Easy,Hard");
    EXPECT_EQ(week.folder, "");
    // What counts as a text field (the week editor's check of a chosen file too).
    for (const char* text : {R"("x")", "5", "2.5", "true", "false"})
        EXPECT_TRUE(WeekData::readsAsText(Json::parse(text).value)) << text;
    for (const char* other : {"null", "[]", "{}"}) EXPECT_FALSE(WeekData::readsAsText(Json::parse(other).value)) << other;

    WeekData empty(Json::parse("{}").value, "e");
    EXPECT_FALSE(empty.songs);
    EXPECT_TRUE(empty.weekCharacters.empty());
    EXPECT_FALSE(empty.startUnlocked);
}

TEST_F(WeekTree, TemplateIsANewRecordEachCall) {
    Value a = WeekData::createWeekFile();
    Value b = WeekData::createWeekFile();
    // Records compare by identity, so equal contents do not make the two calls equal. A fresh
    // record lets one week be edited without changing the next template.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.size(), 12u);
    EXPECT_EQ(a.get("songs").at(2).at(0).asString(), "Dad Battle");
    EXPECT_EQ(a.get("songs").at(0).at(2).at(1).asInt(), 113);
    EXPECT_EQ(a.getString("weekBefore"), "tutorial");
    EXPECT_TRUE(a.getBool("startUnlocked"));
    EXPECT_EQ(a.getString("difficulties", "x"), "");
    WeekData week(a, "new");
    EXPECT_EQ(week.weekCharacters, (std::vector<std::string>{"dad", "bf", "gf"}));
}

TEST_F(WeekTree, CurrentWeekAndActiveFolder) {
    modFolder("A");
    week("mods/A", "a");
    week("assets", "b");
    WeekData::reloadWeekFiles();
    ASSERT_EQ(WeekData::weeksList, (std::vector<std::string>{"b", "a"}));

    // storyWeek is an index into weeksList, here {"b", "a"}, so 1 selects the week from mod A.
    PlayState::storyWeek = 1;
    ASSERT_TRUE(WeekData::getCurrentWeek());
    EXPECT_EQ(WeekData::getWeekFileName(), "a");
    WeekData::setDirectoryFromWeek(WeekData::getCurrentWeek());
    EXPECT_EQ(Paths::currentModDirectory, "A");

    PlayState::storyWeek = 0;
    WeekData::setDirectoryFromWeek(WeekData::getCurrentWeek());
    EXPECT_EQ(Paths::currentModDirectory, "");
    Paths::currentModDirectory = "A";
    WeekData::setDirectoryFromWeek();
    EXPECT_EQ(Paths::currentModDirectory, "");

    // With two weeks, 2 is one past the end and -1 lies before the start; both give no week and an
    // empty name.
    for (int index : {2, -1}) {
        PlayState::storyWeek = index;
        EXPECT_FALSE(WeekData::getCurrentWeek());
        EXPECT_EQ(WeekData::getWeekFileName(), "");
    }
}

TEST_F(WeekTree, WeekListNamesThatClimbOutAreRefused) {
    write("assets/weeks/weekList.txt", "../../secret\n");
    // From assets/weeks the listed name leads to this file, which exists and parses. The empty
    // list therefore comes from the refused name, not from a failed read.
    write("secret.json", "{\"storyName\": \"leak\"}");
    WeekData::reloadWeekFiles();
    EXPECT_TRUE(WeekData::weeksList.empty());
}

}  // namespace
