#pragma once
// The title screen: the first state of the game.
#include "flixel/addons/transition/FlxTransitionableState.h"

class TitleState : public FlxTransitionableState {
public:
    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;
};
