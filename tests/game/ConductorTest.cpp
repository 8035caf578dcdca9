// The song clock: tempo, tempo map and its trace line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "SongStep.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "ModTreeFixture.h"

namespace {

using ConductorTest = ModTreeTest;

TEST_F(ConductorTest, StartValues) {
    EXPECT_EQ(Conductor::bpm, 100);
    EXPECT_EQ(Conductor::crochet, 600);
    EXPECT_EQ(Conductor::stepCrochet, 150);
    EXPECT_EQ(Conductor::songPosition, 0);
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 10.0 / 60 * 1000);
}

TEST_F(ConductorTest, ChangeBpmSetsBeatAndStepLengths) {
    Conductor::songPosition = 1234;
    Conductor::changeBPM(150);
    EXPECT_EQ(Conductor::crochet, 400);
    EXPECT_EQ(Conductor::stepCrochet, 100);
    EXPECT_EQ(Conductor::songPosition, 1234);

    Conductor::changeBPM(0);
    EXPECT_TRUE(std::isinf(Conductor::crochet));
    EXPECT_TRUE(std::isinf(Conductor::stepCrochet));
}

TEST_F(ConductorTest, TempoMapMarksTheSectionsThatChangeTheTempo) {
    // 100 BPM is 150 ms per step; the third section goes to 200 BPM (75 ms per
    // step), the fourth back to 100, the fifth repeats 100 and adds no record.
    // The last section's fractional length counts as 8 steps.
    Value song = Json::parse(R"({"bpm": 100, "notes": [
        {"lengthInSteps": 16}, {"lengthInSteps": 16, "changeBPM": false, "bpm": 300},
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 200},
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 100},
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 100},
        {"lengthInSteps": 8.9, "changeBPM": true, "bpm": 50.5}]})")
                     .value;
    Conductor::changeBPM(150);
    Conductor::mapBPMChanges(song);

    ASSERT_EQ(Conductor::bpmChangeMap.size(), 3u);
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 32);
    EXPECT_EQ(Conductor::bpmChangeMap[0].songTime, 4800);
    EXPECT_EQ(Conductor::bpmChangeMap[0].bpm, 200);
    EXPECT_EQ(Conductor::bpmChangeMap[1].stepTime, 48);
    EXPECT_EQ(Conductor::bpmChangeMap[1].songTime, 6000);
    EXPECT_EQ(Conductor::bpmChangeMap[1].bpm, 100);
    // The repeated tempo still advanced steps and time.
    EXPECT_EQ(Conductor::bpmChangeMap[2].stepTime, 80);
    EXPECT_EQ(Conductor::bpmChangeMap[2].songTime, 10800);
    EXPECT_EQ(Conductor::bpmChangeMap[2].bpm, 50.5);
    // The tempo map leaves the current tempo alone.
    EXPECT_EQ(Conductor::bpm, 150);
    EXPECT_TRUE(trace.contains(
        "new BPM map BUDDY [{stepTime: 32, songTime: 4800, bpm: 200},{stepTime: 48, songTime: 6000, bpm: 100},"
        "{stepTime: 80, songTime: 10800, bpm: 50.5}]"));
}

TEST_F(ConductorTest, ChartWithoutChangesHasAnEmptyMap) {
    Conductor::bpmChangeMap = {{1, 2, 3}};
    Conductor::mapBPMChanges(Json::parse(R"({"bpm": 120, "notes": [{}, {"lengthInSteps": 16}]})").value);
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
    EXPECT_TRUE(trace.contains("new BPM map BUDDY []"));
    // The same sections followed by a change show the totals they added:
    // the section without a length counts 16 steps like the other.
    Conductor::mapBPMChanges(
        Json::parse(R"({"bpm": 120, "notes": [{}, {"lengthInSteps": 16}, {"changeBPM": true, "bpm": 60}]})").value);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 32);
    EXPECT_EQ(Conductor::bpmChangeMap[0].songTime, 4000);
    // A record without sections is harmless too.
    Conductor::mapBPMChanges(Value());
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

struct SectionLengthCase {
    const char* name;
    const char* firstSections;  // JSON of the sections before a change to 200 BPM
    int stepTime;
    double songTime;
};

class ConductorSectionLength : public ModTreeTest, public ::testing::WithParamInterface<SectionLengthCase> {};

