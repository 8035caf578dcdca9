// The Note tab: the selected note's hold, time and type, and the note types
// the editor offers.
#include "editors/ChartingState.h"

void ChartingState::addNoteUI() { addEmptyTab("Note"); }

void ChartingState::updateNoteUI() {}
