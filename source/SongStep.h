#pragma once
// The step of the song clock that screens and overlays count.
#include <cmath>

#include "Conductor.h"
#include "core/Std.h"

class SongStep {
public:
    // The step at the current song position. Screens use the last tempo
    // change at or before the position and subtract the note offset; overlays
    // use the last change strictly before it and no offset.
    static int at(bool overlay, double noteOffset) {
        BPMChangeEvent reached{};
        for (const BPMChangeEvent& change : Conductor::bpmChangeMap) {
            bool passed = overlay ? change.songTime < Conductor::songPosition
                                  : change.songTime <= Conductor::songPosition;
            if (passed) reached = change;
        }
        double position = Conductor::songPosition - (overlay ? 0 : noteOffset);
        double steps = std::floor((position - reached.songTime) / Conductor::stepCrochet);
        return toInt32(reached.stepTime + steps);
    }

    // floor(step / 4), toward negative infinity.
    static int beatOf(int step) { return static_cast<int>(std::floor(step * 0.25)); }
};
