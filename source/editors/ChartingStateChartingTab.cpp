// The Charting tab: the editor's own preferences (waveform, vortex, warnings,
// mutes, hit sounds, metronome, auto-scrolling) and the two volumes.
#include "editors/ChartingState.h"

void ChartingState::addChartingUI() { addEmptyTab("Charting"); }
