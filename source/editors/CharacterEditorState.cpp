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

Ref<FlxState> CharacterEditorState::backTarget() const {
    if (goToPlayState) return LoadingState::getNextState(makeRef<PlayState>());
    return makeRef<MasterEditorMenu>();
}

Ref<FlxState> CharacterEditorState::newInstance() const { return makeRef<CharacterEditorState>(daAnim, goToPlayState); }
