#pragma once
// The school stage's background crowd: two halves of one animation,
// alternated, in a normal or a dissuaded set.
#include "flixel/FlxSprite.h"

class BackgroundGirls : public FlxSprite {
public:
    REFLECTED_CLASS()
    bool isPissed = true;
    bool danceDir = false;

    BackgroundGirls(double x, double y);
    void swapDanceType();
    void dance();
};
