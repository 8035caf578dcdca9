// A week file: parsed, then read through the week's typed accessors.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "WeekData.h"
#include "core/Json.h"

FUZZ_TARGET(week) {
    FuzzSupport::Sandbox sandbox;
    Value record = Json::parseOrNull(FuzzTargets::text(data, size), "week");
    if (record.isRecord()) makeRef<WeekData>(record, "fuzz");
}
