// Moving between sections, emptying the chart's notes or events, the
// autosave, the end of the instrumental and the pass over the drawn notes
// while the song plays.
#include <algorithm>
#include <cmath>

#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "StrumNote.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"

namespace {

// Moves the editor between sections, empties parts of the chart and reacts to the notes the music
// reaches. The clearing methods replace lists inside the _song record first and redraw the grid
// afterwards. changeSection moves the instrumental, then copies its time to the voices and to
// Conductor::songPosition. playbackPass runs for each live drawn note of a frame and compares it
// with songPosition and lastConductorPos, so update() moves lastConductorPos on only after its
// loop over the notes.
constexpr double kPi = 3.14159265358979323846;
// The hit sound stands a little to the left.
constexpr double kHitSoundPan = -0.3;

}  // namespace

void ChartingState::addSection(int lengthInSteps) {
    if (!_song.isRecord()) return;
    if (!sections()) {
        if (!_song.get("notes").isNull()) Log::trace("The chart's \"notes\" is not a list: it starts again empty");
        _song.asRecord()->set("notes", ValueArray::make());
    }
    // sections() is asked again because the list may have been created just above.
    sections()->push(Value(ValueRecord::make({
        {"lengthInSteps", lengthInSteps},
        {"bpm", _song.get("bpm")},
        {"changeBPM", false},
        {"mustHitSection", true},
        {"gfSection", false},
        {"sectionNotes", ValueArray::make()},
        {"typeOfSection", 0},
        {"altAnim", false},
    })));
}

void ChartingState::changeSection(int section, bool updateMusic) {
    ArrayRef list = sections();
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    const bool exists = list && section >= 0 && static_cast<std::size_t>(section) < list->size();
    Ref<FlxSound> song = music();
    if (exists) {
        // sectionStartTime() takes no section, so curSection has to be set before the music is
        // moved.
        curSection = section;
        updateGrid();
        if (updateMusic) {
            if (song) {
                song->pause();
                song->setTime(sectionStartTime());
            }
            if (vocals) {
                vocals->pause();
                // The voices take the time read back from the instrumental, so both stand at the
                // same position; without an instrumental they go to 0.
                vocals->setTime(song ? song->time() : 0);
            }
            updateCurStep();
        }
        updateGrid();
        updateSectionUI();
    } else if (section != 0 || !updateMusic) {
        // Section 0 with the music moved; a chart without even a section 0
        // stays where it is.
        changeSection();
        // The inner call has already set the clock and the waveform.
        return;
    }
    if (song) Conductor::songPosition = song->time();
    updateWaveform();
}

void ChartingState::clearEvents() {
    if (_song.isRecord()) _song.asRecord()->set("events", ValueArray::make());
    updateGrid();
}

// Only the note lists are replaced: the sections keep their length, tempo and flags, and the
// chart's events stay.
void ChartingState::clearSong() {
    if (ArrayRef list = sections()) {
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i)
            if (RecordRef section = list->at(i).asRecord()) section->set("sectionNotes", ValueArray::make());
    }
    updateGrid();
}

void ChartingState::autosaveSong() {
    if (!FlxG::save || !FlxG::save->data) return;
    // The chart is stored as text inside an object with a "song" field; loadAutosave accepts
    // nothing but a string here.
    FlxG::save->data->set("autosave", Json::stringify(Value(ValueRecord::make({{"song", _song}}))));
    FlxG::save->flush();
}

void ChartingState::onSongComplete() {
    Ref<FlxSound> song = music();
    if (song) song->pause();
    Conductor::songPosition = 0;
    if (vocals) {
        vocals->pause();
        vocals->setTime(0);
    }
    changeSection();
    // changeSection() leaves curSection alone when the chart has no section 0, so it is set here
    // too and the grid is drawn again.
    curSection = 0;
    updateGrid();
    updateSectionUI();
    // The looping instrumental starts again from its loop point right after
    // this handler, so the voices start with it.
    if (vocals) vocals->play();
}

void ChartingState::playbackPass(const Ref<Note>& note, double elapsed, std::array<bool, 4>& soundPlayed) {
    if (!note) return;
    // Alpha starts at full each frame, so a passed note turns opaque again once the music moves
    // back before it.
    note->setAlpha(1);
    const bool mustHit = sectionAt(curSection).getBool("mustHitSection", true);
    int lane = note->noteData;
    // Notes of the side the section does not face sit four lanes further: with mustHitSection
    // true, an opponent note with noteData 2 gets lane 6. Negative values stay negative and match
    // event entries below.
    if (lane >= 0 && note->mustPress != mustHit) lane += 4;

    if (curSelectedNote) {
        const Value selected(curSelectedNote);
        const double time = selected.at(0).isNumber() ? selected.at(0).asFloat() : 0;
        const bool standsFor = time == note->strumTime && (isNoteEntry(selected)
                                                                ? selected.at(1).toInt() == lane
                                                                : lane < 0);
        if (standsFor) {
            colorSine += elapsed;
            // The level swings between 0.4 and 1, so grey runs from 102 to 255, one cycle for
            // every 2 added to colorSine.
            const double level = 0.7 + std::sin(kPi * colorSine) * 0.3;
            const auto grey = static_cast<unsigned>(std::clamp(std::floor(level * 255 + 0.5), 0.0, 255.0));
            note->setColor(0xFF000000u | grey << 16 | grey << 8 | grey);
        }
    }

    if (note->strumTime > Conductor::songPosition) return;
    note->setAlpha(0.4);
    Ref<FlxSound> song = music();
    const int direction = note->noteData;
    // A note is hit only in the frame whose clock passes it: going from 980 to 1000, a note at 990
    // counts, while one at 980 belonged to the frame before.
    if (!(note->strumTime > lastConductorPos) || !song || !song->playing() || direction < 0 || direction > 3) return;

    if (strumLineNotes && lane < strumLineNotes->size()) {
        if (Ref<StrumNote> receptor = strumLineNotes->members[static_cast<std::size_t>(lane)]) {
            receptor->playAnim("confirm", true);
            // The hold is in ms and the timer in seconds: a 600 ms hold gives 0.75.
            receptor->resetAnim = note->sustainLength / 1000 + 0.15;
        }
    }

    const bool wanted = note->mustPress ? ticked(playSoundBf) : ticked(playSoundDad);
    // The flags go by direction and not by lane, so the same direction on both sides in one frame
    // sounds once. A side whose box is unticked returns before setting the flag and does not
    // silence the other.
    if (soundPlayed[static_cast<std::size_t>(direction)] || !wanted || !FlxG::sound) return;
    const std::string name =
        _song.getString("player1") == "gf" ? "GF_" + std::to_string(direction + 1) : std::string("hitsound");
    if (Ref<FlxSound> hit = FlxG::sound->play(Paths::sound(name), 1)) hit->setPan(kHitSoundPan);
    soundPlayed[static_cast<std::size_t>(direction)] = true;
}
