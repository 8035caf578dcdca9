// The chart loader over fixture chart files: names in the song path form,
// mod copies before base ones, the trailing-text cut, the legacy migrations
// and every failure giving no record.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ChartTreeFixture.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

namespace {

// Loads fixture charts through Song::loadFromJson and judges the result by the returned record,
// the trace and StageData::forceNextDirectory. The table-driven test checks which copy of a chart
// answered, or that none did. The fixture tests then look inside the records at migrated events,
// kept keys and the directory a successful load leaves in that static. The cutting and parsing
// steps are also called directly on strings, so their edge cases need no files.
struct LoadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    std::string jsonInput;
    std::string folder;
    std::string modDirectory;
    std::optional<std::string> expectedSong;  // no value: a load failure
};

class SongLoad : public ChartTreeTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SongLoad, ReadsTheRightCopyOrNothing) {
    const LoadCase& c = GetParam();
    Paths::currentModDirectory = c.modDirectory;
    SongRecord record = Song::loadFromJson(c.jsonInput, c.folder);
    if (!c.expectedSong) {
        EXPECT_TRUE(record.isNull());
        // A null record alone does not tell the caller why, so each failing row must also leave
        // this text in the trace.
        EXPECT_TRUE(trace.contains("Could not load chart")) << "a failure leaves a trace line";
        return;
    }
    ASSERT_TRUE(record.isRecord());
    // The fixture copies differ in their "song" text, so this string identifies the file that was
    // read.
    EXPECT_EQ(record.getString("song"), *c.expectedSong);
    EXPECT_EQ(record.get("validScore"), Value(true));
}

