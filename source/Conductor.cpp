#include "Conductor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/Trace.h"

namespace {

constexpr double kStartBpm = 100;
// The settings' default safe frames: 10 frames of 1/60 s.
constexpr double kDefaultSafeFrames = 10;

// Shortest text that reads back as the same number; whole numbers without ".0".
std::string numberText(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Step counts of absurd charts saturate instead of overflowing.
int saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

double Conductor::bpm = kStartBpm;
double Conductor::crochet = 60 / kStartBpm * 1000;
double Conductor::stepCrochet = 60 / kStartBpm * 1000 / 4;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
double Conductor::safeZoneOffset = kDefaultSafeFrames / 60 * 1000;
std::vector<BPMChangeEvent> Conductor::bpmChangeMap;

void Conductor::changeBPM(double newBpm) {
    bpm = newBpm;
    crochet = 60 / newBpm * 1000;
    stepCrochet = crochet * 0.25;
}

void Conductor::mapBPMChanges(double songBpm, std::span<const SectionTempo> sections) {
    std::vector<BPMChangeEvent> map;
    double curBpm = songBpm;
    int stepTotal = 0;
    double timeTotal = 0;
    for (const SectionTempo& section : sections) {
        if (section.changeBPM && section.bpm != curBpm) {
            curBpm = section.bpm;
            map.push_back({stepTotal, timeTotal, curBpm});
        }
        int sectionSteps = section.lengthInSteps;
        stepTotal = saturatingAdd(stepTotal, sectionSteps);
        timeTotal += (60 / curBpm * 1000 / 4) * sectionSteps;
    }
    bpmChangeMap = std::move(map);
    Log::trace("new BPM map BUDDY " + describe(bpmChangeMap));
}

std::string Conductor::describe(const std::vector<BPMChangeEvent>& map) {
    std::string text = "[";
    for (size_t i = 0; i < map.size(); ++i) {
        if (i > 0) text += ",";
        text += "{stepTime: " + std::to_string(map[i].stepTime) + ", songTime: " + numberText(map[i].songTime) +
                ", bpm: " + numberText(map[i].bpm) + "}";
    }
    return text + "]";
}

void Conductor::resetForTests() {
    changeBPM(kStartBpm);
    songPosition = 0;
    lastSongPos = 0;
    offset = 0;
    safeZoneOffset = kDefaultSafeFrames / 60 * 1000;
    bpmChangeMap.clear();
}
