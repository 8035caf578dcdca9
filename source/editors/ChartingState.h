#pragma once
// The chart editor: the chart held in PlayState.SONG shown one section at a
// time on a grid of nine columns (events, then chart lanes 0-3, then 4-7),
// the shown section above a shaded preview of the next one, a strum line that
// follows the music, two character heads and a tab box.
//
// The chart is the dynamic record itself, edited in place: sections and
// entries are shared lists, so `curSelectedNote` is the entry of the chart.
// Every element of a record or an entry is read through the typed accessors
// with the editor's defaults.
//
// The class is split by concern: ChartingState.cpp (fields, tables, statics,
// the by-name table and the save listeners), ChartingStateGrid.cpp (grid
// geometry and the two time conversions), ChartingStateCreate.cpp (the
// screen's creation), ChartingStateFiles.cpp (the chart's files and audio),
// ChartingStateSections.cpp (moving between sections, clearing, autosave,
// the end of the song and the playback pass), ChartingStateDraw.cpp (the
// grid's sprites, heads and waveform), one file per tab
// (ChartingState<Tab>Tab.cpp), ChartingStateEditing.cpp (placing, selecting
// and deleting entries), ChartingStateWidgetEvents.cpp (the widgets' events
// and the tabs' refreshes) and ChartingStateUpdate.cpp (the frame).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <optional>

#include "MusicBeatState.h"
#include "core/SharedList.h"
#include "core/Value.h"
#include "core/ValueArray.h"
#include "editors/EditorFileDialog.h"
#include "flixel/group/FlxTypedGroup.h"

class AttachedFlxText;
class AttachedSprite;
class AudioBuffer;
class BitmapData;
class FileReference;
class FlxButton;
class FlxObject;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class Note;
class StrumNote;
struct Event;

