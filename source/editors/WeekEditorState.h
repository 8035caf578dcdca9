#pragma once
// The week editor. For now the least of it: its name over the week record it
// edits (the template, or the record it is given), and BACK to the editor
// menu with the menu music.
#include "MenuStandIn.h"
#include "core/Value.h"

class WeekEditorState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    explicit WeekEditorState(Value weekFile = Value());
    Ref<FlxState> newInstance() const override;

    // The edited week record.
    Value weekFile;

protected:
    void leave() override;
};
