// The chart's files and the song's audio: reloading the chart, the
// instrumental and voices for playback and as raw buffers for the waveform,
// the heads' icons from the character files, and saving the chart or only
// its events through the save dialog.
#include <vector>

#include "Character.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/Json.h"
#include "core/StableSort.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/media/Sound.h"

// Builds the chart's name from the song and the current difficulty: "Normal" has no suffix, while
// "Hard" turns "Bopeebo" into "bopeebo-Hard". Only the song is put in lower case, the difficulty
// keeps its spelling. On a bad index or a failed load the method returns early, and the chart
// being edited stays as it is.
void ChartingState::loadJson(const std::string& song) {
    const int index = PlayState::storyDifficulty;
    if (index < 0 || static_cast<std::size_t>(index) >= CoolUtil::difficulties.size()) {
        Log::trace("No difficulty " + std::to_string(index) + " to reload the chart of " + song);
        return;
    }
    const std::string lowered = StringTools::toLowerCase(song);
    const std::string& difficulty = CoolUtil::difficulties[static_cast<std::size_t>(index)];
    const std::string name = difficulty == "Normal" ? lowered : lowered + "-" + difficulty;
    // Only a chart that was read replaces the one being edited.
    SongRecord loaded = Song::loadFromJson(name, lowered);
    if (!loaded.isRecord()) return;  // the loader has traced why
    // Assigned before the reset, so that the new chart is already in place when the state starts
    // over.
    PlayState::SONG = loaded;
    MusicBeatState::resetState();
}

// Stops the old music, loads both tracks and leaves the song paused at the start of the current
// section. `vocals` becomes a new object even when the song has no voices, so it is not null
// afterwards; it is then just an empty sound.
void ChartingState::loadSong() {
    if (Ref<FlxSound> song = music()) song->stop();
    vocals = makeRef<FlxSound>();
    Ref<Sound> voices = Paths::voices(currentSongName);
    if (voices && !voices->empty()) {
        vocals->loadEmbedded(voices);
        // Flixel updates the sounds in this list each frame. A sound made by hand, as here, has to
        // be added to it.
        if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(vocals);
    }
    generateSong();
    // `playMusic` in `generateSong` starts playback at once, so the song is paused before it is
    // moved to the section's start.
    if (Ref<FlxSound> song = music()) song->pause();
    Conductor::songPosition = sectionStartTime();
    if (Ref<FlxSound> song = music()) song->setTime(Conductor::songPosition);
}

// Starts the instrumental as the global music. The volume of 0.6 holds only until the stepper's
// value replaces it, and the mute box is applied last so that it wins over both.
void ChartingState::generateSong() {
    if (!FlxG::sound) return;
    // A missing instrumental gives a silent music object: the editor works
    // without sound.
    Ref<FlxSound> song = FlxG::sound->playMusic(Paths::inst(currentSongName), 0.6);
    if (!song) return;
    if (instVolume) song->setVolume(instVolume->value());
    if (ticked(check_mute_inst)) song->setVolume(0);
    // The music belongs to `FlxG::sound` and can outlive the editor. A strong reference in the
    // callback would keep the editor alive; with the weak one the callback does nothing once the
    // editor is gone.
    WeakRef<ChartingState> self = weakSelf<ChartingState>();
    song->onComplete = [self] {
        if (Ref<ChartingState> editor = self.lock()) editor->onSongComplete();
    };
}

