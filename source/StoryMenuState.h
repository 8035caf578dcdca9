#pragma once
// The story menu. For now the least of it: its name, BACK to the main menu,
// and the statics other screens share. The week progress is kept here for
// the whole run: the title screen restores it from the save, gameplay marks
// a finished week.
#include <string_view>

#include "MenuStandIn.h"
#include "core/Value.h"

class StoryMenuState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    StoryMenuState() : MenuStandIn("Story mode") {}
    Ref<FlxState> newInstance() const override;

    // Week file name -> Bool: the weeks finished at least once.
    static MapRef weekCompleted;

    // Whether the week is marked finished; an entry that is not a Bool
    // reads as false.
    static bool isWeekCompleted(std::string_view week);
    // Takes the save's "weekCompleted" when it is a map with text keys (the
    // map itself, so later writes reach the save data); anything else keeps
    // the current map. A record of Bools is taken as a map too.
    static void restoreWeekCompleted(const Value& stored);

    // Restores every static to its start value (tests).
    static void resetForTests();
};
