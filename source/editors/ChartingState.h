#pragma once
// The chart editor. For now the least of it: the loaded chart's song name,
// and BACK to the song list.
#include "MenuStandIn.h"

class ChartingState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    ChartingState();
    Ref<FlxState> newInstance() const override;

protected:
    Ref<FlxState> backTarget() const override;
};
