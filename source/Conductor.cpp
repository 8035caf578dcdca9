#include "Conductor.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "ClientPrefs.h"
#include "Section.h"
#include "Song.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

namespace {

constexpr double kStartBpm = 100;

double safeZoneOf(double safeFrames) { return safeFrames / 60 * 1000; }

}  // namespace

double Conductor::bpm = kStartBpm;
double Conductor::crochet = 60 / kStartBpm * 1000;
double Conductor::stepCrochet = 60 / kStartBpm * 1000 / 4;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
// From the settings' start value (a constant, so it is in place before this runs).
double Conductor::safeZoneOffset = safeZoneOf(ClientPrefs::safeFrames);
SharedList<BPMChangeEvent> Conductor::bpmChangeMap;

void Conductor::changeBPM(double newBpm) {
    bpm = newBpm;
    crochet = 60 / newBpm * 1000;
    stepCrochet = crochet * 0.25;
}

void Conductor::mapBPMChanges(const Value& song) {
    // A new list replaces the old one, which scripts may still hold.
    SharedList<BPMChangeEvent> map;
    double curBpm = Song::tempoOf(song);
    int stepTotal = 0;
    double timeTotal = 0;
    ArrayRef sections = song.getArray("notes");
    for (size_t i = 0; sections && i < sections->size(); ++i) {
        const Value& section = sections->at(i);
        // A value that is no tempo is no change: the tempo in force stays.
        const double sectionBpm = section.getFloat("bpm");
        if (section.getBool("changeBPM") && Song::isTempo(sectionBpm) && sectionBpm != curBpm) {
            curBpm = sectionBpm;
            map.push_back({stepTotal, timeTotal, curBpm});
        }
        const int sectionSteps = Section::stepsIn(section);
        // Step counts of absurd charts saturate instead of overflowing.
        stepTotal = toInt32(static_cast<std::int64_t>(stepTotal) + sectionSteps);
        // Sections played at a song tempo that is not above 0 take no time, so
        // no change lands at an infinite or undefined time.
        const double stepLength = 60 / curBpm * 1000 / 4;
        if (std::isfinite(stepLength)) timeTotal += stepLength * sectionSteps;
    }
    bpmChangeMap = std::move(map);
    Log::trace("new BPM map BUDDY " + describe(bpmChangeMap));
}

std::string Conductor::judgeNote(const Ref<Note>& /*note*/, double diff) {
    const std::pair<int, const char*> windows[] = {
        {ClientPrefs::sickWindow, "sick"}, {ClientPrefs::goodWindow, "good"}, {ClientPrefs::badWindow, "bad"}};
    for (const auto& [window, name] : windows)
        if (diff <= window) return name;
    return "shit";
}

std::string Conductor::describe(const SharedList<BPMChangeEvent>& map) { return Std::string(Value(map.array())); }

void Conductor::resetForTests() {
    changeBPM(kStartBpm);
    songPosition = 0;
    lastSongPos = 0;
    offset = 0;
    safeZoneOffset = safeZoneOf(ClientPrefs::safeFrames);
    bpmChangeMap.clear();
}

// ---- Reflection: scripts and the chart editor read the clock by name -------


REFLECT_STATICS(Conductor, "Conductor") {
    c.staticField("bpm", &Conductor::bpm);
    c.staticField("crochet", &Conductor::crochet);
    c.staticField("stepCrochet", &Conductor::stepCrochet);
    c.staticField("songPosition", &Conductor::songPosition);
    c.staticField("lastSongPos", &Conductor::lastSongPos);
    c.staticField("offset", &Conductor::offset);
    c.staticField("safeZoneOffset", &Conductor::safeZoneOffset);
    c.staticField("bpmChangeMap", &Conductor::bpmChangeMap);
    c.staticMethod("changeBPM", [](double newBpm) { Conductor::changeBPM(newBpm); });
    c.staticMethod("mapBPMChanges", [](Value song) { Conductor::mapBPMChanges(song); });
    c.staticMethod("judgeNote", [](Value /*note*/, double diff) { return Conductor::judgeNote(nullptr, diff); }, {0.0});
}
