// The Song tab: the song's settings (name, voices, tempo, speed, characters,
// stage, skins), its files (save, reload, autosave, events) and the
// chart-wide clearing tools, the destructive ones behind a confirmation.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Conductor.h"
#include "CoolUtil.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Paths.h"
#include "PlayState.h"
#include "Prompt.h"
#include "Song.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "editors/ChartingState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxSave.h"
#include "sys/FileSystem.h"

namespace {

// Builds the page of song settings and carries out its file and clearing actions. Names for the
// drop-downs are gathered from list files and content folders, and a choice is written back to the
// _song record by its index in the same list. Fields, steppers and drop-downs are also registered
// in the blockPress lists, which update() hands to TextEntryGuard before it runs the editor's
// keys. Actions that throw work away go through askFirst, while loading events or an autosave
// replaces data only after the new data has been read.
constexpr const char* CLEAR_WARNING = "This action will clear current progress.\n\nProceed?";
constexpr unsigned int RED = 0xFFFF0000;
constexpr unsigned int WHITE = 0xFFFFFFFF;

// Appends to names the ".json" files of the folders, in folder order, that
// are not in taken yet (each added name is taken). Sub-folders are skipped,
// the extension is matched exactly, and "-dead" files are left out when asked.
void addJsonNames(const std::vector<std::string>& folders, bool skipDead, std::set<std::string>& taken,
                  std::vector<std::string>& names) {
    for (const std::string& folder : folders) {
        // Folder names come from the mod folder in use: they stay in the content roots.
        const std::optional<std::string> confined = Paths::confine(folder);
        // A folder that is refused or absent is skipped, so a mod without this kind of content
        // adds nothing and the others are still read.
        if (!confined || !Paths::isFolderOnDisk(*confined)) continue;
        for (const std::string& entry : FileSystem::readDirectory(*confined)) {
            if (Paths::isFolderOnDisk(*confined + "/" + entry)) continue;
            if (!StringTools::endsWith(entry, ".json")) continue;
            // The five characters cut off are ".json": "school.json" becomes "school".
            const std::string name = entry.substr(0, entry.size() - 5);
            if (skipDead && StringTools::endsWith(name, "-dead")) continue;
            // insert reports false for a name already taken, so the first folder holding a name
            // decides its place in the list.
            if (taken.insert(name).second) names.push_back(name);
        }
    }
}

// The three folders a kind of content is listed from, mods first.
std::vector<std::string> contentFolders(const std::string& kind) {
    // The order matters to addJsonNames, which keeps the first of several equal names.
    return {"mods/" + kind + "/", "mods/" + Paths::currentModDirectory + "/" + kind + "/", "assets/" + kind + "/"};
}

// The lines of a list file of the base assets (found through its asset id).
std::vector<std::string> listFileLines(const std::string& key) {
    return CoolUtil::coolTextFile(Paths::idToFile(Paths::txt(key)));
}

Ref<FlxText> label(double x, double y, const std::string& text) { return makeRef<FlxText>(x, y, 0, text); }

}  // namespace

std::vector<std::string> ChartingState::loadCharacterList() {
    // The list file's lines stay as they are, repeats and "-dead" names included.
    std::vector<std::string> names = listFileLines("characterList");
    // Starting from the list file's names keeps a character that is both listed and on disk from
    // being added a second time.
    std::set<std::string> taken(names.begin(), names.end());
    addJsonNames(contentFolders("characters"), true, taken, names);
    return names;
}

// Unlike the character list, repeated lines of the list file are dropped and "-dead" names are
// kept. The fallback "stage" means the drop-down has at least one entry.
std::vector<std::string> ChartingState::loadStageList() {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& line : listFileLines("stageList"))
        if (taken.insert(line).second) names.push_back(line);
    addJsonNames(contentFolders("stages"), false, taken, names);
    if (names.empty()) names.push_back("stage");
    return names;
}

