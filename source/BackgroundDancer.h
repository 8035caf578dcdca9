#pragma once
// One dancer of the limo stage: two halves of one animation, alternated.
#include "flixel/FlxSprite.h"

class BackgroundDancer : public FlxSprite {
public:
    REFLECTED_CLASS()
    bool danceDir = false;

    BackgroundDancer(double x, double y);
    void dance();
};
