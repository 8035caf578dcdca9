// The chart reader: the text cut after its last brace, the "song" record,
// the migration of old charts (gf key, event rows) and the stage choice.
#include "ChartBudget.h"
#include "Conductor.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Song.h"
#include "StageData.h"

FUZZ_TARGET(chart) {
    FuzzSupport::Sandbox sandbox;
    std::string text = Song::cutTrailingText(FuzzTargets::text(data, size));
    SongRecord song = Song::parseJSONshit(text);
    if (song.isNull()) return;
    if (!Song::onLoadJson(song)) return;
    StageData::chooseStage(song);
    // The bounds a song's creation applies to the chart's numbers.
    Song::traceOutOfRange(song, "fuzz.json");
    Conductor::mapBPMChanges(song);
    ChartBudget budget("fuzz", ChartBudget::lastNoteEnd(song), 60000 / Song::tempoOf(song) / 4);
    const Value& sections = song.get("notes");
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Value& rows = sections.at(s).get("sectionNotes");
        for (std::size_t r = 0; r < rows.size() && budget.takeNote(); ++r)
            budget.takeHoldPieces(rows.at(r).at(0).toFloat(), rows.at(r).at(2).toFloat());
    }
}
