/*
 * Counts tenths crossed past the half second: 0.58 held plus 0.14 goes from 0 to 2, two steps.
 */
#include "HeldSelection.h"

#include <cmath>

#include "core/Std.h"

int HeldSelection::repeatSteps(double& holdTime, double elapsed) {
    const double before = std::floor((holdTime - 0.5) * 10);
    holdTime += elapsed;
    const double after = std::floor((holdTime - 0.5) * 10);
    if (holdTime > 0.5 && after - before > 0) return toInt32(after - before);
    return 0;
}
