#pragma once
// A sprite group of widgets: members move with it; the base of compound
// widgets (check boxes, steppers, tab menus, lists).
#include <string>

#include "flixel/group/FlxSpriteGroup.h"

class FlxUIGroup : public FlxTypedSpriteGroup<FlxSprite> {
public:
    using FlxTypedSpriteGroup<FlxSprite>::FlxTypedSpriteGroup;

    std::string name;
    bool broadcastToFlxUI = true;
};
