#pragma once
// The chart loader: reads a chart file (or a song's events file), parses it
// and brings older layouts up to date in memory. Charts travel as the parsed
// record (a Value holding a Record, the "song" object of the file); keys the
// loader does not know stay in it.
//
// A chart that cannot be read gives a null Value and one trace line; the
// program goes on. Only "validScore", "gfVersion"/"player3" and "events" are
// filled in; every other absent key reads as null and the readers apply
// their own defaults.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "core/Value.h"

// The chart record: a Record value (see above).
using SongRecord = Value;

class Song : public Object {
public:
    REFLECTED_CLASS()

    // Mirrors of the chart record's keys. The game never makes a Song: charts
    // travel as the parsed record; these are kept for scripts that name them.
    std::string song;
    ArrayRef notes;
    ArrayRef events;
    double bpm = 0;
    bool needsVoices = true;
    double speed = 1;
    std::string player1 = "bf";
    std::string player2 = "dad";
    std::string player3 = "gf";
    std::string gfVersion = "gf";
    std::string stage;
    std::string arrowSkin;
    std::string splashSkin;
    bool validScore = false;

    Song(std::string song = "", ArrayRef notes = nullptr, double bpm = 0);

    // Reads data/<folder>/<jsonInput>.json (both in the song path form), the
    // mod copy first. Unless jsonInput is exactly "events", the chart's stage
    // directory is chosen (StageData::loadDirectory). Null when it cannot be read.
    static SongRecord loadFromJson(std::string_view jsonInput, std::string_view folder);
    // The "song" record of a chart text with "validScore" set to true; null
    // (and a trace line) when the text is no JSON object with a "song" record.
    static SongRecord parseJSONshit(std::string_view rawJson);
    // Moves "player3" to "gfVersion" and old event rows (negative lane) into
    // "events" when the chart has no "events" list. False when the chart
    // cannot be migrated (no "events" and no "notes" list).
    static bool onLoadJson(const SongRecord& songJson);

    // Bounds that no playable song exceeds; a chart's numbers that size the
    // game's lists and loops are held to them.
    static constexpr double kMaxBpm = 2000;
    // The tempo a chart plays at when its own "bpm" is not a tempo.
    static constexpr double kFallbackBpm = 100;
    // Chart rows past this many are left out of a song.
    static constexpr std::size_t kNoteBudget = 500000;
    // The longest hold a chart row may ask for, in ms (an hour).
    static constexpr double kMaxHoldMs = 3600000;
    // Hold pieces of a whole chart stop at this many: with the heads, no more
    // notes than a normal dense chart holds, yet every lane of both sides
    // could hold for 25 minutes at 150 bpm (one piece a step) before a song
    // reached it. A song without an instrumental lasts until its last hold
    // ends, so its own length bounds nothing there.
    static constexpr std::size_t kHoldPieceBudget = 120000;

    // A tempo the song clock can run at: a finite number above 0 and at most
    // kMaxBpm. Any other value, in a chart or a section, is no tempo change.
    static bool isTempo(double bpm);
    // The chart's "bpm" when it is a tempo, else kFallbackBpm.
    static double tempoOf(const Value& song);
    // A scroll speed that divides: a magnitude below 0.01 becomes 0.01 with
    // the speed's sign (0 and -0 give +0.01), so hold leads and spawn
    // windows stay finite. Negative speeds are kept.
    static double floorScrollSpeed(double speed);
    // One trace line for each kind of chart number out of range (the song's
    // "bpm", a section's "bpm" and "lengthInSteps", a note's sustain length),
    // naming the file and the field. The chart keeps its values; its readers
    // apply the bounds.
    static void traceOutOfRange(const Value& song, std::string_view file);

    // The chart text as loadFromJson cuts it: trimmed, and everything after
    // the last "}" dropped (empty when there is none).
    static std::string cutTrailingText(std::string_view text);
};
