#pragma once
// What the song clock reads of one chart section to build its tempo map.
struct SectionTempo {
    // True when the section sets a new tempo (a missing value counts as false).
    bool changeBPM = false;
    // The section's tempo, used when changeBPM is true.
    double bpm = 0;
    // The section's length in whole steps.
    int lengthInSteps = 16;
};
