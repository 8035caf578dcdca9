// Stage files and the choice of a song's stage.
#include <gtest/gtest.h>

#include "ModTreeFixture.h"
#include "StageData.h"
#include "core/Json.h"

namespace {

// Follows a chart to its stage name, the stage name to a StageFile, and the file's directory into
// StageData::forceNextDirectory. Choosing a stage and converting a parsed value are checked on
// JSON literals alone, while file lookups run over the fixture's mod tree. loadDirectory joins
// these steps, so its expected results rest on the rules the other tests establish.
class StageDataTest : public ModTreeTest {
protected:
    // The directory is static and outlives the fixture, so it is cleared here to keep one test's
    // choice from reaching the next.
    void TearDown() override {
        StageData::forceNextDirectory.reset();
        ModTreeTest::TearDown();
    }
    static Value chart(const char* json) { return Json::parse(json).value; }
};

struct ChoiceCase {
    const char* chart;
    const char* stage;
};

// Needs no mod tree, because the choice depends on the chart value alone.
class StageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StageChoiceTest, ChartStageElseSongTableElseStage) {
    EXPECT_EQ(StageData::chooseStage(Json::parse(GetParam().chart).value), GetParam().stage);
}

// A "stage" that is empty or null counts as absent, so "milf" still gives "limo" and "pico" gives
// "philly". Song names match despite capitals and spaces, as "Philly Nice" shows, and an unlisted
// song or an empty chart ends at "stage".
INSTANTIATE_TEST_SUITE_P(
    Table, StageChoiceTest,
    ::testing::Values(ChoiceCase{R"({"stage": "philly", "song": "Senpai"})", "philly"},
                      ChoiceCase{R"({"song": "Philly Nice"})", "philly"},
                      ChoiceCase{R"({"song": "south"})", "spooky"},
                      ChoiceCase{R"({"song": "Satin Panties"})", "limo"},
                      ChoiceCase{R"({"song": "eggnog"})", "mall"},
                      ChoiceCase{R"({"song": "Winter Horrorland"})", "mallEvil"},
                      ChoiceCase{R"({"song": "roses"})", "school"},
                      ChoiceCase{R"({"song": "thorns"})", "schoolEvil"},
                      ChoiceCase{R"({"song": "my own song"})", "stage"},
                      ChoiceCase{R"({"stage": "", "song": "milf"})", "limo"},
                      ChoiceCase{R"({"stage": null, "song": "pico"})", "philly"},
                      ChoiceCase{R"({})", "stage"}));

TEST_F(StageDataTest, AbsentOrMistypedKeysTakeTheFallbackRecord) {
    std::optional<StageFile> file = StageData::getStageFile("philly");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->directory, "rootmod");  // "mods/" before the base file
    Paths::currentModDirectory = "ModA";
    // The same stage name now gives another directory, so the lookup must follow the current mod
    // folder at each call and not reuse the earlier answer.
    EXPECT_EQ(StageData::getStageFile("philly")->directory, "moda");
    Paths::currentModDirectory = "";

    StageFile base = StageFile::fromValue(Json::parse(R"({"directory": "week1", "defaultZoom": 1.1,
        "boyfriend": [1, 2], "opponent": "bad", "girlfriend": [7], "camera_boyfriend": ["x", 3],
        "camera_girlfriend": [], "camera_speed": 2})").value);
    EXPECT_EQ(base.defaultZoom, 1.1);
    EXPECT_EQ(base.boyfriend, (std::array<double, 2>{1, 2}));
    // A string where a list belongs is treated like a missing key and takes the whole fallback
    // pair, not zeros.
    EXPECT_EQ(base.opponent, (std::array<double, 2>{100, 100}));
    // A present list reads a missing or mistyped entry as 0.
    EXPECT_EQ(base.girlfriend, (std::array<double, 2>{7, 0}));
    // Entries are read one by one: "x" becomes 0 while the valid 3 beside it is kept.
    EXPECT_EQ(base.camera_boyfriend, (std::array<double, 2>{0, 3}));
    EXPECT_EQ(base.camera_girlfriend, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(base.camera_opponent, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(base.camera_speed, 2);
    // camera_speed has no fallback number and stays unset when absent, whereas defaultZoom becomes
    // 0.9.
    EXPECT_FALSE(StageFile::fromValue(Json::parse("{}").value).camera_speed);
    EXPECT_EQ(StageFile::fromValue(Json::parse("{}").value).defaultZoom, 0.9);
}

TEST_F(StageDataTest, MissingOrBrokenFileGivesNoRecord) {
    EXPECT_FALSE(StageData::getStageFile("nowhere"));
    // A file that exists but cannot be parsed gives the same empty result as one that is not
    // there.
    EXPECT_FALSE(StageData::getStageFile("limo"));  // not valid JSON
}

TEST_F(StageDataTest, LoadDirectoryRecordsTheChosenStagesDirectory) {
    StageData::loadDirectory(chart(R"({"song": "Philly Nice"})"));
    // The song table turns "Philly Nice" into "philly", whose "mods/" copy names "rootmod".
    EXPECT_EQ(StageData::forceNextDirectory, "rootmod");
    StageData::loadDirectory(chart(R"({"stage": "", "song": "tutorial"})"));
    EXPECT_EQ(StageData::forceNextDirectory, "base");
    StageData::loadDirectory(chart(R"({"stage": "nowhere"})"));
    // A stage without a file stores an empty string, which replaces the earlier "base" and differs
    // from the unset state.
    EXPECT_EQ(StageData::forceNextDirectory, "");
}

}  // namespace
