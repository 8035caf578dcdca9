#pragma once
// The chart editor's test play: the chart in PlayState.SONG played from a
// start time, with the opponent's and the player's receptors, the notes of
// the chart from that time on, and one editor script host per note type
// that has a script in the mod folders. The fields are what those scripts
// reach by name. The song clock runs a beat of lead-in, then the tracks
// start; notes spawn a fixed time ahead and travel to their receptors.
// (Key presses, judgement, pop-ups and leaving are built on top of this.)
#include <memory>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "Note.h"
#include "NoteSplash.h"
#include "StrumNote.h"
#include "core/SharedList.h"
#include "core/ValueMap.h"
#include "flixel/group/FlxTypedGroup.h"

class EditorLua;
class FlxSound;
class FlxText;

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

    // startPos: the chart time in ms to play from. The song clock is set
    // there, and the lead-in is one beat at the tempo set now.
    explicit EditorPlayState(double startPos = 0);
    ~EditorPlayState() override;

    void create() override;
    void update(double elapsed) override;
    // Stops the tracks and the script hosts whose tenth of a second has not
    // run out.
    void destroy() override;

    // The four receptors of one side: 0 the opponent, 1 the player.
    void generateStaticArrows(int player);
    // The notes and hold pieces of the chart from startPos on, into
    // unspawnNotes in time order, and the paused, silent tracks.
    void generateSong(const std::string& song);
    // Ends the lead-in: both tracks play from startPos.
    void startSong();
    // Back to the chart editor (the instrumental's end).
    void endSong();

    // One editor host per note type of noteTypeMap whose
    // "custom_notetypes/<type>.lua" exists in the mod folders, each stopped
    // by a 0.1 s timer; then noteTypeMap is emptied and nulled.
    void startNoteTypeScripts();
    // The hosts whose tenth of a second has not run out.
    const std::vector<std::shared_ptr<EditorLua>>& scriptHosts() const { return luaHosts_; }

private:
    // The chart's scroll speed rounded to 2 decimals.
    static double roundedSpeed();
    void addBackground();
    void placeNote(const Ref<Note>& note) const;
    void spawnNotes(double speed);
    void followReceptor(const Ref<Note>& note, double speed, double fakeCrochet) const;

    std::vector<std::shared_ptr<EditorLua>> luaHosts_;
};
