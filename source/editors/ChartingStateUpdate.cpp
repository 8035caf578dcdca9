// The editor's frame: the song clock, the mouse on the grid and the editor's
// keys unless a field or an open list has the input.
#include "Conductor.h"
#include "editors/ChartingState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/sound/FlxSound.h"

void ChartingState::update(double elapsed) {
    if (Ref<FlxSound> song = music()) Conductor::songPosition = song->time();
    handleGridMouse();
    const bool typing = TextEntryGuard::blocksKeys(
        *this, {blockPressWhileTypingOn, blockPressWhileTypingOnStepper, blockPressWhileScrolling});
    if (!typing && FlxG::keys && FlxG::keys->justPressed(FlxKey::BACKSPACE)) {
        if (FlxG::mouse) FlxG::mouse->visible = false;
        MasterEditorMenu::returnFromEditor();
        return;
    }
    MusicBeatState::update(elapsed);
}
