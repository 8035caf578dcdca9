// The chart reader: the text cut after its last brace, the "song" record,
// the migration of old charts (gf key, event rows) and the stage choice.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Song.h"
#include "StageData.h"

FUZZ_TARGET(chart) {
    FuzzSupport::Sandbox sandbox;
    std::string text = Song::cutTrailingText(FuzzTargets::text(data, size));
    SongRecord song = Song::parseJSONshit(text);
    if (song.isNull()) return;
    if (Song::onLoadJson(song)) StageData::chooseStage(song);
}
