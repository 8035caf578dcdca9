#pragma once
// A sprite that follows another one every frame with an offset, copying its
// scroll factor and, as chosen, its angle, alpha and visibility.
#include <string>

#include "flixel/FlxSprite.h"

class AttachedSprite : public FlxSprite {
public:
    REFLECTED_CLASS()
    Ref<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;
    double angleAdd = 0;
    double alphaMult = 1;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool copyVisible = false;

    explicit AttachedSprite(const std::string& file = "", const std::string& anim = "",
                            const std::string& library = "", bool loop = false);
    void update(double elapsed) override;
};