class ChartingState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // ---- Statics (kept from one opening of the editor to the next) ---------
    // The built-in note types in index order; an old chart's numeric note
    // type indexes this list. Gameplay and the test play read it by name.
    static SharedList<std::string> noteTypeList;
    static int curSection;
    static int lastSection;
    static constexpr int GRID_SIZE = 40;
    static int curQuant;
    static bool vortex;
    static std::string lastSong;

    // The note type of a chart row's element 3: a string as it stands, a
    // number's integer part as an index into noteTypeList ("" outside it),
    // anything else "".
    static std::string noteTypeOf(const Value& entry);
    // Whether a chart entry is a note (element 1 a number above -1) rather
    // than an event entry.
    static bool isNoteEntry(const Value& entry);
    // Orders chart entries by their element 0 (a missing time counts as 0).
    static int sortByTime(const Value& a, const Value& b);

    // The built-in events, [name, description].
    using EventRow = std::array<std::string, 2>;
    static std::vector<EventRow> builtInEvents();

    // ---- Chart, selection and edit state ----------------------------------
    std::map<int, std::string> noteTypeIntMap;
    std::map<std::string, int> noteTypeMap;
    bool ignoreWarnings = false;
    std::vector<EventRow> eventStuff = builtInEvents();
    Ref<FileReference> _file;
    int curEventSelected = 0;
    ArrayRef undos = ValueArray::make();
    ArrayRef redos = ValueArray::make();
    int curUndoIndex = 0;
    int curRedoIndex = 0;
    // The chart record being edited (the one in PlayState.SONG).
    Value _song;
    std::string curSong = "Dadbattle";
    // The selected note or event entry; null when nothing is selected.
    ArrayRef curSelectedNote;
    double tempBpm = 0;
    // The song name in path form: lower case, spaces as "-".
    std::string currentSongName;
    int sectionToCopy = 0;
    ArrayRef notesCopied;
    int currentType = 0;
    double daSpacing = 0.3;

    // ---- Screen layout, grid and rendered chart ----------------------------
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxText> bpmTxt;
    Ref<FlxObject> camPos;
    Ref<FlxSprite> strumLine;
    Ref<AttachedSprite> quant;
    Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
    int CAM_OFFSET = 360;
    Ref<FlxSprite> dummyArrow;
    Ref<FlxTypedGroup<FlxSprite>> curRenderedSustains;
    Ref<FlxTypedGroup<Note>> curRenderedNotes;
    Ref<FlxTypedGroup<AttachedFlxText>> curRenderedNoteType;
    Ref<FlxTypedGroup<FlxSprite>> nextRenderedSustains;
    Ref<FlxTypedGroup<Note>> nextRenderedNotes;
    Ref<FlxSprite> gridBG;
    int gridMult = 2;
    Ref<HealthIcon> leftIcon;
    Ref<HealthIcon> rightIcon;
    Ref<FlxText> zoomTxt;
    int curZoom = 1;
    std::vector<double> zoomList{0.5, 1, 2, 4, 8, 12, 16, 24};
    Ref<FlxSprite> waveformSprite;
    Ref<FlxTypedGroup<FlxSprite>> gridLayer;
    std::vector<double> quants{4, 2, 4.0 / 3.0, 1, 0.5};
    std::string text;
    double lastConductorPos = 0;
    double colorSine = 0;
    bool waveformPrinted = true;
    // [0] the instrumental, [1] the voices, for the waveform.
    std::array<Ref<AudioBuffer>, 2> audioBuffers;
    Ref<FlxSound> vocals;

    // ---- Widgets of the tabs (null until their tab is built) ---------------
    // Events
    Ref<FlxUIInputText> value1InputText;
    Ref<FlxUIInputText> value2InputText;
    Ref<FlxUIDropDownMenuCustom> eventDropDown;
    Ref<FlxText> descText;
    Ref<FlxText> selectedEventText;
    // Charting
    Ref<FlxUICheckBox> check_mute_inst;
    Ref<FlxUICheckBox> check_vortex;
    Ref<FlxUICheckBox> check_warnings;
    Ref<FlxUICheckBox> playSoundBf;
    Ref<FlxUICheckBox> playSoundDad;
    Ref<FlxUICheckBox> metronome;
    Ref<FlxUINumericStepper> metronomeStepper;
    Ref<FlxUINumericStepper> metronomeOffsetStepper;
    Ref<FlxUICheckBox> disableAutoScrolling;
    Ref<FlxUICheckBox> waveformEnabled;
    Ref<FlxUICheckBox> waveformUseInstrumental;
    Ref<FlxUINumericStepper> instVolume;
    Ref<FlxUINumericStepper> voicesVolume;
    // Song
    Ref<FlxUIInputText> UI_songTitle;
    Ref<FlxUIInputText> noteSkinInputText;
    Ref<FlxUIInputText> noteSplashesInputText;
    Ref<FlxUIDropDownMenuCustom> stageDropDown;
    // Section
    Ref<FlxUINumericStepper> stepperLength;
    Ref<FlxUICheckBox> check_mustHitSection;
    Ref<FlxUICheckBox> check_gfSection;
    Ref<FlxUICheckBox> check_changeBPM;
    Ref<FlxUINumericStepper> stepperSectionBPM;
    Ref<FlxUICheckBox> check_altAnim;
    // Note
    Ref<FlxUINumericStepper> stepperSusLength;
    Ref<FlxUIInputText> strumTimeInputText;
    Ref<FlxUIDropDownMenuCustom> noteTypeDropDown;

    // What holds the editor's own keys back: a focused input text or stepper
    // field, an open drop-down list. Each tab appends the widgets it makes.
    std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
    std::vector<Ref<FlxUINumericStepper>> blockPressWhileTypingOnStepper;
    std::vector<Ref<FlxUIDropDownMenuCustom>> blockPressWhileScrolling;

    ChartingState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr)
        : MusicBeatState(std::move(transIn), std::move(transOut)) {}

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    Ref<FlxState> newInstance() const override;

    // ---- Grid and time mapping ----------------------------------------------
    // The zoom factor at curZoom (1 when the index is outside the list).
    double currentZoom() const;
    // Time in ms from the grid's top for a y, and back. With doZoom the zoom
    // counts a second time (the grid's height already holds it once).
    double getStrumTime(double y, bool doZoom = true) const;
    double getYfromStrum(double strumTime, bool doZoom = true) const;
    // Start in ms of section curSection + offset: four beats a section at the
    // tempo in force in it.
    double sectionStartTime(int offset = 0) const;
    // curStep and curBeat from the music's time (no note offset); curStep.
    int recalculateSteps(double timeOffset = 0);
    void reloadGridLayer();
    void updateZoom();
    void resetSection(bool toSongStart = false);

    // ---- Sections -----------------------------------------------------------
    void addSection(int lengthInSteps = 16);
    // Shows the section (section 0, with the music moved, when there is no
    // such section); with updateMusic the music is paused at its start.
    void changeSection(int section = 0, bool updateMusic = true);
    void clearEvents();
    void clearSong();
    // {"song": chart} as compact JSON under "autosave" in the save slot,
    // then the slot's flush.
    void autosaveSong();
    // The instrumental's completion handler: back to section 0, the voices
    // started with the instrumental's loop.
    void onSongComplete();
    // The frame's pass over one drawn note while the song plays: alpha, the
    // selected entry's pulse, passed notes dimmed, the receptor flash and at
    // most one hit sound per direction a frame (soundPlayed, shared by the
    // frame's notes).
    void playbackPass(const Ref<Note>& note, double elapsed, std::array<bool, 4>& soundPlayed);

    // ---- Files and audio ----------------------------------------------------
    // Reloads the song's chart for the current difficulty and rebuilds the
    // screen; a chart that cannot be had keeps the one being edited.
    void loadJson(const std::string& song);
    void loadSong();
    void generateSong();
    void loadAudioBuffer();
    // The "healthicon" of the character's file (mods, then assets, then the
    // default character's); "face" when no file can be read.
    std::string loadHealthIconFromCharacter(const std::string& character) const;
    void saveLevel();
    void saveEvents();
    void onSaveComplete(const Event& event);
    void onSaveCancel(const Event& event);
    void onSaveError(const Event& event);

    // ---- Drawing (ChartingStateDraw.cpp) --------------------------------------
    // Rebuilds the sprites of the shown section and the next from the chart
    // and sets the song clock's tempo for the shown section.
    void updateGrid();
    // The sprite of one chart entry on the grid (the lower half for the next
    // section). An old numeric note type becomes its name and an empty type
    // leaves the entry: both change the chart.
    Ref<Note> setupNoteData(const ArrayRef& entry, bool isNextSection);
    // The hold bar of a note sprite made by setupNoteData.
    Ref<FlxSprite> setupSusNote(const Ref<Note>& note);
    // The names of an event entry's events, joined by ", ".
    static std::string getEventName(const Value& eventList);
    void setAllLabelsOffset(const Ref<FlxButton>& button, double x, double y);
    // The section length the grid divides by: below 1 counts as 16.
    static double sectionSpanSteps(const Value& section);
    void updateHeads();
    void updateWaveform();

    // ---- Song tab (ChartingStateSongTab.cpp) ---------------------------------
    void addSongUI();
    // The names the character drop-downs offer: the lines of the character
    // list file as they stand, then the ".json" names (no "-dead" ones) of
    // the characters folders of "mods/", the mod in use and the base assets
    // that are not listed yet.
    static std::vector<std::string> loadCharacterList();
    // The stage list file's lines without repeats, then the stages folders'
    // new ".json" names; "stage" when there is none.
    static std::vector<std::string> loadStageList();
    // Opens the confirmation that runs action on OK (at once with
    // ignoreWarnings).
    void askFirst(std::function<void()> action);
    // Reloads the music, voices and waveform of the typed song name; the
    // chart is left as it is.
    void reloadAudio();
    // The note texture input's text becomes the chart's note skin.
    void changeNoteSkin();
    // Restarts the editor on the autosaved chart; without one, or with text
    // that is no chart, the chart being edited stays.
    void loadAutosave();
    // Replaces the chart's events by the song's events file when it exists
    // and can be read.
    void loadEvents();

    // ---- Section tab (ChartingStateSectionTab.cpp) ---------------------------
    void addSectionUI();
    // The tab's tools, on the shown section. An event entry lies in a
    // section when the section's start <= its time < the next one's start.
    // Copy: the section's notes themselves and copies of its event entries
    // (as [time, -1, events]) become the clipboard.
    void copySection();
    // The clipboard appended to the shown section (and the events list),
    // moved on by the sections between the copied one and this one.
    void pasteSection();
    // Empties the section's notes and removes its event entries.
    void clearSection();
    // Lanes 0-3 and 4-7 trade places.
    void swapSection();
    // Copies section max(curSection, count) - count into section
    // max(curSection, count), moved on by count of the target's lengths;
    // nothing when either section is missing.
    void copyLastSection(int count);
    // Every note gets a partner at its time in the other side's lanes.
    void duetSection();
    // Lanes mirrored within each side (0 and 3, 1 and 2, 4 and 7, 5 and 6).
    void mirrorSection();
    // The section's "sectionNotes" (null when the section or list is missing).
    ArrayRef sectionNotesAt(int index) const;

    // ---- Note tab (ChartingStateNoteTab.cpp) ---------------------------------
    // Builds the Note tab and the note-type list (the built-in types, then the
    // ".lua" names of the two custom_notetypes folders).
    void addNoteUI();
    // Copies the selected entry into the Note and Events tabs' widgets.
    void updateNoteUI();
    // The note-type list's choice: the type of the notes placed from now on,
    // and of the selected note.
    void chooseNoteType(const std::string& id);

    // ---- Events tab (ChartingStateEventsTab.cpp) -----------------------------
    // Builds the Events tab; the ".txt" files of the two custom_events
    // folders are appended to eventStuff.
    void addEventsUI();
    // Moves the shown event of the selected event entry by change (one jump
    // to the other end past either end) and refreshes the tabs.
    void changeEventSelected(int change = 0);
    // The event list's choice: the event the event column places, and the
    // name of the selected entry's shown event.
    void chooseEvent(const std::string& id);
    // The "-" and "+" buttons: remove the shown event (a single-event entry as
    // a whole), append an empty one.
    void removeEvent();
    void addEvent();

    // ---- Charting tab (ChartingStateChartingTab.cpp) -------------------------
    void addChartingUI();

    // ---- Entry editing (ChartingStateEditing.cpp) ----------------------------
    // The mouse on the grid this frame: a click places, deletes or selects an
    // entry, and the marker follows the mouse.
    void handleGridMouse();
    // Whether a world point lies strictly inside the shown section's part of
    // the grid.
    bool inGridArea(double x, double y) const;
    // Places a note (lane 0-7) or an event entry (lane -1 or less) and
    // selects it; what is not given comes from the marker, the mouse and the
    // tabs (time: the marker's row in the shown section).
    void addNote(std::optional<double> time = std::nullopt, std::optional<int> lane = std::nullopt,
                 std::optional<int> type = std::nullopt);
    // Removes / selects the chart entry a drawn sprite stands for.
    void deleteNote(const Ref<Note>& note);
    void selectNote(const Ref<Note>& note);
    // The vortex keys: removes the note under the lane's receptor, or places
    // one at time.
    void doANoteThing(double time, int lane, int type);
    void undo();
    // Adds amount ms to the selected note's hold, kept at 0 or more.
    void changeNoteSustain(double amount);
    // The chart lane (0-7) a drawn note stands for in the shown section.
    int chartLaneOf(const Note& note) const;

