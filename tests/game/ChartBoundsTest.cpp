// Charts from a mod folder whose numbers would size the game's lists and
// loops past anything playable: each is held to its bound with one trace line
// naming the file and the field, and the song still counts in and plays.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChartBudget.h"
#include "ClientPrefs.h"
#include "DialoguePlayFixture.h"
#include "Note.h"
#include "Song.h"
#include "openfl/media/Sound.h"

namespace {

namespace fs = std::filesystem;

// A section of four rows (one a short hold) with extra keys.
std::string sectionJson(const std::string& extraKeys = "", const std::string& sustain = "300") {
    return R"({"mustHitSection": true, "sectionNotes": [[1000, 0, 0], [1500, 1, )" + sustain +
           R"(], [2000, 6, 0], [2500, 3, 0]])" + (extraKeys.empty() ? "" : ", " + extraKeys) + "}";
}

std::string chartJson(const std::string& song, const std::string& bpm, const std::string& sections) {
    return R"({"song": {"song": ")" + song + R"(", "bpm": )" + bpm + R"(, "speed": 1, "needsVoices": false,
        "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage", "notes": [)" +
           sections + "]}}";
}

class ChartBoundsTest : public DialoguePlayFixture {
protected:
    void TearDown() override {
        DialoguePlayFixture::TearDown();
        ClientPrefs::resetToDefaults();
    }
    std::size_t madeNotes() const {
        return state->unspawnNotes.size() + (state->notes ? state->notes->members.size() : 0);
    }
    // Writes the mod's copy of a song's chart.
    void writeChart(const std::string& key, const std::string& json) {
        fs::create_directories("mods/data/" + key);
        std::ofstream("mods/data/" + key + "/" + key + ".json") << json;
    }
    int tracedStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : trace.lines()) n += line.starts_with(prefix);
        return n;
    }
    // The countdown runs and the song starts.
    void expectTheSongStarts() {
        ASSERT_TRUE(stepUntil([&] { return state->startedCountdown; }, 120)) << "no countdown";
        EXPECT_TRUE(std::isfinite(Conductor::crochet));
        EXPECT_TRUE(stepUntil([&] { return !state->startingSong; }, 600)) << "the song never started";
    }
};

struct OutOfRangeCase {
    const char* name;
    std::string bpm;
    std::string sections;
    // The start of the one trace line about it.
    std::string traced;
};

class ChartNumbersOutOfRange : public ChartBoundsTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(ChartNumbersOutOfRange, AreTracedOnceAndTheSongPlays) {
    const OutOfRangeCase& c = GetParam();
    writeChart("tutorial", chartJson("Tutorial", c.bpm, c.sections));
    play("tutorial", false);
    EXPECT_EQ(tracedStartingWith("Chart data/tutorial/tutorial.json: " + c.traced), 1);
    expectTheSongStarts();
    // Nothing past what the song can hold: the four rows and a hold that ends
    // with the instrumental at the latest.
    EXPECT_LT(madeNotes(), 2000u);
    EXPECT_TRUE(Song::isTempo(Conductor::bpm));
}

