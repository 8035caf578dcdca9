// The play state's chart: notes and events from the chart in play, and the
// receptor rows.
#include <algorithm>
#include <cmath>

#include "ChartBudget.h"
#include "ChartNoteRows.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "StrumNote.h"
#include "core/StableSort.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"

namespace {

// A number of a chart row; anything else reads as 0.
double rowNumber(const Value& v) { return v.isNumber() ? v.asFloat() : 0; }

// An event value in text form; a missing value stays null.
Value eventValue(const Value& v) {
    // Text passes through unchanged and a number is written out, so 5 becomes "5".
    if (v.isNull() || v.isString()) return v;
    return Value(Std::string(v));
}

double strumTimeOf(const RecordRef& record) { return record ? record->get("strumTime").toFloat() : 0; }

}  // namespace

// Each entry is a time with a list of [name, value1, value2], and each inner list becomes a record
// of its own. A malformed entry is logged and skipped without losing the rest. Calls add to the
// same eventNotes, so the budget covers the events file and the chart together.
void PlayState::pushChartEvents(const Value& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Value& entry = entries.at(i);
        const Value& subEvents = entry.at(1);
        if (!entry.isArray() || !subEvents.isArray()) {
            Log::trace("Skipped a chart event that is not [time, events]: " + Std::string(entry));
            continue;
        }
        double time = rowNumber(entry.at(0));
        for (std::size_t j = 0; j < subEvents.size(); ++j) {
            const Value& sub = subEvents.at(j);
            if (!sub.isArray()) {
                Log::trace("Skipped a chart event that is not a list: " + Std::string(sub));
                continue;
            }
            // Events past the budget are left out, as notes are.
            if (eventNotes.size() >= Song::kNoteBudget) {
                Log::trace("Song \"" + curSong + "\" has more than " + std::to_string(Song::kNoteBudget) +
                           " events: the events past that are left out");
                return;
            }
            RecordRef record = ValueRecord::make({{"strumTime", time + ClientPrefs::noteOffset},
                                                  {"event", eventValue(sub.at(0))},
                                                  {"value1", eventValue(sub.at(1))},
                                                  {"value2", eventValue(sub.at(2))}});
            // The early trigger is asked for once the record is complete, as it is worked out from
            // the record. An event at 1000 with a note offset of 20 and an early trigger of 280 is
            // stored at 740.
            record->set("strumTime", strumTimeOf(record) - eventNoteEarlyTrigger(record));
            eventNotes.push_back(record);
            // This runs in reading order, before generateSong sorts the list, so it cannot count
            // on eventNotes being in time order.
            eventPushed(record);
        }
    }
}

void PlayState::placeChartNote(const Ref<Note>& note) const {
    if (note->mustPress) {
        note->x += FlxG::width / 2.0;
    } else if (ClientPrefs::middleScroll || curStage == "dancingguy") {
        // With a width of 1280, lanes 0 and 1 move by 310 and lanes 2 and 3 by 310 + 640 + 25 =
        // 975, which leaves the middle free for the player. generateStaticArrows uses the same
        // numbers under middleScroll; change them together.
        note->x += 310;
        if (note->noteData > 1) note->x += FlxG::width / 2.0 + 25;
    }
}

