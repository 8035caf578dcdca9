/*
 * Defines the shared gameplay statics and puts them back to their starting values.
 */
#include "PlayStateStatics.h"

Value PlayStateStatics::SONG;
bool PlayStateStatics::isPixelStage = false;
std::optional<double> PlayStateStatics::runningSongSpeed;

void PlayStateStatics::resetForTests() {
    SONG = Value();
    isPixelStage = false;
    runningSongSpeed.reset();
}
