#include "editors/WeekEditorState.h"

#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "editors/MasterEditorMenu.h"

REFLECT_CLASS(WeekEditorState, "editors.WeekEditorState", MenuStandIn) {
    c.field("weekFile", &WeekEditorState::weekFile);
}

WeekEditorState::WeekEditorState(Value weekFile)
    : MenuStandIn("Week editor"), weekFile(weekFile.isNull() ? WeekData::createWeekFile() : std::move(weekFile)) {}

Ref<FlxState> WeekEditorState::newInstance() const { return makeRef<WeekEditorState>(weekFile); }

void WeekEditorState::leave() { MasterEditorMenu::returnFromEditor(); }
