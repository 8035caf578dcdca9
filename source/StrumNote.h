#pragma once
// One receptor arrow: the fixed arrow of a lane that notes scroll towards.
// Plays "static", "pressed" or "confirm"; at rest it shows the sheet's own
// colours, lit it takes its lane's colour shift. `resetAnim` (seconds) sends
// it back to "static" by itself.
#include <string>

#include "flixel/FlxSprite.h"

class ColorSwap;

class StrumNote : public FlxSprite {
public:
    REFLECTED_CLASS()

    Ref<ColorSwap> colorSwap;
    double resetAnim = 0;
    int noteData = 0;
    double direction = 90;
    bool downScroll = false;
    bool sustainReduce = true;
    int player = 0;
    // Written through set_texture.
    std::string texture;

    StrumNote(double x, double y, int leData, int player);

    void postAddedToGroup();
    void playAnim(const std::string& anim, bool force = false);
    void reloadNote();
    std::string set_texture(const std::string& value);

    void update(double elapsed) override;
};
