// The chart editor's test play reading a chart: the rows from the start
// time on ("startPos" in the record, 0 without it) turned into notes and
// hold pieces with their sides, lanes and types, in time order, and the
// note types that would start scripts.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "PlayState.h"
#include "Song.h"
#include "editors/EditorPlayState.h"

FUZZ_TARGET(editorchart) {
    FuzzSupport::Sandbox sandbox;
    SongRecord song = Song::parseJSONshit(Song::cutTrailingText(FuzzTargets::text(data, size)));
    if (song.isNull()) return;
    const Value previous = PlayState::SONG;
    PlayState::SONG = song;
    auto play = makeRef<EditorPlayState>(song.getFloat("startPos", 0));
    play->generateSong(song.getString("song"));
    play->destroy();
    PlayState::SONG = previous;
}