private:
    // Helpers of the Note and Events tabs and of the entry editing.
    // The names (without `ending`) and paths of the files ending in `ending`
    // (not folders) of "mods/<sub>/", then of the current mod's "<sub>/", in
    // listing order; a folder that is missing or refused by the path check
    // gives none.
    static std::vector<std::pair<std::string, std::string>> customFiles(const std::string& sub,
                                                                        const std::string& ending);
    // A click on a drawn entry: CONTROL selects, ALT selects and retypes,
    // otherwise it is deleted.
    void clickDrawnEntry(const Ref<Note>& note);
    // The selected event entry's events list, or null when the selection is
    // not an event entry.
    ArrayRef selectedEventList() const;

public:

    // ---- Widget events and refreshes (ChartingStateWidgetEvents.cpp) ---------
    // The one handler of every tab's widget events.
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;
    // Copies the shown section into the Section tab's widgets, then the heads.
    void updateSectionUI();
    // Every section's "sectionNotes" list itself, in section order.
    ArrayRef getNotes() const;
    // A time as the strum-time field shows it: reads back to the same number.
    static std::string timeText(const Value& time);

    // The section record at index (null outside the chart), the chart's
    // sections and events lists (null when the chart has none).
    Value sectionAt(int index) const;
    ArrayRef sections() const;
    ArrayRef events() const;
    // Whether a check box exists and is ticked.
    static bool ticked(const Ref<FlxUICheckBox>& box);

    // The help text shown below the tab box.
    static const char* const HELP_TEXT;

    // Restores the statics to their start values (tests).
    static void resetForTests();