const std::string kSection = sectionJson();

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartNumbersOutOfRange,
    ::testing::Values(
        OutOfRangeCase{"SongBpmHuge", "1e308", kSection, "\"bpm\" "},
        OutOfRangeCase{"SongBpmZero", "0", kSection, "\"bpm\" 0 "},
        OutOfRangeCase{"SongBpmNegative", "-120", kSection, "\"bpm\" -120 "},
        OutOfRangeCase{"SongBpmText", "\"fast\"", kSection, "\"bpm\" fast "},
        OutOfRangeCase{"SongBpmMissing", "null", kSection, "\"bpm\" null"},
        OutOfRangeCase{"SustainHuge", "100", sectionJson("", "1e308"), "\"sustain length\" "},
        OutOfRangeCase{"SustainNegative", "100", sectionJson("", "-5"), "\"sustain length\" -5 "},
        OutOfRangeCase{"StepsHuge", "100", kSection + ", " + sectionJson(R"("lengthInSteps": 1e12)"),
                       "\"lengthInSteps\" "},
        OutOfRangeCase{"StepsNegative", "100", sectionJson(R"("lengthInSteps": -16)"), "\"lengthInSteps\" -16 "},
        OutOfRangeCase{"SectionBpmZero", "100", kSection + ", " + sectionJson(R"("changeBPM": true, "bpm": 0)"),
                       "\"bpm\" 0 of section 1"},
        OutOfRangeCase{"SectionBpmNegative", "100",
                       kSection + ", " + sectionJson(R"("changeBPM": true, "bpm": -120)"),
                       "\"bpm\" -120 of section 1"},
        OutOfRangeCase{"SectionBpmHuge", "100",
                       sectionJson(R"("changeBPM": true, "bpm": 1e308)") + ", " +
                           sectionJson(R"("changeBPM": true, "bpm": 1e308)"),
                       "\"bpm\" "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartBoundsTest, AChartInRangeTracesNothing) {
    writeChart("tutorial", chartJson("Tutorial", "100", kSection + ", " + sectionJson(R"("lengthInSteps": 1024)")));
    play("tutorial", false);
    EXPECT_EQ(tracedStartingWith("Chart data/tutorial/tutorial.json"), 0);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
}

// Ten thousand rows holding for 1e9 ms each: the holds stop at the song's
// end and the chart's pieces at what can be played, far below a dense chart's
// notes, with one trace line naming the song. Without an instrumental the
// song lasts until its last hold ends, so only the chart's piece budget holds
// the notes to a dense chart's.
class EndlessHolds : public ChartBoundsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndlessHolds, StopAtTheSongsEndAndAtTheChartsBudget) {
    const bool withInstrumental = GetParam();
    const std::string key = withInstrumental ? "tutorial" : "quiet";
    const std::string name = withInstrumental ? "Tutorial" : "Quiet";
    std::string rows;
    for (int i = 0; i < 10000; ++i) {
        if (i > 0) rows += ",";
        rows += "[" + std::to_string(i * 7) + ", " + std::to_string(i % 8) + ", 1e9]";
    }
    writeChart(key, chartJson(name, "100", R"({"mustHitSection": true, "sectionNotes": [)" + rows + "]}"));
    play(key, false);
    const std::size_t made = madeNotes();
    EXPECT_GT(made, 10000u);
    EXPECT_LE(made, 10000u + Song::kHoldPieceBudget);
    EXPECT_LT(made, 139889u);
    EXPECT_EQ(tracedStartingWith("Song \"" + name + "\" holds longer than can be played"), 1);
    if (withInstrumental) {
        // No piece lies past the instrumental's end.
        const double songEnd = Paths::inst("tutorial")->length();
        for (const Ref<Note>& note : state->unspawnNotes)
            if (note->isSustainNote) EXPECT_LE(note->strumTime, songEnd + Conductor::stepCrochet);
    }
    expectTheSongStarts();
}

INSTANTIATE_TEST_SUITE_P(Instrumental, EndlessHolds, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Present" : "Missing"; });

TEST(ChartBudgetTest, CutsNotesAndHoldsAtTheirBudgetsWithOneTraceLine) {
    TraceCapture trace;
    ChartBudget budget("Song", 60000, 150);
    for (std::size_t i = 0; i < Song::kNoteBudget; ++i) ASSERT_TRUE(budget.takeNote()) << i;
    EXPECT_FALSE(budget.takeNote());
    EXPECT_FALSE(budget.takeNote());

    // A hold ends with the song: from 59 000 ms, 1 000 ms is left (6 steps, 7 pieces).
    EXPECT_EQ(budget.takeHoldPieces(59000, 1e308), 7);
    EXPECT_EQ(budget.takeHoldPieces(60000, 1e9), 0);
    EXPECT_EQ(budget.takeHoldPieces(70000, 1e9), 0);
    // Sixteen pieces a step of the song (401 steps) in all.
    int total = 7;
    for (int i = 0; i < 100; ++i) total += budget.takeHoldPieces(0, 1e9);
    EXPECT_EQ(total, 16 * 401);

    int lines = 0;
    for (const std::string& line : trace.lines()) lines += line.starts_with("Song \"Song\"");
    EXPECT_EQ(lines, 2);
}

TEST(ChartBudgetTest, TheWholeChartStopsAtItsPieceBudget) {
    // A song of a day at a fast tempo could hold far more than that.
    ChartBudget budget("Long", 86400000, 15);
    std::size_t total = 0;
    for (int i = 0; i < 100; ++i) total += static_cast<std::size_t>(budget.takeHoldPieces(0, 1e300));
    EXPECT_EQ(total, Song::kHoldPieceBudget);
}

// A song whose instrumental is missing or cannot be decoded: the clock runs
// on the frame time, and the song ends after its last note.
class SilentSong : public ChartBoundsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SilentSong, EndsAfterItsLastNote) {
    writeChart("quiet", chartJson("Quiet", "100", sectionJson()));
    if (GetParam()) {
        fs::create_directories("mods/songs/quiet");
        std::ofstream("mods/songs/quiet/Inst.ogg") << "not a sound at all";
    }
    ClientPrefs::gameplaySettings->set("botplay", true);
    play("quiet", false);
    expectTheSongStarts();
    EXPECT_GT(state->songLength, 2500);
    // The last note is at 2.5 s: the song is over well before 5 s.
    EXPECT_TRUE(stepUntil([&] { return state->endingSong; }, 300)) << "the song never ended";
    EXPECT_GE(Conductor::songPosition, 2500);
}

INSTANTIATE_TEST_SUITE_P(Instrumental, SilentSong, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Undecodable" : "Missing"; });

}  // namespace
