// Making and changing single chart entries: the mouse on the grid places,
// deletes and selects notes and event entries.
#include "editors/ChartingState.h"

void ChartingState::handleGridMouse() {}