private:
    // Adds an empty page named after a tab whose builder adds nothing yet.
    void addEmptyTab(const std::string& name);
    void addHelpLines();
    // The event markers with time in [start, end) (labelled in the shown
    // section, dimmed in the next).
    void addEventSprites(double start, double end, bool nextSection);
    void buildStrumLine();
    // The current music object, or null.
    static Ref<FlxSound> music();
    // Sorts the chart's events in place by time.
    void sortEvents();

    EditorFileDialog saveDialog_;

    // Drawing (ChartingStateDraw.cpp): the waveform surface is repainted row
    // by row, only where its bars change.
    // Remakes waveformSprite's surface unless it is this editor's own and height high.
    void prepareWaveformSurface(int height);
    // The bars of the shown section's audio into waveformBars_, one a row.
    void measureWaveformBars(const AudioBuffer& buffer, int height);
    // Brings the surface from waveformPainted_ to waveformBars_.
    void paintWaveformBars();
    // The surface the two lists describe, the bars on it ([from, to) pixels
    // of each row) and the bars wanted.
    Ref<BitmapData> waveformSurface_;
    std::vector<std::pair<int, int>> waveformPainted_;
    std::vector<std::pair<int, int>> waveformBars_;

    // ---- The frame (ChartingStateUpdate.cpp) ---------------------------------
