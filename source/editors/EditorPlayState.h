#pragma once
// The chart editor's test play, as far as its note-type scripts see it: the
// running instance, the fields scripts reach by name, the note types its
// notes use, and the step that starts one editor script host per note type
// that has a script in the mod folders. (The test play's own screen, notes
// and judgement are built on top of this.)
#include <memory>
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

    EditorPlayState();
    ~EditorPlayState() override;

    void create() override;
    // Stops the script hosts whose tenth of a second has not run out.
    void destroy() override;

    // One editor host per note type of noteTypeMap whose
    // "custom_notetypes/<type>.lua" exists in the mod folders, each stopped
    // by a 0.1 s timer; then noteTypeMap is emptied and nulled.
    void startNoteTypeScripts();
    // The hosts whose tenth of a second has not run out.
    const std::vector<std::shared_ptr<EditorLua>>& scriptHosts() const { return luaHosts_; }

private:
    std::vector<std::shared_ptr<EditorLua>> luaHosts_;
};