// Most controls are placed from the coordinates of an earlier one, so moving one shifts those that
// follow. In the left column the tempo stepper at y 70 puts speed at 105, the three characters at
// 150, 190 and 230, and the two skin fields at 280 and 315.
void ChartingState::addSongUI() {
    UI_songTitle = makeRef<FlxUIInputText>(10, 10, 70, _song.getString("song"), 8);
    // A field left out of this list would let typed letters reach the editor's key commands.
    blockPressWhileTypingOn.push_back(UI_songTitle);

    WeakRef<ChartingState> self = weakSelf<ChartingState>();
    auto voices = makeRef<FlxUICheckBox>(10, 25, "", "", "Has voice track", 100);
    voices->setChecked(_song.getBool("needsVoices"));
    // The box owns its callback, so a strong reference to itself in there would form a cycle and
    // the box would never be freed.
    WeakRef<FlxUICheckBox> voicesBox = voices;
    voices->callback = [self, voicesBox] {
        Ref<ChartingState> editor = self.lock();
        Ref<FlxUICheckBox> box = voicesBox.lock();
        // Both references are checked because the editor or the box may be gone by the time the
        // callback runs.
        if (editor && box && editor->_song.isRecord()) editor->_song.asRecord()->set("needsVoices", box->checked());
    };

    auto saveButton = makeRef<FlxButton>(110, 8, "Save", [this] { saveLevel(); });
    auto reloadSong = makeRef<FlxButton>(saveButton->x + 90, saveButton->y, "Reload Audio", [this] { reloadAudio(); });
    // The title is read when the action runs, not when the button is built, so it follows a title
    // typed since; takeSongTitle copies the field into _song each frame.
    auto reloadSongJson = makeRef<FlxButton>(reloadSong->x, saveButton->y + 30, "Reload JSON", [this] {
        askFirst([this] { loadJson(StringTools::toLowerCase(_song.getString("song"))); });
    });
    auto loadAutosaveButton =
        makeRef<FlxButton>(reloadSongJson->x, reloadSongJson->y + 30, "Load Autosave", [this] { loadAutosave(); });
    auto loadEventsButton =
        makeRef<FlxButton>(loadAutosaveButton->x, loadAutosaveButton->y + 30, "Load Events", [this] { loadEvents(); });
    auto saveEventsButton = makeRef<FlxButton>(110, reloadSongJson->y, "Save Events", [this] { saveEvents(); });

    auto clearEventsButton =
        makeRef<FlxButton>(320, 310, "Clear events", [this] { askFirst([this] { clearEvents(); }); });
    auto clearNotesButton =
        makeRef<FlxButton>(320, clearEventsButton->y + 30, "Clear notes", [this] { askFirst([this] { clearSong(); }); });
    for (const Ref<FlxButton>& red : {clearEventsButton, clearNotesButton}) {
        red->setColor(RED);
        // A button may have no label, so only the button's own colour is set unconditionally.
        if (red->label) red->label->setColor(WHITE);
    }

    // The starting value comes from Conductor::bpm and not from the chart's "bpm" field. It moves
    // in steps of 1 between 1 and 339, with one decimal.
    auto stepperBPM = makeRef<FlxUINumericStepper>(10, 70, 1, Conductor::bpm, 1, 339, 1);
    stepperBPM->name = "song_bpm";
    blockPressWhileTypingOnStepper.push_back(stepperBPM);

    // A chart without a speed starts at 1; the range is 0.1 to 10 in steps of 0.1.
    auto stepperSpeed =
        makeRef<FlxUINumericStepper>(10, stepperBPM->y + 35, 0.1, _song.getFloat("speed", 1), 0.1, 10, 1);
    stepperSpeed->name = "song_speed";
    blockPressWhileTypingOnStepper.push_back(stepperSpeed);

    // The same vectors supply the labels and the choosers' names. Sorting or filtering one use
    // without the other would make an id pick the wrong name.
    const std::vector<std::string> characters = loadCharacterList();
    const std::vector<std::string> stages = loadStageList();
    const FlxUIDropDownMenuCustom::Entries characterEntries =
        FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true);

    // A drop-down's choice: the entry's id is its index in the list.
    auto chooser = [self](std::vector<std::string> names, std::string field, bool redrawHeads) {
        // The returned callback outlives this call, so it keeps its own copies of the names and
        // the field.
        return [self, names = std::move(names), field = std::move(field), redrawHeads](const std::string& id) {
            Ref<ChartingState> editor = self.lock();
            // The id arrives as text: "2" picks names[2]. Text that is no number, a negative
            // number or one past the end leaves the chart unchanged.
            const std::optional<std::int32_t> index = Std::parseInt(id);
            if (!editor || !editor->_song.isRecord() || !index || *index < 0 ||
                static_cast<std::size_t>(*index) >= names.size())
                return;
            editor->_song.asRecord()->set(field, names[static_cast<std::size_t>(*index)]);
            // Set for the three character fields; a new stage changes no heads.
            if (redrawHeads) editor->updateHeads();
        };
    };
    auto player1DropDown =
        makeRef<FlxUIDropDownMenuCustom>(10, stepperSpeed->y + 45, characterEntries, chooser(characters, "player1", true));
    player1DropDown->set_selectedLabel(_song.getString("player1"));
    auto gfVersionDropDown = makeRef<FlxUIDropDownMenuCustom>(player1DropDown->x, player1DropDown->y + 40,
                                                              characterEntries, chooser(characters, "gfVersion", true));
    gfVersionDropDown->set_selectedLabel(_song.getString("gfVersion"));
    auto player2DropDown = makeRef<FlxUIDropDownMenuCustom>(player1DropDown->x, gfVersionDropDown->y + 40,
                                                            characterEntries, chooser(characters, "player2", true));
    player2DropDown->set_selectedLabel(_song.getString("player2"));
    // Kept as a member, unlike the character drop-downs, and placed in a second column at x 150,
    // level with the first character list.
    stageDropDown = makeRef<FlxUIDropDownMenuCustom>(player1DropDown->x + 140, player1DropDown->y,
                                                     FlxUIDropDownMenuCustom::makeStrIdLabelArray(stages, true),
                                                     chooser(stages, "stage", false));
    stageDropDown->set_selectedLabel(_song.getString("stage"));
    // Registered so that an open list takes the input and the editor's keys do not run beneath it.
    for (const Ref<FlxUIDropDownMenuCustom>& list : {player1DropDown, gfVersionDropDown, player2DropDown, stageDropDown})
        blockPressWhileScrolling.push_back(list);

    noteSkinInputText = makeRef<FlxUIInputText>(player2DropDown->x, player2DropDown->y + 50, 150,
                                                _song.getString("arrowSkin"), 8);
    blockPressWhileTypingOn.push_back(noteSkinInputText);
    noteSplashesInputText = makeRef<FlxUIInputText>(noteSkinInputText->x, noteSkinInputText->y + 35, 150,
                                                    _song.getString("splashSkin"), 8);
    blockPressWhileTypingOn.push_back(noteSplashesInputText);

    // Typing a note texture changes nothing by itself: the chart takes it and the grid is redrawn
    // when this button is pressed.
    auto reloadNotesButton = makeRef<FlxButton>(noteSplashesInputText->x + 5, noteSplashesInputText->y + 20,
                                                "Change Notes", [this] { changeNoteSkin(); });

    auto page = makeRef<FlxUI>(nullptr, nullptr);
    page->name = "Song";
    page->add(UI_songTitle);
    page->add(voices);
    page->add(clearEventsButton);
    page->add(clearNotesButton);
    page->add(saveButton);
    page->add(saveEventsButton);
    page->add(reloadSong);
    page->add(reloadSongJson);
    page->add(loadAutosaveButton);
    page->add(loadEventsButton);
    page->add(stepperBPM);
    page->add(stepperSpeed);
    page->add(reloadNotesButton);
    page->add(noteSkinInputText);
    page->add(noteSplashesInputText);
    // Captions stand 15 pixels above their control and read its coordinates, so they move along
    // with it.
    page->add(label(10, stepperBPM->y - 15, "Song BPM:"));
    page->add(label(10, stepperSpeed->y - 15, "Song Speed:"));
    page->add(label(player2DropDown->x, player2DropDown->y - 15, "Opponent:"));
    page->add(label(gfVersionDropDown->x, gfVersionDropDown->y - 15, "Girlfriend:"));
    page->add(label(player1DropDown->x, player1DropDown->y - 15, "Boyfriend:"));
    page->add(label(stageDropDown->x, stageDropDown->y - 15, "Stage:"));
    page->add(label(noteSkinInputText->x, noteSkinInputText->y - 15, "Note Texture:"));
    page->add(label(noteSplashesInputText->x, noteSplashesInputText->y - 15, "Note Splashes Texture:"));
    // Drawn last and from the top down, so an open list covers the ones below it.
    page->add(player2DropDown);
    page->add(gfVersionDropDown);
    page->add(player1DropDown);
    page->add(stageDropDown);
    UI_box->addGroup(page);

    // placeStrumLine moves camPos to the strum line's height, and following it is what scrolls the
    // view.
    if (FlxG::camera && camPos) FlxG::camera->follow(camPos);
}

