#pragma once
// The note colors page of the options menu. For now the least of it: its name,
// and BACK to the options menu.
#include "options/PageStandIn.h"

class NotesSubState : public PageStandIn {
public:
    REFLECTED_CLASS()

    NotesSubState() : PageStandIn("Note Colors") {}
};
