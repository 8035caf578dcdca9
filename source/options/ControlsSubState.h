#pragma once
// The controls page of the options menu. For now the least of it: its name,
// and BACK to the options menu.
#include "options/PageStandIn.h"

class ControlsSubState : public PageStandIn {
public:
    REFLECTED_CLASS()

    ControlsSubState() : PageStandIn("Controls") {}
};