// Nothing is changed here: the action is handed to the prompt together with the ignoreWarnings
// setting, so callers must put the whole destructive step inside it.
void ChartingState::askFirst(std::function<void()> action) {
    openSubState(makeRef<Prompt>(CLEAR_WARNING, 0, std::move(action), nullptr, ignoreWarnings));
}

void ChartingState::reloadAudio() {
    // The title field wins over the chart's stored name, which serves only while the field is not
    // built. The name is set before loadSong, which is called without one.
    currentSongName = Paths::formatToSongPath(UI_songTitle ? UI_songTitle->text() : _song.getString("song"));
    loadSong();
    loadAudioBuffer();
    updateWaveform();
}

void ChartingState::changeNoteSkin() {
    if (!_song.isRecord() || !noteSkinInputText) return;
    // The record is set before the grid is rebuilt, so the redraw comes after the new texture is
    // in the chart.
    _song.asRecord()->set("arrowSkin", noteSkinInputText->text());
    updateGrid();
}

void ChartingState::loadAutosave() {
    // Without save data this is a null value, so the string test below covers a missing save, a
    // missing entry and an entry of another type alike.
    const Value stored = FlxG::save && FlxG::save->data ? FlxG::save->data->get("autosave") : Value();
    if (!stored.isString()) {
        Log::trace("No autosaved chart to load");
        return;
    }
    // Only a chart replaces the one being edited (the parser traces why not).
    SongRecord loaded = Song::parseJSONshit(stored.asString());
    if (!loaded.isRecord()) return;
    // resetState is given no chart, so the loaded one is put in PlayState::SONG first.
    PlayState::SONG = loaded;
    MusicBeatState::resetState();
}

void ChartingState::loadEvents() {
    const std::string songName = Paths::formatToSongPath(_song.getString("song"));
    const std::string key = songName + "/events";
    // One events file is enough, in the mods or in the base assets; with neither, the button does
    // nothing.
    if (!Paths::existsOnDisk(Paths::modsJson(key)) && !Paths::existsOnDisk(Paths::idToFile(Paths::json(key)))) return;
    // Read before clearing: a file that cannot be read leaves the events.
    SongRecord loaded = Song::loadFromJson("events", songName);
    ArrayRef loadedEvents = loaded.getArray("events");
    if (!loadedEvents) {
        // This message is for a chart that loaded without an event list; one that did not load
        // returns without it.
        if (loaded.isRecord()) Log::trace("The events file of " + songName + " holds no event list");
        return;
    }
    clearEvents();
    if (_song.isRecord()) _song.asRecord()->set("events", Value(loadedEvents));
    // Redraws the grid with the new events and also puts the music back at the start of the
    // current section.
    changeSection(curSection);
}