// The same name and folder give "mods root copy" with no mod folder set and "mod folder copy" with
// "ModA"; "only-base" falls through both to the base file. A song name that climbs out of the tree
// fails the load, while a mod folder of "../.." does not: the base copy still answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongLoad,
    ::testing::Values(
        // Names: lower case, spaces to "-", both parts.
        LoadCase{"NormalisedNames", "Dad Battle-Hard", "Dad Battle", "", "mods root copy"},
        LoadCase{"ModFolderFirst", "Dad Battle-Hard", "Dad Battle", "ModA", "mod folder copy"},
        LoadCase{"ModsRootWhenModFolderLacksIt", "mod-root", "mod-root", "ModA", "mods root"},
        LoadCase{"BaseWhenNoModCopy", "only-base", "only base", "ModA", "only base"},
        LoadCase{"TrailingTextIsCut", "tails", "tails", "", "stray tail"},
        LoadCase{"EventsOnlyChartLoads", "events-only", "broken", "", "x"},
        // Failures.
        LoadCase{"BraceInTailLeavesBadJson", "brace-tail", "tails", "", std::nullopt},
        LoadCase{"Missing", "nowhere", "nowhere", "", std::nullopt},
        LoadCase{"EmptyFile", "empty", "broken", "", std::nullopt},
        LoadCase{"NoClosingBrace", "no-brace", "broken", "", std::nullopt},
        LoadCase{"NotJson", "not-json", "broken", "", std::nullopt},
        LoadCase{"NoSongKey", "no-song", "broken", "", std::nullopt},
        LoadCase{"SongNotARecord", "song-not-record", "broken", "", std::nullopt},
        LoadCase{"NeitherNotesNorEvents", "no-notes", "broken", "", std::nullopt},
        LoadCase{"NameLeavingTheTree", "../../../../secret", "x", "", std::nullopt},
        LoadCase{"ModFolderLeavingTheTree", "only-base", "only-base", "../..", "only base"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongCut, DropsEverythingAfterTheLastBrace) {
    // The blanks before the opening brace go too, not just the text after the closing one.
    EXPECT_EQ(Song::cutTrailingText("  {\"a\": 1}\n\n x "), "{\"a\": 1}");
    // The cut goes to the last brace in the text and does not match pairs, so a stray brace in the
    // tail survives and the result is not valid JSON.
    EXPECT_EQ(Song::cutTrailingText("{} } tail"), "{} }");
    // Without a closing brace nothing is kept, so such a file reaches the parser as empty text.
    EXPECT_EQ(Song::cutTrailingText("no brace at all"), "");
    EXPECT_EQ(Song::cutTrailingText(""), "");
}

TEST_F(ChartTreeTest, LegacyChartIsMigratedInPlace) {
    SongRecord song = Song::loadFromJson("legacy", "legacy");
    ASSERT_TRUE(song.isRecord());
    EXPECT_EQ(song.get("validScore"), Value(true));
    EXPECT_EQ(song.getString("gfVersion"), "gf-car");
    // has() is checked beside isNull() to show that the key is still there and holds null, rather
    // than having been removed.
    EXPECT_TRUE(song.has("player3"));
    EXPECT_TRUE(song.get("player3").isNull());
    EXPECT_EQ(Json::stringify(song.get("customKey")), "{\"kept\":true}");

    // One entry per old row, in section and row order; neighbours both move.
    EXPECT_EQ(Json::stringify(song.get("events")),
              "[[1000,[[\"Hey!\",\"BF\",\"0.6\"]]],[1000,[[\"Play Animation\",\"hey\",\"dad\"]]],"
              "[2000,[[\"Change Scroll Speed\",\"1.5\",0]]]]");
    const Value& sections = song.get("notes");
    // Only ordinary notes remain once the event rows have moved to "events"; a fourth element such
    // as "Hurt Note" stays with its note.
    EXPECT_EQ(Json::stringify(sections.at(0).get("sectionNotes")), "[[500,1,0],[1200,2,300,\"Hurt Note\"]]");
    // Entries that cannot be read as event rows, here an empty list and a string, neither fail the
    // load nor get dropped. The numeric note type 3 also stays a number.
    EXPECT_EQ(Json::stringify(sections.at(1).get("sectionNotes")), "[[],\"not a row\",[2400,5,0,3]]");
    EXPECT_EQ(sections.at(2), Value("not a section"));
}

TEST_F(ChartTreeTest, PresentKeysAreLeftAlone) {
    SongRecord both = Song::loadFromJson("both-gf", "legacy");
    ASSERT_TRUE(both.isRecord());
    EXPECT_EQ(both.getString("gfVersion"), "gf-christmas");
    // With "gfVersion" already present, "player3" is neither copied over it nor set to null,
    // unlike in the legacy chart.
    EXPECT_EQ(both.getString("player3"), "gf-pixel");

    // An "events" list, even empty, stops the migration: old rows stay.
    SongRecord kept = Song::loadFromJson("kept-rows", "legacy");
    ASSERT_TRUE(kept.isRecord());
    EXPECT_EQ(kept.get("events").size(), 0u);
    EXPECT_EQ(kept.get("notes").at(0).get("sectionNotes").size(), 1u);
    // Keys the loader does not fill stay absent.
    EXPECT_FALSE(kept.has("stage"));
    EXPECT_FALSE(kept.has("needsVoices"));
}

TEST_F(ChartTreeTest, OnlyChartsChooseTheStageDirectory) {
    SongRecord events = Song::loadFromJson("events", "Some Song");
    ASSERT_TRUE(events.isRecord());
    EXPECT_EQ(events.get("events").size(), 1u);
    // The name "events" loads a record but must leave the directory unset, since an events file is
    // no chart to pick a stage from.
    EXPECT_FALSE(StageData::forceNextDirectory.has_value());
    // The comparison is on the name as passed: "Events" reads the same file.
    EXPECT_TRUE(Song::loadFromJson("Events", "Some Song").isRecord());
    EXPECT_EQ(StageData::forceNextDirectory, "week1");
    // A failed load chooses nothing.
    StageData::forceNextDirectory.reset();
    EXPECT_TRUE(Song::loadFromJson("no-notes", "broken").isNull());
    EXPECT_FALSE(StageData::forceNextDirectory.has_value());
    // A chart without "stage" takes the song table's stage, here "stage".
    SongRecord chart = Song::loadFromJson("Dad Battle-Hard", "Dad Battle");
    ASSERT_TRUE(chart.isRecord());
    EXPECT_EQ(chart.getString("song"), "mods root copy");
    // The reset above makes this value the work of this load, not a leftover from "Events".
    EXPECT_EQ(StageData::forceNextDirectory, "week1");
}

TEST(SongParse, SetsValidScoreAndRefusesOtherShapes) {
    // This test has no fixture, so it switches the log's echo off for the refused inputs itself
    // and on again at the end.
    Log::setEcho(false);
    // The false in the text must come back as true: the parser overwrites the key instead of
    // filling it only when absent.
    SongRecord song = Song::parseJSONshit("{\"song\": {\"song\": \"a\", \"validScore\": false}, \"other\": 1}");
    ASSERT_TRUE(song.isRecord());
    EXPECT_EQ(song.get("validScore"), Value(true));
    EXPECT_TRUE(Song::parseJSONshit("[]").isNull());
    EXPECT_TRUE(Song::parseJSONshit("{\"song\": [1]}").isNull());
    // Input that is both deeply nested and never closed must still end in a null record.
    EXPECT_TRUE(Song::parseJSONshit(std::string(2000, '[')).isNull());
    Log::setEcho(true);
}

}  // namespace
