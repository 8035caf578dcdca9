#pragma once
// One tempo change of a chart: where it happens and the new tempo.
struct BPMChangeEvent {
    // Steps before the section where the change happens.
    int stepTime = 0;
    // Song time in milliseconds at which that section starts.
    double songTime = 0;
    // The new tempo in beats per minute.
    double bpm = 0;
};
