// A week file: parsed, then read through the week's typed accessors, its
// song rows and its difficulty text as the song list and story menu read them.
#include "FreeplayState.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "WeekData.h"
#include "core/Json.h"
#include "core/ValueArray.h"

FUZZ_TARGET(week) {
    FuzzSupport::Sandbox sandbox;
    Value record = Json::parseOrNull(FuzzTargets::text(data, size), "week");
    if (!record.isRecord()) return;
    auto week = makeRef<WeekData>(record, "fuzz");
    if (week->songs)
        for (const Value& row : *week->songs) (void)FreeplayState::readSongRow(row);
    (void)FreeplayState::weekDifficulties(week->difficulties);
}