// The order matters: the scroll speed is set before the rows that read it, both event sources are
// read before the sort, and the end time is taken once the events are complete.
void PlayState::generateSong(const std::string& /*dataPath: the chart in SONG is read instead*/) {
    const Value song = SONG;
    // Creation drops the two name maps once it has loaded their scripts.
    if (!noteTypeMap) noteTypeMap = ValueMap::make();
    if (!eventPushedMap) eventPushedMap = ValueMap::make();

    // Scroll speed, through the setter (no notes exist yet).
    Value scrollType = ClientPrefs::getGameplaySetting("scrolltype", "multiplicative");
    songSpeedType = scrollType.isString() ? scrollType.asString() : Std::string(scrollType);
    // With a chart speed of 2.5 and a factor of 1.2, "multiplicative" gives 3 and "constant" gives
    // 1.2. Another type leaves songSpeed as it was.
    double factor = ClientPrefs::getGameplaySetting("scrollspeed", 1).toFloat();
    if (songSpeedType == "constant") set_songSpeed(factor);
    else if (songSpeedType == "multiplicative") set_songSpeed(song.getFloat("speed", 1) * factor);

    Conductor::changeBPM(Song::tempoOf(song));
    curSong = song.getString("song");

    // The tracks are listed with the engine's sounds; the song start plays them.
    const std::string key = Paths::formatToSongPath(curSong);
    // The sound is made even when the song needs no voices; it then simply has nothing loaded.
    vocals = makeRef<FlxSound>();
    if (song.getBool("needsVoices", true)) vocals->loadEmbedded(Paths::voices(key));
    // Its length also sets the end passed to the note rows below. The music that is heard is
    // started by startSong through playMusic.
    auto instrumental = makeRef<FlxSound>();
    instrumental->loadEmbedded(Paths::inst(key));
    if (FlxG::sound && FlxG::sound->list) {
        FlxG::sound->list->add(vocals);
        FlxG::sound->list->add(instrumental);
    }

    notes = makeRef<FlxTypedGroup<Note>>();
    add(notes);

    const std::string eventsFile = "data/" + key + "/events.json";
    // The events file is optional and may lie in a mod folder or among the assets; it is loaded
    // only when one of the two exists.
    if (Paths::existsOnDisk(Paths::modFolders(eventsFile)) ||
        Paths::existsOnDisk(Paths::idToFile(Paths::getPath(eventsFile, AssetType::TEXT)))) {
        pushChartEvents(Song::loadFromJson("events", key).get("events"));
    }

    // Without an instrumental the song lasts until its last row.
    const double songEnd = instrumental->length() > 0 ? instrumental->length() : ChartBudget::lastNoteEnd(song);
    ChartNoteRows::Options rows;
    // Rows without a lane, or with a negative one, are no notes.
    rows.takesLane = [](double lane) { return lane >= 0; };
    rows.songSpeed = songSpeed;
    rows.song = curSong;
    rows.songEnd = songEnd;
    // In a gfSection only the raw lanes below 4 become her notes: lane 2 does, lane 6 does not.
    rows.prepareHead = [](const Ref<Note>& head, const Value& section, double rawLane) {
        head->gfNote = section.getBool("gfSection") && rawLane < 4;
    };
    // Sustain pieces are placed like heads but register no type. The map serves as a set, with one
    // entry for each note type met.
    rows.place = [this](const Ref<Note>& note) {
        placeChartNote(note);
        if (!note->isSustainNote && !noteTypeMap->has(note->noteType)) noteTypeMap->set(note->noteType, true);
    };
    ChartNoteRows::append(song, unspawnNotes, rows);

    // The chart's own events come after those of the events file, so at equal times the file's
    // events stay first through the stable sort.
    pushChartEvents(song.get("events"));

    // Equal times keep their chart order (the sort is stable).
    ChartNoteRows::sortByTime(unspawnNotes);
    if (eventNotes.size() >= 2) {
        // The sort works on a copy, and the list is then refilled. Times 500 (a), 200 and 500 (b)
        // come out as 200, a, b.
        std::vector<RecordRef> sortedEvents = eventNotes.snapshot();
        stableMergeSort(sortedEvents,
                        [](const RecordRef& a, const RecordRef& b) { return strumTimeOf(a) < strumTimeOf(b); });
        eventNotes.clear();
        for (const auto& record : sortedEvents) eventNotes.push_back(record);
    }

    // The later of the last note's end and the last event: notes to 60000 and an event at 62000
    // give 62000. startSong uses it as the song's length when no instrumental plays.
    chartEndTime_ = ChartBudget::lastNoteEnd(song);
    for (const RecordRef& event : eventNotes) chartEndTime_ = std::max(chartEndTime_, strumTimeOf(event));
    checkEventNote();
    // Set last, because beatHit sorts the notes and moves the camera only once this is true.
    generatedMusic = true;
}

// Player 1 fills playerStrums and another value fills opponentStrums; strumLineNotes receives both
// rows. Each call adds four arrows and removes none.
void PlayState::generateStaticArrows(int player) {
    const bool middle = ClientPrefs::middleScroll || curStage == "dancingguy";
    for (int lane = 0; lane < 4; ++lane) {
        // Only the opponent's row is dimmed, and only under middleScroll.
        const double targetAlpha = player < 1 && ClientPrefs::middleScroll ? 0.35 : 1;
        auto arrow = makeRef<StrumNote>(middle ? STRUM_X_MIDDLESCROLL : STRUM_X, strumLine ? strumLine->y : 0, lane,
                                        player);
        arrow->downScroll = ClientPrefs::downScroll;
        if (isStoryMode || skipArrowStartTween) {
            arrow->setAlpha(targetAlpha);
        } else {
            arrow->setAlpha(0);
            TweenOptions options;
            options.ease = FlxEase::circOut;
            // The lanes appear one after another: lane 0 starts after 0.5 seconds and lane 3 after
            // 1.1.
            options.startDelay = 0.5 + 0.2 * lane;
            FlxTween::tween(arrow, {{"alpha", targetAlpha}}, 1, options);
        }
        if (player == 1) {
            if (playerStrums) playerStrums->add(arrow);
        } else {
            if (ClientPrefs::middleScroll) {
                arrow->x += 310;
                if (lane > 1) arrow->x += FlxG::width / 2.0 + 25;
            }
            if (opponentStrums) opponentStrums->add(arrow);
        }
        if (strumLineNotes) strumLineNotes->add(arrow);
        arrow->postAddedToGroup();
    }
}
