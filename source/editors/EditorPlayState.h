#pragma once
// The chart editor's test play: the chart in PlayState.SONG played from a
// start time, with the opponent's and the player's receptors, the notes of
// the chart from that time on, and one editor script host per note type
// that has a script in the mod folders. The fields are what those scripts
// reach by name. The song clock runs a beat of lead-in, then the tracks
// start; notes spawn a fixed time ahead and travel to their receptors, the
// opponent's play themselves, the player's take the note keys. Hits, misses
// and the combo are counted, rated hits pop up, and ESC or the end of the
// instrumental goes back to a new chart editor.
#include <memory>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "Note.h"
#include "NoteSplash.h"
#include "StageKeyListeners.h"
#include "StrumNote.h"
#include "core/SharedList.h"
#include "core/ValueMap.h"
#include "flixel/group/FlxTypedGroup.h"

class EditorLua;
class FlxSound;
class FlxText;
struct KeyboardEvent;

class EditorPlayState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The running test play; set at the very start of its creation.
    static WeakRef<EditorPlayState> instance;

    Ref<FlxSprite> strumLine;
    Ref<FlxTypedGroup<FlxSprite>> comboGroup = makeRef<FlxTypedGroup<FlxSprite>>();
    Ref<FlxTypedGroup<StrumNote>> strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    Ref<FlxTypedGroup<StrumNote>> opponentStrums = makeRef<FlxTypedGroup<StrumNote>>();
    Ref<FlxTypedGroup<StrumNote>> playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
    Ref<FlxTypedGroup<NoteSplash>> grpNoteSplashes = makeRef<FlxTypedGroup<NoteSplash>>();
    Ref<FlxTypedGroup<Note>> notes = makeRef<FlxTypedGroup<Note>>();
    // The loaded notes from the start position on that are not yet on screen.
    SharedList<Ref<Note>> unspawnNotes;
    bool generatedMusic = false;
    Ref<FlxSound> vocals;
    double startOffset = 0;
    double startPos = 0;
    Ref<FlxText> scoreTxt;
    Ref<FlxText> stepTxt;
    Ref<FlxText> beatTxt;
    double timerToStart = 0;
    // Note type -> true for every note loaded; read once by the script step,
    // then emptied and set to null.
    MapRef noteTypeMap = ValueMap::make();
    ArrayRef keysArray = ValueArray::make();
    int songHits = 0;
    int songMisses = 0;
    bool startingSong = true;
    int combo = 0;
    double COMBO_X = 400;
    double COMBO_Y = 340;

    // The combo stops counting here (four digits at most).
    static constexpr int MAX_COMBO = 9999;

    // startPos: the chart time in ms to play from. The song clock is set
    // there, and the lead-in is one beat at the tempo set now.
    explicit EditorPlayState(double startPos = 0);
    ~EditorPlayState() override;

    void create() override;
    // ESC, the song clock, spawning, the note step, held keys, the HUD texts,
    // then the base update (steps and beats, members).
    void update(double elapsed) override;
    // Stops the tracks, removes the key listeners and stops the script hosts
    // whose tenth of a second has not run out.
    void destroy() override;
    // A step whose instrumental has drifted more than 20 ms from the clock
    // pulls the clock and the voices back to it.
    void stepHit() override;
    // Draw order by height: nearest the receptors last.
    void beatHit() override;
    void resyncVocals();
    void onFocus() override;
    void onFocusLost() override;

    // The four receptors of one side: 0 the opponent, 1 the player.
    void generateStaticArrows(int player);
    // The notes and hold pieces of the chart from startPos on, into
    // unspawnNotes in time order, and the paused, silent tracks.
    void generateSong(const std::string& song);
    // Ends the lead-in: both tracks play from startPos.
    void startSong();
    // Back to the chart editor (the instrumental's end).
    void endSong();
    // Ascending time order of notes (-1, 0, 1).
    static int sortByShit(const Ref<Note>& a, const Ref<Note>& b);
    // The "go" picture and sound; the test play itself never shows it.
    void sayGo();

    // The keys. Presses and releases come as the stage's key events between
    // frames (in controller mode keyShit makes them from the note actions).
    // The lane of a key code, or -1.
    int getKeyFromEvent(int key) const;
    void onKeyPress(const KeyboardEvent& event);
    void onKeyRelease(const KeyboardEvent& event);
    // Once a frame: the hold pieces under held keys.
    void keyShit();
    // A player note hit: counted (heads only, the combo 9999 at most) and
    // rated, or, for a "Hurt Note", a miss that leaves the miss count.
    void goodNoteHit(const Ref<Note>& note);
    // A missed press: one more miss, no combo, a miss sound, silent voices.
    void noteMiss(int direction = 0);
    // Receptor id of strumLineNotes (isDad) or of playerStrums shows
    // "confirm" for time seconds (0: until something else plays).
    void StrumPlayAnim(bool isDad, int id, double time);
    void spawnNoteSplashOnNote(const Ref<Note>& note);
    void spawnNoteSplash(double x, double y, int data, const Ref<Note>& note = nullptr);
    // The rating picture and the combo digits of a hit head; a "sick" hit splashes.
    void popUpScore(const Ref<Note>& note);

    // One editor host per note type of noteTypeMap whose
    // "custom_notetypes/<type>.lua" exists in the mod folders, each stopped
    // by a 0.1 s timer; then noteTypeMap is emptied and nulled.
    void startNoteTypeScripts();
    // The hosts whose tenth of a second has not run out.
    const std::vector<std::shared_ptr<EditorLua>>& scriptHosts() const { return luaHosts_; }

private:
    // The chart's "speed" (1 when it is no finite number).
    static double chartSpeed();
    // The chart's scroll speed, floored away from 0, rounded to 2 decimals.
    static double roundedSpeed();
    // The music when it has a track: without one the clock runs on the frame
    // time and no press or step reads the music's time.
    static Ref<FlxSound> playingTrack();
    // The switch to a new chart editor, made once.
    void returnToEditor();
    void addBackground();
    void addHudTexts();
    void addKeyListeners();
    void removeKeyListeners();
    void placeNote(const Ref<Note>& note) const;
    void spawnNotes(double speed);
    // One note of the frame's note step.
    void stepNote(const Ref<Note>& note, double speed, double fakeCrochet);
    void followReceptor(const Ref<Note>& note, const StrumNote& strum, double speed, double fakeCrochet) const;
    void clipHold(const Ref<Note>& note, const StrumNote& strum) const;
    void opponentHit(const Ref<Note>& note);
    // The note has left the screen: an unhit player note is a miss.
    void leaveScreen(const Ref<Note>& note);
    void removeNote(const Ref<Note>& note);
    void refreshHud();
    Ref<FlxSprite> popUpPicture(const std::string& key) const;
    void addComboDigit(int digit, std::size_t index, bool shown);

    std::vector<std::shared_ptr<EditorLua>> luaHosts_;
    StageKeyListeners keyListeners_;
    bool returning_ = false;
    // The note step walks a copy of notes (it removes notes as it goes),
    // kept between frames so a frame allocates nothing.
    std::vector<Ref<Note>> noteWalk_;
    // What the HUD texts show, so they are rebuilt only when it changes.
    int shownHits_ = -1, shownMisses_ = -1, shownBeat_ = -1, shownStep_ = -1;
};
