#pragma once
// An analog action (stick or trigger values). The game binds none; action
// sets keep an empty list of them.
#include "flixel/input/actions/FlxAction.h"

class FlxActionAnalog : public FlxAction {
public:
    explicit FlxActionAnalog(std::string name = "") : FlxAction(std::move(name)) {}
    double x = 0;
    double y = 0;
};
