#pragma once
// One tempo change of a chart: where it happens and the new tempo. Scripts
// see it as a record with the same three fields.
#include "core/ValueRecord.h"
#include "core/ValueTraits.h"

struct BPMChangeEvent {
    // Steps before the section where the change happens.
    int stepTime = 0;
    // Song time in milliseconds at which that section starts.
    double songTime = 0;
    // The new tempo in beats per minute.
    double bpm = 0;
};

// A record {stepTime, songTime, bpm}; an entry that is no record reads as a
// change with every field 0.
template <>
struct ValueTraits<BPMChangeEvent> {
    static constexpr FieldType type = FieldType::Record;
    static Value toValue(const BPMChangeEvent& change) {
        return Value(ValueRecord::make({{"stepTime", change.stepTime}, {"songTime", change.songTime}, {"bpm", change.bpm}}));
    }
    static bool read(const Value& v, BPMChangeEvent& out) {
        if (!v.isRecord() && !v.isMap()) return false;
        out = {v.getInt("stepTime"), v.getFloat("songTime"), v.getFloat("bpm")};
        return true;
    }
};
