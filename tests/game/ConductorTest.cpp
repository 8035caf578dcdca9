// The song clock: tempo, tempo map and its trace line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "core/Json.h"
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
    // A record without sections is harmless too.
    Conductor::mapBPMChanges(Value());
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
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