// At 100 BPM a step is 150 ms; a section whose length is missing or not a
// number counts 16 steps, a numeric length (0 included) counts as given.
TEST_P(ConductorSectionLength, MissingOrNonNumericLengthsCountSixteenSteps) {
    const SectionLengthCase& c = GetParam();
    Conductor::mapBPMChanges(Json::parse(std::string(R"({"bpm": 100, "notes": [)") + c.firstSections +
                                         R"(, {"changeBPM": true, "bpm": 200}]})")
                                 .value);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, c.stepTime);
    EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap[0].songTime, c.songTime);
    EXPECT_EQ(Conductor::bpmChangeMap[0].bpm, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConductorSectionLength,
    ::testing::Values(SectionLengthCase{"TwoEmptySections", "{}, {}", 32, 4800},
                      SectionLengthCase{"NullLength", R"({"lengthInSteps": null})", 16, 2400},
                      SectionLengthCase{"TextLength", R"({"lengthInSteps": "8"})", 16, 2400},
                      SectionLengthCase{"BoolLength", R"({"lengthInSteps": true})", 16, 2400},
                      SectionLengthCase{"ListLength", R"({"lengthInSteps": [4]})", 16, 2400},
                      SectionLengthCase{"ZeroLength", R"({"lengthInSteps": 0})", 0, 0},
                      SectionLengthCase{"FractionDropped", R"({"lengthInSteps": 4.75})", 4, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConductorTest, ATempoNotAboveZeroIsNoChange) {
    // Sections asking for 0 or a negative tempo keep 100 BPM in force, so the
    // zero-length section after them and the real change stay finite.
    Value song = Json::parse(R"({"bpm": 100, "notes": [
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 0},
        {"lengthInSteps": 0, "changeBPM": true, "bpm": -20},
        {"lengthInSteps": 16},
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 200}]})")
                     .value;
    Conductor::mapBPMChanges(song);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 32);
    EXPECT_EQ(Conductor::bpmChangeMap[0].songTime, 4800);
    EXPECT_EQ(Conductor::bpmChangeMap[0].bpm, 200);
    // The chart keeps the values it was given.
    EXPECT_EQ(song.getArray("notes")->at(0).getFloat("bpm", -1), 0);
}

TEST_F(ConductorTest, ASongTempoOfZeroGivesFiniteStepTimes) {
    // A song tempo that is no tempo (0, negative, too fast, not a number) is
    // no tempo at all: the chart is timed at 100 BPM (150 ms a step).
    for (const char* bpm : {"0", "-120", "1e308", "\"fast\"", "null"}) {
        SCOPED_TRACE(bpm);
        Conductor::mapBPMChanges(Json::parse(std::string(R"({"bpm": )") + bpm + R"(, "notes": [
            {"lengthInSteps": 16}, {"lengthInSteps": 0},
            {"lengthInSteps": 16, "changeBPM": true, "bpm": 120},
            {"lengthInSteps": 16, "changeBPM": true, "bpm": 60}]})")
                                     .value);
        ASSERT_EQ(Conductor::bpmChangeMap.size(), 2u);
        EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 16);
        EXPECT_EQ(Conductor::bpmChangeMap[0].songTime, 2400);
        EXPECT_EQ(Conductor::bpmChangeMap[1].stepTime, 32);
        EXPECT_EQ(Conductor::bpmChangeMap[1].songTime, 4400);
    }

    // Screens count steps from such a clock without a hang or an undefined step.
    Conductor::bpmChangeMap.clear();
    Conductor::changeBPM(0);
    for (double position : {0.0, 1500.0, -300.0}) {
        Conductor::songPosition = position;
        EXPECT_EQ(SongStep::at(false, 0), 0) << position;
        EXPECT_EQ(SongStep::at(true, 0), 0) << position;
    }
}

struct JudgeCase {
    const char* name;
    double diff;
    const char* rating;
};

class ConductorJudge : public ModTreeTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(ConductorJudge, DefaultWindowsAreInclusive) {
    ClientPrefs::resetToDefaults();
    EXPECT_EQ(Conductor::judgeNote(nullptr, GetParam().diff), GetParam().rating);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConductorJudge,
                         ::testing::Values(JudgeCase{"AtSick", 45, "sick"}, JudgeCase{"PastSick", 45.5, "good"},
                                           JudgeCase{"AtGood", 90, "good"}, JudgeCase{"AtBad", 135, "bad"},
                                           JudgeCase{"PastBad", 135.01, "shit"}, JudgeCase{"Negative", -500, "sick"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConductorTest, JudgementReadsTheWindowsAtEachCall) {
    ClientPrefs::resetToDefaults();
    ClientPrefs::sickWindow = 20;
    EXPECT_EQ(Conductor::judgeNote(nullptr, 30), "good");
    // Windows need not grow: below a smaller good window it is still sick.
    ClientPrefs::sickWindow = 60;
    ClientPrefs::goodWindow = 30;
    EXPECT_EQ(Conductor::judgeNote(nullptr, 50), "sick");
    ClientPrefs::resetToDefaults();
}

}  // namespace
