// The Section tab: the shown section's settings and the section tools.
#include "editors/ChartingState.h"

void ChartingState::addSectionUI() { addEmptyTab("Section"); }
