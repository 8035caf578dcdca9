// The Events tab: the event the event column places and the events of the
// selected event entry.
#include "editors/ChartingState.h"

void ChartingState::addEventsUI() { addEmptyTab("Events"); }
