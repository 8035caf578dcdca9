/*
 * Turns a chart row's type value into a note type name; the negated comparison also refuses NaN
 * before the index cast.
 */
#include "editors/ChartingStateStatics.h"

#include <cmath>

std::string ChartingStateStatics::noteTypeOf(const Value& entry) {
    if (entry.isString()) return entry.asString();
    if (!entry.isNumber()) return "";
    double index = entry.asFloat();
    // The integer part indexes the list (2.5 is entry 2).
    if (!(index >= 0) || index >= static_cast<double>(noteTypeList.size())) return "";
    return std::string(noteTypeList[static_cast<std::size_t>(index)]);
}