// Fills slot 0 with the instrumental and slot 1 with the voices, so `TRACKS` needs a name for each
// slot of `audioBuffers`. A track that is not found leaves its slot null.
void ChartingState::loadAudioBuffer() {
    static const char* const TRACKS[] = {"Inst", "Voices"};
    for (std::size_t slot = 0; slot < audioBuffers.size(); ++slot) {
        // The old buffer is released before its slot is reused, so a song change does not hold two
        // sets of raw audio.
        if (audioBuffers[slot]) audioBuffers[slot]->dispose();
        audioBuffers[slot] = nullptr;
        const std::string file = currentSongName + "/" + TRACKS[slot] + "." + std::string(Paths::SOUND_EXT);
        // A mod's file takes precedence over the asset. Once it is found on disk the asset is not
        // tried, even if the buffer can't be made from it.
        if (auto mod = Paths::confine(Paths::modFolders("songs/" + file)); mod && Paths::existsOnDisk(*mod)) {
            audioBuffers[slot] = AudioBuffer::fromFile(*mod);
            continue;
        }
        const std::string asset = Paths::getPath(file, Paths::AssetType::SOUND, "songs");
        if (!Paths::assetExists(asset)) continue;
        if (auto onDisk = Paths::confine(Paths::idToFile(asset))) audioBuffers[slot] = AudioBuffer::fromFile(*onDisk);
    }
}

// Looks for the character's file in the mods, then in the assets, and then falls back to the
// default character's file. "face" is the answer when the chosen file can't be read, and the
// fallback when it names no icon.
std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) const {
    const std::string file = "characters/" + character + ".json";
    std::string path = Paths::modFolders(file);
    if (!Paths::existsOnDisk(path)) path = "assets/" + file;
    if (!Paths::existsOnDisk(path)) path = "assets/characters/" + std::string(Character::DEFAULT_CHARACTER) + ".json";
    std::optional<std::string> textOnDisk = Paths::readTextOnDisk(path);
    if (!textOnDisk) return "face";
    const Value record = Json::parseOrNull(*textOnDisk, path);
    return record.getString("healthicon", "face");
}

// Sorts a copy and writes it back into the same list object, so references to the chart's event
// list stay valid. The sort is stable: events with equal times keep the order they had.
void ChartingState::sortEvents() {
    ArrayRef list = events();
    if (!list) return;
    std::vector<Value> entries(list->begin(), list->end());
    stableMergeSort(entries, [](const Value& a, const Value& b) { return sortByTime(a, b) < 0; });
    list->items = ValueList(entries.begin(), entries.end());
}

// Wraps the song in an outer record under "song". The events are sorted first because the record
// is built around `_song` as it then stands.
void ChartingState::saveLevel() {
    sortEvents();
    const Value file(ValueRecord::make({{"song", _song}}));
    saveDialog_.save(_file, file, Paths::formatToSongPath(_song.getString("song")) + ".json",
                     {EditorFileDialog::bind(*this, &ChartingState::onSaveComplete),
                      EditorFileDialog::bind(*this, &ChartingState::onSaveCancel),
                      EditorFileDialog::bind(*this, &ChartingState::onSaveError)});
}

// Writes a chart of the same shape as `saveLevel`, but with an empty `notes` list, so no sections
// or notes are included. The fields are named one by one: a new field of `_song` reaches this file
// only if it is added here.
void ChartingState::saveEvents() {
    sortEvents();
    const Value record(ValueRecord::make({
        {"song", _song.get("song")},
        {"needsVoices", _song.get("needsVoices")},
        {"arrowSkin", _song.get("arrowSkin")},
        {"bpm", _song.get("bpm")},
        {"gfVersion", _song.get("gfVersion")},
        {"validScore", false},
        {"splashSkin", _song.get("splashSkin")},
        {"notes", ValueArray::make()},
        {"events", _song.get("events")},
        {"player3", Value()},
        {"player2", _song.get("player2")},
        {"player1", _song.get("player1")},
        {"stage", _song.get("stage")},
        {"speed", _song.get("speed")},
    }));
    // The name offered is the same for each song, unlike in `saveLevel`, where it comes from the
    // song's name.
    saveDialog_.save(_file, Value(ValueRecord::make({{"song", record}})), "events.json",
                     {EditorFileDialog::bind(*this, &ChartingState::onSaveComplete),
                      EditorFileDialog::bind(*this, &ChartingState::onSaveCancel),
                      EditorFileDialog::bind(*this, &ChartingState::onSaveError)});
}