private:
    // The instrumental's time; the shown section's start when there is no
    // instrumental track.
    double musicTime() const;
    // Before its start or past its end the music is paused at 0 (past the
    // end the view returns to section 0).
    void keepMusicInBounds();
    // The chart's "song" from the Song tab's title field.
    void takeSongTitle();
    // The strum line's y for the song position in the shown section.
    double strumLineY() const;
    // The strum line, its receptors and the camera's point on the song position.
    void placeStrumLine();
    // One section on (adding one past the last) or back when the strum line
    // left the shown section.
    void followMusic();
    // The editor's keys in their order; false when the editor was left for
    // the editor menu (the rest of the frame is skipped).
    bool runCommands();
    // The music (and the voices with it, paused) to time.
    void seekMusic(double time);
    void togglePlayback();
    void vortexKeys();
    // The music set on the snap time up or down from where it stands; the
    // time one snap further it glides to, or none when no snap time fits.
    std::optional<double> snapTarget(bool up, double snap);
    // Holding a lane's number key while snapping ends the selected note's
    // hold one step before the target.
    void stretchSelectedHold(double target);
    void frameTail();
    void updateInfoText();
    void tickMetronome();

    struct InfoShown {
        double position, length;
        int section, beat, step;
        bool operator==(const InfoShown&) const = default;
    };
    std::optional<InfoShown> infoShown_;
};
