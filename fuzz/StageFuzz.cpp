// A stage file: parsed, then read through its typed accessors.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "StageData.h"
#include "core/Json.h"

FUZZ_TARGET(stage) {
    FuzzSupport::Sandbox sandbox;
    Value record = Json::parseOrNull(FuzzTargets::text(data, size), "stage");
    if (record.isRecord() || record.isMap()) StageFile::fromValue(record);
}
