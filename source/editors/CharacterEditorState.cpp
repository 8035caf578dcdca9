#include "editors/CharacterEditorState.h"

#include "LoadingState.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"
#include "editors/MasterEditorMenu.h"

REFLECT_CLASS(CharacterEditorState, "editors.CharacterEditorState", MenuStandIn) {
    c.field("daAnim", &CharacterEditorState::daAnim);
    c.field("goToPlayState", &CharacterEditorState::goToPlayState);
}

CharacterEditorState::CharacterEditorState(std::string daAnim, bool goToPlayState)
    : MenuStandIn("Character editor: " + daAnim), daAnim(std::move(daAnim)), goToPlayState(goToPlayState) {}

void CharacterEditorState::leave() {
    if (goToPlayState) MusicBeatState::switchState(LoadingState::getNextState(makeRef<PlayState>()));
    else MasterEditorMenu::returnFromEditor();
}

Ref<FlxState> CharacterEditorState::newInstance() const { return makeRef<CharacterEditorState>(daAnim, goToPlayState); }
