#pragma once
// The song clock: the current tempo, beat and step lengths, the song position,
// the tempo map of the loaded chart and the naming of a hit by its timing.
// A step is a quarter of a beat.
#include <string>
#include <vector>

#include "BPMChangeEvent.h"
#include "core/Ref.h"
#include "core/SharedList.h"
#include "core/Value.h"

class Note;

class Conductor {
public:
    // Beats per minute of the current tempo.
    static double bpm;
    // Milliseconds per beat: 60 / bpm * 1000.
    static double crochet;
    // Milliseconds per step: crochet / 4.
    static double stepCrochet;
    // Current song time in milliseconds, advanced by the screen playing the song.
    static double songPosition;
    // Song position of the previous frame (kept by the gameplay state).
    static double lastSongPos;
    // Subtracted from songPosition by the gameplay state's resynchronisation test.
    static double offset;
    // Milliseconds of the hit window around a note: safeFrames / 60 * 1000.
    static double safeZoneOffset;
    // Tempo changes of the loaded chart, in chart order. Scripts read and
    // change this very list by name (its entries are records).
    static SharedList<BPMChangeEvent> bpmChangeMap;

    // Sets the tempo and the beat and step lengths; 0 gives infinite lengths.
    // The tempo map and the song position are left alone.
    static void changeBPM(double newBpm);

    // Replaces bpmChangeMap with the tempo changes of a chart record (its
    // "bpm" and, per entry of "notes", "changeBPM", "bpm" and "lengthInSteps")
    // and traces the new map. A section that changes to the tempo already in
    // force adds no record; each section is timed with the tempo that holds
    // inside it.
    static void mapBPMChanges(const Value& song);

    // Names a hit by its timing error diff (milliseconds, used unchanged):
    // the first of the settings' windows sickWindow, goodWindow and badWindow
    // that diff does not exceed gives "sick", "good" or "bad"; beyond all
    // three it is "shit". The windows are read at each call; the note is not
    // consulted.
    static std::string judgeNote(const Ref<Note>& note, double diff = 0);

    // The text form of a tempo map, as traced by mapBPMChanges.
    static std::string describe(const SharedList<BPMChangeEvent>& map);

    // Restores every static to its start value (tests).
    static void resetForTests();
};
